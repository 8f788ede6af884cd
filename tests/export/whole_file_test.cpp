// A file written whole: it takes its name only when complete, and a file it
// replaces keeps its permissions.
#include "export/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "program.h"

namespace df {
namespace {

TEST(WholeFile, AReplacedFileKeepsItsPermissions) {
  const std::string path = test::temp_dir() + "/chart_1_1.svg";
  test::write_file(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WholeFile file;
  ASSERT_EQ(file.open(path), 0);
  ASSERT_TRUE(file.write("new", 3));
  EXPECT_EQ(test::read_file(path), "old") << "named only when whole";
  ASSERT_EQ(file.finish(), 0);
  EXPECT_EQ(test::read_file(path), "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace df
