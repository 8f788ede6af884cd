// The start of the program: the libraries the loader maps before main.  The
// program's own math functions are linked in (driver/static_libm.cpp), so
// it starts with the C library alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "program.h"

namespace df::test {
namespace {

TEST(StaticMath, TheProgramLoadsNoMathLibrary) {
#if !DF_STATIC_LIBM
  GTEST_SKIP() << "this build links the program with the shared math library";
#endif
  // Told so, the loader lists what it maps for the program and stops there.
  const ProgramResult r = run_executable_args(temp_dir(), {}, "", [] {
    ::setenv("LD_TRACE_LOADED_OBJECTS", "1", 1);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libm.so"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libstdc++"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace df::test
