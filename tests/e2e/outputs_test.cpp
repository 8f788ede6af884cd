// Every output is a file of its own, seen from outside: the built program's
// exit status, standard output and error, and every file of its folder
// before and after.
//
// The deck is the METHOD 3 deck of one basin of one_basin_deck.h.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "export/drawing.h"
#include "one_basin_deck.h"
#include "piped_run.h"
#include "program.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

// The prompt ends in "? " with no line end, so whatever the program shows next would follow on the
// same line. The rows below use unit 1 for a deck name left out of the arguments and unit 2 for a
// report name left out.
std::string prompt(int unit) {
  return "File name missing or blank - please enter file name\r\nUNIT " +
         std::to_string(unit) + "? ";
}

// Every file below `dir` with its bytes, a link by where it points, a folder
// as such; the test's own standard streams are left out.
std::map<std::string, std::string> files_in(const std::string& dir) {
  // An ordered map makes two snapshots comparable with ==, whatever order the folder is read in. A
  // file added, removed, cut or rewritten between them makes them unequal.
  std::map<std::string, std::string> files;
  // The iterator lists links but does not go into folders through them, so the looped links of
  // folder() cannot trap it.
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().lexically_relative(dir).string();
    // The name is relative to `dir`, so this leaves out .stdin and .stdout at the top but would
    // keep a .std file inside a sub-folder.
    if (name.starts_with(".std")) continue;
    // The link test has to come first, because is_directory() and reading follow links: link.dat
    // would be recorded as the deck's bytes, and loop1 leads to no file at all.
    if (e.is_symlink()) files[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory()) files[name] = "<folder>";
    else files[name] = read_file(e.path().string());
  }
  return files;
}

// A folder with the deck, an older report, a sub-folder, links of both
// kinds to the deck, and a folder whose chart_1_1.svg is the deck.
std::string folder() {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", kFullDeck);
  // The report has bytes before the run, so a program that opened it for writing and then refused
  // would show up as a changed old.txt.
  write_file(dir + "/old.txt", "an older report\r\n");
  // Names such as sub/../deck.dat resolve only while sub exists.
  fs::create_directory(dir + "/sub");
  fs::create_directory(dir + "/charts");
  fs::create_directory(dir + "/linked");
  // The target is relative to the link's own folder, so the link works wherever the temporary
  // folder lies.
  fs::create_symlink("deck.dat", dir + "/link.dat");
  fs::create_hard_link(dir + "/deck.dat", dir + "/hard.dat");
  // Nothing in the folder's name gives this case away: the clash shows only when the chart's own
  // name inside it is compared with the deck by file identity.
  fs::create_hard_link(dir + "/deck.dat", dir + "/linked/chart_1_1.svg");
  // loop1 and loop2 point at each other, so resolving either one fails with "Too many levels of
  // symbolic links".
  fs::create_symlink("loop2", dir + "/loop1");
  fs::create_symlink("loop1", dir + "/loop2");
  return dir;
}

// This is a macro because GTEST_SKIP() returns from the function it is expanded in; inside a
// helper it would leave just the helper, and the test would run on. The do-while makes it one
// statement, so it can follow an if without braces.
#define SKIP_WITHOUT_DRAWING()                                                     \
  do {                                                                             \
    if (!kDrawingBuilt) GTEST_SKIP() << "this build has no PDF and chart drawing"; \
  } while (0)

// ---- refused before anything is created, cut or written ----

struct Refusal {
  // The name becomes the end of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> args;
  // Standard error is compared whole, so an extra warning fails the row as well as a wrong text.
  std::string err;
  bool draws = false;  // needs the PDF and chart drawing
  // The text serves either as answers to the prompts or as the deck itself when the deck is named
  // CON. A row that gives it must also write out `draws`, as the fields are filled by position.
  std::string stdin_text = "";
  std::string out = "";  // the prompts shown before the refusal
};

