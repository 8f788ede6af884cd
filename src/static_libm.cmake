# The math library linked into the program from its static archive
# (driver/static_libm.cpp says why and how), where the archive is there and
# a program links with it; otherwise the program loads the shared one, as
# the Python module and the tests do.  DF_STATIC_LIBM tells which.
find_library(DF_LIBM_ARCHIVE NAMES libm.a)
set(DF_STATIC_LIBM OFF)
if(DF_LIBM_ARCHIVE)
  set(check_dir ${CMAKE_BINARY_DIR}/static_libm_check)
  file(WRITE ${check_dir}/main.cpp [=[
#include <cfenv>
#include <cmath>
#include <cstdio>
int main(int argc, char**) {
  std::fesetround(FE_TONEAREST);
  std::printf("%Lg\n", std::pow(1.5L + argc, 2.5L) + std::log10(3.0L + argc));
  return std::fetestexcept(FE_OVERFLOW) != 0;
}
]=])
  try_compile(DF_STATIC_LIBM_LINKS ${check_dir}/build
    SOURCES ${check_dir}/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/driver/static_libm.cpp
    LINK_OPTIONS -static-libstdc++ -Wl,--as-needed
    LINK_LIBRARIES ${DF_LIBM_ARCHIVE}
    OUTPUT_VARIABLE check_output)
  if(DF_STATIC_LIBM_LINKS)
    set(DF_STATIC_LIBM ON)
  else()
    message(STATUS "the static math library does not link: the program loads the shared one")
  endif()
endif()

if(DF_STATIC_LIBM)
  target_sources(designflood PRIVATE driver/static_libm.cpp)
  # The archive comes before the libraries on the linker's line, and the C++
  # runtime after them all: every other function of the archive that they
  # call (the flags, the rounding mode, round) is named here, so that it is
  # taken from it.  --as-needed then leaves the shared math library, which
  # the compiler names after the runtime, out of the program's list; a
  # test (StaticMath) says so when a function is missing here.
  target_link_options(designflood PRIVATE -Wl,--as-needed
    -Wl,-u,feclearexcept -Wl,-u,fetestexcept -Wl,-u,fegetround -Wl,-u,fesetround -Wl,-u,round)
  target_link_libraries(designflood PRIVATE ${DF_LIBM_ARCHIVE})
endif()
