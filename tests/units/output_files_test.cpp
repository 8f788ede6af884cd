// What a name reaches, and the claims of the outputs: two names meet when
// they reach one file, however spelt, or would make one file.
#include "units/output_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "errors/error.h"

namespace df {
namespace {

namespace fs = std::filesystem;

// A folder with a file, a folder, links of both kinds and a link that
// points nowhere yet, removed when the test ends.
struct Folder {
  Folder() {
    char tmpl[] = "/tmp/dfnames.XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    dir = tmpl;
    std::ofstream(dir + "/deck.dat") << "    1\n";
    fs::create_directory(dir + "/sub");
    fs::create_symlink(dir + "/deck.dat", dir + "/link.dat");
    fs::create_hard_link(dir + "/deck.dat", dir + "/hard.dat");
    fs::create_directory_symlink(dir + "/sub", dir + "/sublink");
    fs::create_symlink("sub/later.csv", dir + "/dangling");
  }
  ~Folder() { fs::remove_all(dir); }
  std::string operator()(const std::string& name) const { return dir + "/" + name; }
  std::string dir;
};

bool same(const FileIdentity& a, const FileIdentity& b) {
  return a.kind != FileIdentity::Kind::None && a == b;
}

TEST(IdentifyPath, NamesThatReachOneFileOrWouldMakeOne) {
  const Folder f;
  using Kind = FileIdentity::Kind;
  const FileIdentity deck = identify_path(f("deck.dat"));
  EXPECT_EQ(deck.kind, Kind::File);
  for (const char* other : {"./deck.dat", "sub/../deck.dat", "sub/..//./deck.dat", "link.dat",
                            "hard.dat", "sublink/../deck.dat"})
    EXPECT_TRUE(same(identify_path(f(other)), deck)) << other;

  // Not there yet: the folder and the name in it.
  const FileIdentity x = identify_path(f("x"));
  EXPECT_EQ(x.kind, Kind::Entry);
  EXPECT_EQ(x.leaf, "x");
  for (const char* other : {"./x", "sub/../x", "sub/.././x"})
    EXPECT_TRUE(same(identify_path(f(other)), x)) << other;
  EXPECT_TRUE(same(identify_path(f("sublink/y")), identify_path(f("sub/y"))));
  // A link that points nowhere yet makes its target.
  EXPECT_TRUE(same(identify_path(f("dangling")), identify_path(f("sub/later.csv"))));
  // ... wherever its target is, named from the root or from the link's folder.
  fs::create_symlink(f("sub/abs.csv"), f("absolute"));
  EXPECT_TRUE(same(identify_path(f("absolute")), identify_path(f("sub/abs.csv"))));
  EXPECT_EQ(reached_path(f("absolute")), f("sub/abs.csv"));
  EXPECT_EQ(reached_path(f("dangling")), f("sub/later.csv"));

  for (const char* other : {"sub/x", "X", "x.csv", "deck.dat"})
    EXPECT_FALSE(same(identify_path(f(other)), x)) << other;
  // Nothing can be made where no folder is, nor in a file.
  EXPECT_EQ(identify_path(f("no/such")).kind, Kind::None);
  EXPECT_EQ(identify_path(f("deck.dat/x")).kind, Kind::None);
  EXPECT_EQ(identify_path(f("sub")).kind, Kind::Folder);
  EXPECT_EQ(identify_path("/dev/null").kind, Kind::None);
}

TEST(IdentifyOpen, ARegularFileIsTheFileItsNameReaches) {
  const Folder f;
  const int fd = ::open(f("deck.dat").c_str(), O_RDONLY);
  EXPECT_TRUE(same(identify_open(fd), identify_path(f("link.dat"))));
  ::close(fd);
  const int null = ::open("/dev/null", O_RDONLY);
  EXPECT_EQ(identify_open(null).kind, FileIdentity::Kind::None);
  ::close(null);
}

TEST(Creatable, SaysWhatStandsInTheWay) {
  const Folder f;
  EXPECT_EQ(creatable(f("new.csv")), 0);
  EXPECT_EQ(creatable(f("deck.dat")), 0);
  EXPECT_EQ(creatable(f("dangling")), 0);
  EXPECT_EQ(creatable(f("no/such/folder/r.csv")), ENOENT);
  EXPECT_EQ(creatable(f("deck.dat/r.csv")), ENOTDIR);
  EXPECT_EQ(creatable(f("sub")), EISDIR);
  EXPECT_EQ(creatable(f("newdir/")), EISDIR);  // as open(2) has it

  EXPECT_EQ(folder_usable(f("sub")), 0);
  EXPECT_EQ(folder_usable(f("new/charts/here")), 0);
  EXPECT_EQ(folder_usable(f("deck.dat")), ENOTDIR);
  EXPECT_EQ(folder_usable(f("deck.dat/charts")), ENOTDIR);
  EXPECT_EQ(folder_usable(f("dangling")), EEXIST);
  if (::geteuid() != 0) {
    fs::create_directory(f("locked"));
    fs::permissions(f("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(creatable(f("locked/r.csv")), EACCES);
    EXPECT_EQ(folder_usable(f("locked")), EACCES);
    EXPECT_EQ(folder_usable(f("locked/charts")), EACCES);
  }
}

bool chart(std::string_view name) { return name.starts_with("chart_"); }

// The refusal of a claim, or "" when it is taken.
std::string claimed(OutputFiles& files, Role role, const std::string& name) {
  try {
    files.claim(role, name, true);
    return "";
  } catch (const RunError& e) {
    EXPECT_EQ(e.status, 2);
    return e.text;
  }
}

TEST(OutputFiles, TheLaterOutputWouldOverwriteTheEarlierOne) {
  const Folder f;
  OutputFiles files;
  files.claim(Role::Deck, f("deck.dat"), true);
  files.claim(Role::Report, f("r.txt"), true);
  EXPECT_EQ(claimed(files, Role::Csv, f("hard.dat")),
            "designflood: the CSV file would overwrite the deck: " + f("hard.dat") + " and " +
                f("deck.dat") + " reach the same file\n");
  EXPECT_EQ(claimed(files, Role::Pdf, f("r.txt")),
            "designflood: the PDF file would overwrite the report: both names reach " + f("r.txt") +
                "\n");
  EXPECT_EQ(claimed(files, Role::Csv, f("x")), "");
  EXPECT_EQ(claimed(files, Role::Pdf, f("sub/../x")),
            "designflood: the PDF file would overwrite the CSV file: " + f("sub/../x") + " and " +
                f("x") + " reach the same file\n");
  EXPECT_EQ(claimed(files, Role::Pdf, f("y")), "");
  // A claim is compared with what the others reach now: the report, once
  // made, is still the CSV's entry.
  std::ofstream(f("x")) << "made";
  files.check(Role::Pdf);
  EXPECT_EQ(claimed(files, Role::Report, f("./x")),
            "designflood: the CSV file would overwrite the report: " + f("x") + " and " + f("./x") +
                " reach the same file\n");
  // The deck and the report meet in the F6413 report, not here.
  EXPECT_EQ(claimed(files, Role::Report, f("link.dat")), "");
}

TEST(OutputFiles, AFolderClaimsItsFilesThereNowAndToCome) {
  const Folder f;
  fs::create_hard_link(f("deck.dat"), f("sub/chart_1_1.svg"));
  OutputFiles files;
  files.claim(Role::Deck, f("deck.dat"), true);
  try {
    files.claim_folder(Role::Chart, f("sub"), chart);
    FAIL() << "no refusal";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, "designflood: a chart file would overwrite the deck: " +
                          f("sub") + "/chart_1_1.svg and " + f("deck.dat") +
                          " reach the same file\n");
  }
  fs::remove(f("sub/chart_1_1.svg"));
  files.claim_folder(Role::Chart, f("sub"), chart);
  EXPECT_EQ(claimed(files, Role::Report, f("sublink/chart_9_9.svg")),
            "designflood: a chart file would overwrite the report: " + f("sub") +
                "/chart_9_9.svg and " + f("sublink/chart_9_9.svg") + " reach the same file\n");
  EXPECT_EQ(claimed(files, Role::Report, f("sub/other.txt")), "");
  EXPECT_EQ(claimed(files, Role::Csv, f("dangling")), "") << "sub/later.csv is no chart's name";
  // A chart about to be written is compared with every other output.
  EXPECT_EQ(files.refusal(Role::Chart, f("sub/chart_1_1.svg")), "");
  EXPECT_EQ(files.refusal(Role::Chart, f("sub/other.txt")),
            "designflood: a chart file would overwrite the report: both names reach " +
                f("sub/other.txt") + "\n");
}

}  // namespace
}  // namespace df