// A name for the bare `true` in the rows. Rows that go on to give standard input write a plain
// false in that place.
constexpr bool kDraws = true;

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// These messages end in a plain LF, unlike the prompts and the run-time error report, which use CR
// LF.
std::string would(const std::string& what) { return "designflood: " + what + "\n"; }
// A fault in the command line itself adds the hint on a second line; the status is 2 as for the
// other refusals.
std::string usage_error(const std::string& what) {
  return "designflood: " + what + "\nTry 'designflood --help' for more information.\n";
}

class Refused : public testing::TestWithParam<Refusal> {};

// Each row gets its folder set up afresh, and the snapshot is taken after that and before the run,
// so a difference can come only from the program. The skip stands ahead of this to save the work
// in a build that cannot draw.
TEST_P(Refused, WithStatusTwoAndOneLineAndEveryFileAsItWas) {
  const Refusal& c = GetParam();
  if (c.draws) SKIP_WITHOUT_DRAWING();
  const std::string dir = folder();
  const auto before = files_in(dir);
  const ProgramResult r = run_executable_args(dir, c.args, c.stdin_text);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(files_in(dir), before);
  // files_in() leaves .stdin out, so it is checked by itself. This matters in the row where --csv
  // names .stdin and the deck is CON: creating the CSV file would cut the deck while it is being
  // read.
  EXPECT_EQ(read_file(dir + "/.stdin"), c.stdin_text);
}

