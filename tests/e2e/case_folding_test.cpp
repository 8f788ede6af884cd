// On a file system that finds names whatever their case, REP.TXT and
// rep.txt are one file, made or not: the outputs are compared so there.  The
// folder is a FAT image mounted through FUSE, which also gives each
// spelling of a name an inode number of its own, so that only the names
// show that two outputs meet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "export/drawing.h"
#include "program.h"
#include "units/case_folding.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

const char kDeck[] = "examples/batch/decks/kajiyama.dat";

// A FAT image of 2 MB mounted on `mnt` for the test's time; `why` says why
// it could not be.
class FatFolder {
 public:
  explicit FatFolder(const std::string& dir) : image_(dir + "/fat.img"), mnt_(dir + "/mnt") {
    if (::access("/usr/bin/fusefat", X_OK) != 0 || ::access("/usr/sbin/mkfs.vfat", X_OK) != 0) {
      why = "fusefat or mkfs.vfat is not installed";
      return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      why = "/dev/fuse cannot be opened here";
      return;
    }
    fs::create_directory(mnt_);
    const std::string make = "/usr/sbin/mkfs.vfat -C " + image_ + " 2048 >/dev/null 2>&1";
    const std::string mount = "/usr/bin/fusefat -o rw+ " + image_ + " " + mnt_ + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0 || std::system(mount.c_str()) != 0) {
      why = "a FAT image cannot be mounted through FUSE here";
      return;
    }
    mounted_ = true;
  }
  ~FatFolder() {
    if (mounted_) std::system(("umount " + mnt_ + " >/dev/null 2>&1").c_str());
  }
  FatFolder(const FatFolder&) = delete;
  FatFolder& operator=(const FatFolder&) = delete;

  const std::string& path() const { return mnt_; }
  std::string why;

 private:
  std::string image_, mnt_;
  bool mounted_ = false;
};

std::map<std::string, std::string> files_in(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with(".std")) files[name] = read_file(e.path().string());
  }
  return files;
}

struct FoldedCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string err;
  bool draws = false;
  std::vector<std::string> folders = {};  // empty folders made before the run
};

void PrintTo(const FoldedCase& c, std::ostream* os) { *os << c.name; }

class CaseFolded : public testing::TestWithParam<FoldedCase> {};

TEST_P(CaseFolded, NamesThatDifferInCaseAreOneFile) {
  const FoldedCase& c = GetParam();
  if (c.draws && !kDrawingBuilt) GTEST_SKIP() << "this build has no PDF and chart drawing";
  const std::string dir = temp_dir();
  FatFolder fat(dir);
  if (!fat.why.empty()) GTEST_SKIP() << fat.why << ": no case-folding folder to test in";
  write_file(fat.path() + "/deck.dat", read_file(std::string(DF_SOURCE_DIR) + "/" + kDeck));
  for (const std::string& folder : c.folders) fs::create_directory(fat.path() + "/" + folder);
  const auto before = files_in(fat.path());
  // The standard streams stay outside: the FUSE file system does not show
  // one descriptor what another has written.
  const std::string mnt = fat.path();
  const ProgramResult r = run_executable_args(temp_dir(), c.args, "", [mnt] {
    if (::chdir(mnt.c_str()) != 0) _exit(120);
  });
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(files_in(fat.path()), before);
  for (const std::string& folder : c.folders)
    EXPECT_TRUE(fs::is_empty(fat.path() + "/" + folder)) << folder << " is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, CaseFolded,
    testing::Values(
        FoldedCase{"TheCsvIsTheReportNotMadeYet", {"deck.dat", "rep.txt", "--csv", "REP.TXT"}, 2,
                   "designflood: the CSV file would overwrite the report: REP.TXT and rep.txt "
                   "reach the same file\n"},
        FoldedCase{"ThePdfIsTheCsvNotMadeYet",
                   {"deck.dat", "r.txt", "--csv", "out.csv", "--pdf", "Out.Csv"}, 2,
                   "designflood: the PDF file would overwrite the CSV file: Out.Csv and out.csv "
                   "reach the same file\n",
                   true},
        FoldedCase{"TheCsvIsTheDeck", {"deck.dat", "r.txt", "--csv", "DECK.DAT"}, 2,
                   "designflood: the CSV file would overwrite the deck: DECK.DAT and deck.dat "
                   "reach the same file\n"},
        FoldedCase{"TheReportIsTheDeck", {"deck.dat", "Deck.Dat"}, 1,
                   "\r\nrun-time error F6413: OPEN(Deck.Dat)\r\n- the report would overwrite the "
                   "deck: both names reach the same file\r\n"},
        // An empty folder has no name to tell by: the file system does.
        FoldedCase{"ThePdfIsAChartInAnEmptyFolder",
                   {"--charts", "d2", "--pdf", "D2/CHART_2_1.SVG", "deck.dat", "r.txt"}, 2,
                   "designflood: a chart file would overwrite the PDF file: d2/chart_2_1.svg and "
                   "D2/CHART_2_1.SVG reach the same file\n",
                   true, {"d2"}},
        FoldedCase{"TheCsvIsTheReportInAnEmptyFolder",
                   {"deck.dat", "sub/rep.txt", "--csv", "SUB/REP.TXT"}, 2,
                   "designflood: the CSV file would overwrite the report: SUB/REP.TXT and "
                   "sub/rep.txt reach the same file\n",
                   false, {"sub"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The file system says whether a folder folds case, not the names in it: an
// empty folder and one not made yet are judged as the full one they are in.
TEST(CaseFoldingFolder, IsJudgedByItsFileSystemWhateverItHolds) {
  const std::string dir = temp_dir();
  FatFolder fat(dir);
  if (!fat.why.empty()) GTEST_SKIP() << fat.why << ": no case-folding folder to test in";
  fs::create_directory(fat.path() + "/empty");
  EXPECT_TRUE(folds_case(fat.path()));
  EXPECT_TRUE(folds_case(fat.path() + "/empty"));
  EXPECT_TRUE(folds_case(fat.path() + "/not/made/yet"));
  fs::create_directory(dir + "/beside");
  EXPECT_FALSE(folds_case(dir + "/beside"));
  EXPECT_FALSE(folds_case(dir + "/beside/not/made"));
}

}  // namespace
}  // namespace df::test