// The rows expect names to be compared by the file they reach, even one not made yet: x and ./x
// clash before either exists. The message says "both names reach" when the two are spelled alike
// and otherwise quotes both. A chart folder is also held against the output files by path, since
// a/b cannot be made once a is a file. The lambda at the end turns each row's name into its test
// name.
INSTANTIATE_TEST_SUITE_P(
    Outputs, Refused,
    testing::Values(
        Refusal{"CsvIsTheDeck", {"--csv", "deck.dat", "deck.dat", "r.txt"},
                would("the CSV file would overwrite the deck: both names reach deck.dat")},
        Refusal{"CsvIsTheDeckThroughAnotherFolder",
                {"--csv", "sub/../deck.dat", "deck.dat", "r.txt"},
                would("the CSV file would overwrite the deck: sub/../deck.dat and deck.dat reach "
                      "the same file")},
        Refusal{"CsvIsASymbolicLinkToTheDeck", {"--csv", "link.dat", "deck.dat", "r.txt"},
                would("the CSV file would overwrite the deck: link.dat and deck.dat reach the "
                      "same file")},
        Refusal{"CsvIsAHardLinkToTheDeck", {"--csv=hard.dat", "deck.dat", "r.txt"},
                would("the CSV file would overwrite the deck: hard.dat and deck.dat reach the "
                      "same file")},
        Refusal{"CsvIsTheReport", {"--csv", "old.txt", "deck.dat", "old.txt"},
                would("the CSV file would overwrite the report: both names reach old.txt")},
        Refusal{"CsvIsTheReportNotMadeYet", {"--csv", "x", "deck.dat", "./x"},
                would("the CSV file would overwrite the report: x and ./x reach the same file")},
        Refusal{"CsvIsTheDeckNamedAtThePrompt", {"--csv", "deck.dat"},
                would("the CSV file would overwrite the deck: both names reach deck.dat"), false,
                "deck.dat\n", prompt(1)},
        Refusal{"CsvIsTheReportNamedAtThePrompt", {"--csv", "x", "deck.dat"},
                would("the CSV file would overwrite the report: x and sub/../x reach the same "
                      "file"),
                false, "sub/../x\n", prompt(2)},
        Refusal{"CsvIsTheFileBehindTheConsoleDeck", {"--csv", ".stdin", "CON", "r.txt"},
                would("the CSV file would overwrite the deck: .stdin and CON reach the same file"),
                false, kFullDeck},
        Refusal{"CsvIsTheFileBehindTheConsoleReport", {"--csv", ".stdout", "deck.dat", "con"},
                would("the CSV file would overwrite the report: .stdout and con reach the same "
                      "file")},
        Refusal{"PdfIsTheDeck", {"--pdf", "deck.dat", "deck.dat", "r.txt"},
                would("the PDF file would overwrite the deck: both names reach deck.dat"), kDraws},
        Refusal{"PdfIsTheCsv", {"--csv", "x", "--pdf", "sub/../x", "deck.dat", "r.txt"},
                would("the PDF file would overwrite the CSV file: sub/../x and x reach the same "
                      "file"),
                kDraws},
        Refusal{"AChartWouldBeTheReport",
                {"--charts", "charts", "deck.dat", "charts/chart_1_1.svg"},
                would("a chart file would overwrite the report: both names reach "
                      "charts/chart_1_1.svg"),
                kDraws},
        Refusal{"AChartInTheFolderIsTheDeck", {"--charts", "linked", "deck.dat", "r.txt"},
                would("a chart file would overwrite the deck: linked/chart_1_1.svg and deck.dat "
                      "reach the same file"),
                kDraws},
        Refusal{"AChartWouldBeTheCsv",
                {"--charts", ".", "--csv", "chart_2_1.svg", "deck.dat", "r.txt"},
                would("a chart file would overwrite the CSV file: ./chart_2_1.svg and "
                      "chart_2_1.svg reach the same file"),
                kDraws},
        Refusal{"ARefusedRunMakesNoChartFolder",
                {"--charts", "new/charts", "--csv", "deck.dat", "deck.dat", "r.txt"},
                would("the CSV file would overwrite the deck: both names reach deck.dat"), kDraws},
        Refusal{"TheChartFolderIsTheCsvFile",
                {"--csv", "out", "--charts", "./out", "deck.dat", "r.txt"},
                would("the chart folder would be the CSV file: out and ./out are one name"), kDraws},
        Refusal{"AFileIsWhereTheChartFolderWouldBe", {"--charts", "deck.dat", "deck.dat", "r.txt"},
                would("cannot make the chart folder deck.dat: Not a directory"), kDraws},
        Refusal{"AFileIsInTheWayOfTheChartFolder",
                {"--charts", "old.txt/charts", "deck.dat", "r.txt"},
                would("cannot make the chart folder old.txt/charts: Not a directory"), kDraws},
        Refusal{"APdfThatCannotBeCreated", {"--pdf", "no/such/r.pdf", "deck.dat", "r.txt"},
                would("cannot create the PDF file no/such/r.pdf: No such file or directory"),
                kDraws},
        Refusal{"APdfNamedAsAFolder", {"--pdf", "sub", "deck.dat", "r.txt"},
                would("cannot create the PDF file sub: Is a directory"), kDraws},
        Refusal{"AnOptionGivenTwice", {"--csv", "a.csv", "deck.dat", "r.txt", "--csv", "b.csv"},
                usage_error("--csv is given twice")},
        Refusal{"AnOptionWithAnEmptyValue", {"--csv=", "deck.dat", "r.txt"},
                usage_error("--csv needs a value")},
        Refusal{"AnOptionWhoseValueIsTheNextOption",
                {"deck.dat", "r.txt", "--csv", "--pdf", "x.pdf"},
                usage_error("--csv needs a file name; give --csv=./--pdf for a file of that name")},
        Refusal{"TheChartFolderWithATrailingSlashIsTheCsvFile",
                {"--csv", "./newdir", "--charts", "newdir/", "deck.dat", "r.txt"},
                would("the chart folder would be the CSV file: ./newdir and newdir/ are one name"),
                kDraws},
        Refusal{"TheChartFolderIsInsideTheCsvFile",
                {"--csv", "a", "--charts", "a/b", "deck.dat", "r.txt"},
                would("the chart folder would be made inside the CSV file: a/b is inside a"),
                kDraws},
        Refusal{"TheChartFolderIsInsideThePdfFile",
                {"--pdf", "a", "--charts", "a/b/c", "deck.dat", "r.txt"},
                would("the chart folder would be made inside the PDF file: a/b/c is inside a"),
                kDraws},
        Refusal{"TheChartFolderIsInsideTheReport", {"--charts", "new/charts", "deck.dat", "new"},
                would("the chart folder would be made inside the report: new/charts is inside "
                      "new"),
                kDraws},
        Refusal{"ACsvOnADescriptorNotOpen", {"--csv", "/dev/fd/99", "deck.dat", "old.txt"},
                would("cannot create the CSV file /dev/fd/99: No such file or directory")},
        Refusal{"ACsvOnAProcessDescriptorNotOpen",
                {"--csv", "/proc/self/fd/98", "deck.dat", "old.txt"},
                would("cannot create the CSV file /proc/self/fd/98: No such file or directory")},
        Refusal{"AChartFolderOfTheProcessDescriptors",
                {"--charts", "/proc/self/fd", "deck.dat", "old.txt"},
                would("cannot write in the chart folder /proc/self/fd: Permission denied"),
                kDraws},
        Refusal{"AChartFolderInALoopOfLinks", {"--charts", "loop1/charts", "deck.dat", "r.txt"},
                would("cannot make the chart folder loop1/charts: Too many levels of symbolic "
                      "links"),
                kDraws},
        Refusal{"AChartFolderNameTooLong",
                {"--charts", std::string(300, 'x'), "deck.dat", "r.txt"},
                would("cannot make the chart folder " + std::string(300, 'x') +
                      ": File name too long"),
                kDraws},
        Refusal{"AChartFolderThatIsAFile", {"--charts", "old.txt/", "deck.dat", "r.txt"},
                would("cannot make the chart folder old.txt/: Not a directory"), kDraws}),
    [](const auto& info) { return std::string(info.param.name); });

// The deck against the report is still the classic OPEN report, status 1;
// no export has been made by then.
TEST(Outputs, TheReportOverTheDeckIsStillTheOpenReport) {
  const std::string dir = folder();
  const auto before = files_in(dir);
  // r.csv is not in the folder beforehand, so the equal snapshots at the end also show that no CSV
  // file was left behind. The status is 1 here, where the refusals above give 2.
  const ProgramResult r =
      run_executable_args(dir, {"--csv", "r.csv", "deck.dat", "sub/../deck.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "\r\nrun-time error F6413: OPEN(sub/../deck.dat)\r\n- the report would overwrite the "
            "deck: both names reach the same file\r\n");
  EXPECT_EQ(files_in(dir), before);
}

// Permissions do not stop root: a file system of the child's own, mounted
// read-only, does.
TEST(Outputs, AChartFolderThatCannotBeWrittenIsRefusedBeforeTheDeckIsRead) {
  SKIP_WITHOUT_DRAWING();
  const std::string dir = folder();
  const std::string locked = dir + "/locked";
  fs::create_directory(locked);
  // Without root there is nothing to prepare, so the function stays empty and the permissions set
  // below do the work.
  std::function<void()> prepare = [] {};
  std::string reason = "Permission denied";
  if (::geteuid() == 0) {
    // `locked` is captured by value, so the lambda holds its own string for the mount call.
    prepare = [locked] {
      // The order matters. The child first gets its own mount namespace, then makes its mounts
      // private so that nothing spreads back to the parent, and only then mounts the read-only
      // file system. The first failure ends the child with status 77, which the test takes as a
      // sign to skip.
      if (::unshare(CLONE_NEWNS) != 0 ||
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", locked.c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0)
        _exit(77);
    };
    reason = "Read-only file system";
  } else {
    // Read and execute stay on because files_in() has to list this folder too; taking away write
    // alone is enough to stop a file being created in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  }
  // The snapshot comes after the change of permissions and describes the folder as the program
  // will find it. The root case mounts in the child alone, so the parent sees the same plain
  // folder before and after.
  const auto before = files_in(dir);
  const ProgramResult r =
      run_executable_args(dir, {"--charts", "locked", "deck.dat", "r.txt"}, "", prepare);
  // This must stand before the expectations, or a machine that forbids the mount would report
  // failures instead of a skip.
  if (r.status == 77) GTEST_SKIP() << "root, and no file system of its own can be mounted here";
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "designflood: cannot write in the chart folder locked: " + reason + "\n");
  EXPECT_EQ(r.out, "") << "no title: the deck was not read";
  EXPECT_EQ(files_in(dir), before);
}

// ---- a chart that comes to reach another output during the run ----

// Each chart is compared again just before it is written: one that has
// come to reach the report (a link made while the run waits for a card) is
// not written, and the run ends with status 2 and its report whole.
TEST(Outputs, AChartThatHasComeToReachTheReportIsNotWritten) {
  SKIP_WITHOUT_DRAWING();
  const std::string dir = folder();
  // An ordinary run of the same deck without charts gives the report that the interrupted run must
  // still produce in full.
  const ProgramResult plain = run_executable_args(dir, {"deck.dat", "plain.txt"});
  // With CON as the deck the cards come through the pipe, so the test decides when the program may
  // go on.
  PipedRun run(dir, {"--charts", "charts", "CON", "r.txt"});
  run.send(kShortDeck);
  // The title on the screen shows that the program has taken the cards sent so far, which puts the
  // link after the comparison made at the start. Linking without this wait would be a race.
  ASSERT_TRUE(run.screen_shows(kScreenTitle));
  // A hard link needs an existing target, so this also relies on r.txt and the charts folder
  // having been made by now; otherwise it throws and the test fails.
  fs::create_hard_link(dir + "/r.txt", dir + "/charts/chart_1_1.svg");
  // The basin card lets the run go on to the chart, whose name now reaches the report.
  run.send(kBasinCard);
  const ProgramResult r = run.finish();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, would("a chart file would overwrite the report: charts/chart_1_1.svg and "
                         "r.txt reach the same file; the chart charts/chart_1_1.svg is not "
                         "written"));
  EXPECT_EQ(r.out, kScreenAtNormalEnd);
  EXPECT_EQ(read_file(dir + "/r.txt"), read_file(dir + "/plain.txt"));
  // Two empty reports would also be equal, so the comparison above needs this to mean anything.
  EXPECT_FALSE(read_file(dir + "/r.txt").empty());
}

// The PDF too is compared once more just before it is named: a link to the
// report made during the run in its name's place leaves the PDF unnamed,
// the link and the report as they are, and no temporary file.
TEST(Outputs, APdfWhoseNameHasComeToReachTheReportIsNotNamed) {
  SKIP_WITHOUT_DRAWING();
  const std::string dir = folder();
  const ProgramResult plain = run_executable_args(dir, {"deck.dat", "plain.txt"});
  PipedRun run(dir, {"--pdf", "r.pdf", "CON", "r.txt"});
  run.send(kShortDeck);
  ASSERT_TRUE(run.screen_shows(kScreenTitle));
  // The link is symbolic this time, so the name r.pdf can be told apart from the report it leads
  // to.
  fs::create_symlink("r.txt", dir + "/r.pdf");
  run.send(kBasinCard);
  const ProgramResult r = run.finish();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, would("the PDF file would overwrite the report: r.pdf and r.txt reach the "
                         "same file"));
  // The two checks catch different failures: writing through the link would change r.txt, while
  // renaming a finished PDF onto r.pdf would replace the link and leave the report untouched.
  EXPECT_EQ(read_file(dir + "/r.txt"), read_file(dir + "/plain.txt"));
  EXPECT_EQ(fs::read_symlink(dir + "/r.pdf"), "r.txt");
  // A leftover temporary file is looked for by its leading dot, whatever the rest of its name; the
  // .std files are the test's own streams and are let through.
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(!name.starts_with(".") || name.starts_with(".std")) << name;
  }
}

}  // namespace
}  // namespace df::test
