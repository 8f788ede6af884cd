// Naming and connecting the deck and the report, the end of the run and the
// error reports, seen from outside: the built program's standard output,
// standard error, exit status and the files it leaves.
//
// The decks are METHOD 3 decks of one basin (one_basin_deck.h).  The short
// deck stops after the title card, before the basin's card: the report then
// holds the job header, the one rainfall line and the title, and the screen
// the title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "one_basin_deck.h"
#include "program.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

// n must not be negative: the cast would turn -1 into a huge count and the string constructor
// would throw.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The report records written before the basin's card is read.
const std::vector<std::string> kRecordsBeforeTheBasin = {
    "", "", "1         RETURN        INTENSITY", "          PERIOD        RAINFALL", "", "",
    blanks(10) + "   10" + blanks(9) + "  100.00", "",
    "1", "", blanks(10) + kTitle};

// Each record gets its own "\r\n", the last one too, so an empty record becomes a bare line end
// and the result can be compared byte for byte with a report file.
std::string on_disk(const std::vector<std::string>& records) {
  std::string s;
  for (const auto& r : records) s += r + "\r\n";
  return s;
}
// Built during static initialization from the vector above. Definitions in one source file are
// initialized in order, so this one must stay below kRecordsBeforeTheBasin or it would be built
// from an empty vector.
const std::string kReportBeforeTheBasin = on_disk(kRecordsBeforeTheBasin);

// The same records sent to a character device: the control character picks
// the prefix, the rest follows without a line end.
const std::string kReportOnADevice =
    std::string("") + "\r\n" + "\r\n\f\b \r" + "         RETURN        INTENSITY" +
    "\r\n" + "         PERIOD        RAINFALL" + "\r\n" + "\r\n" + "\r\n" + blanks(9) +
    "   10" + blanks(9) + "  100.00" + "\r\n" + "\r\n\f\b \r" + "\r\n" + "\r\n" + blanks(9) +
    kTitle;


// There is no line end after "? ": the next output continues the same line. Tests therefore join a
// repeated prompt, or the screen text that follows, directly to this string. Unit 1 is the deck
// and unit 2 the report.
std::string prompt(int unit) {
  return "File name missing or blank - please enter file name\r\nUNIT " +
         std::to_string(unit) + "? ";
}

// The number comes without its letter: "6501", "READ", "deck.dat" and "x" give "\r\nrun-time error
// F6501: READ(deck.dat)\r\n- x\r\n". The name must be spelled as the program prints it, since the
// tests compare the whole text.
std::string report_text(const std::string& number, const std::string& statement,
                        const std::string& name, const std::string& description) {
  return "\r\nrun-time error F" + number + ": " + statement + "(" + name + ")\r\n- " +
         description + "\r\n";
}

std::string end_of_file(const std::string& deck, int lines) {
  return report_text("6501", "READ", deck,
                     "end of file: a card was read after the last line of the deck (" +
                         std::to_string(lines) + (lines == 1 ? " line)" : " lines)"));
}

// The name shown is the report's, as it was given on the command line, and not the deck's or a
// resolved path.
std::string same_file(const std::string& report) {
  return report_text("6413", "OPEN", report,
                     "the report would overwrite the deck: both names reach the same file");
}

// A folder holding the deck, for runs with chosen arguments.
std::string folder_with(const std::string& deck) {
  // The deck is always called deck.dat, so tests can pass that relative name to
  // run_executable_args together with this folder.
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  return dir;
}

// compare clips the length to what s holds, so an s shorter than head is simply unequal and
// nothing is thrown.
bool starts_with(const std::string& s, const std::string& head) {
  return s.compare(0, head.size(), head) == 0;
}

// A run that stops while connecting a unit: status 1, the report on
// standard error, nothing on the screen.
void expect_stop_at_connection(const std::string& dir, const std::vector<std::string>& args,
                               const std::string& err, const std::string& stdin_text = "") {
  const ProgramResult r = run_executable_args(dir, args, stdin_text);
  EXPECT_EQ(r.status, 1);
  // The whole of standard error is compared, so this also checks that no line about a place in the
  // deck follows the report. The empty screen below likewise shows that no prompt was written.
  EXPECT_EQ(r.err, err);
  EXPECT_EQ(r.out, "");
}

// ---- names from the command line and from the prompt ----

TEST(UnitNames, TwoArgumentsNameDeckAndReportWithoutAPrompt) {
  const ProgramResult r = run_executable(kFullDeck);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kScreenAtNormalEnd);
  EXPECT_EQ(r.err, "");
  // Only the beginning is compared, because the full deck goes on to write the basin's own results
  // after these records.
  EXPECT_TRUE(starts_with(r.report, kReportBeforeTheBasin));
}

TEST(UnitNames, OneArgumentAsksForTheReportWhenTheFirstLineIsWritten) {
  const std::string dir = folder_with(kFullDeck);
  const ProgramResult r = run_executable_args(dir, {"deck.dat"}, "report.txt\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, prompt(2) + kScreenAtNormalEnd);
  EXPECT_TRUE(starts_with(read_file(dir + "/report.txt"), kReportBeforeTheBasin));
}

// J1 and J2 are read before the job header is written: the prompt for the
// report comes between them and the missing J3.
TEST(UnitNames, ThePromptForTheReportFollowsTheFirstTwoCards) {
  const std::string dir = folder_with("    1\n    1\n");
  const ProgramResult r = run_executable_args(dir, {"deck.dat"}, "report.txt\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, prompt(2));
  EXPECT_EQ(r.err, end_of_file("deck.dat", 2) +
                       stop_line("deck.dat", "in job 1, reading card J3 at line 3"));
  // These are the first six of kRecordsBeforeTheBasin. The rainfall line is missing because it
  // depends on the J3 card that could not be read.
  EXPECT_EQ(read_file(dir + "/report.txt"),
            on_disk({"", "", "1         RETURN        INTENSITY",
                     "          PERIOD        RAINFALL", "", ""}));
}

TEST(UnitNames, ADeckThatEndsAtOnceNeverAsksForTheReport) {
  // With no card at all the run stops at J1, before the first report line is written. The answer
  // waiting on the standard input is therefore never asked for, and no report file appears.
  const std::string dir = folder_with("");
  const ProgramResult r = run_executable_args(dir, {"deck.dat"}, "report.txt\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, end_of_file("deck.dat", 0) + stop_line("deck.dat", "reading card J1 at line 1"));
  EXPECT_FALSE(fs::exists(dir + "/report.txt"));
}

TEST(UnitNames, NoArgumentsAskForTheDeckFirst) {
  const std::string dir = folder_with(kFullDeck);
  // The answers must stand in the order deck, report: the report's name is asked for only once the
  // deck is open and its first cards are read.
  const ProgramResult r = run_executable_args(dir, {}, "deck.dat\nreport.txt\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, prompt(1) + prompt(2) + kScreenAtNormalEnd);
  EXPECT_TRUE(starts_with(read_file(dir + "/report.txt"), kReportBeforeTheBasin));
}

// The last answer may end with the input, without its line end.
TEST(UnitNames, AnAnswerAtTheEndOfTheInputIsAName) {
  const std::string dir = folder_with(kFullDeck);
  const ProgramResult r = run_executable_args(dir, {}, "deck.dat\nreport.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, prompt(1) + prompt(2) + kScreenAtNormalEnd);
  EXPECT_TRUE(starts_with(read_file(dir + "/report.txt"), kReportBeforeTheBasin));
}

TEST(UnitNames, BlankAnswersRepeatThePromptAndBlanksAroundANameAreDropped) {
  const std::string dir = folder_with(kFullDeck);
  // Traced by line: the empty line and the line of blanks ending in a carriage return each bring
  // prompt 1 back, the third gives deck.dat, with the carriage return dropped like the blanks, and
  // the fourth answers prompt 2. That makes three prompts for unit 1 and one for unit 2.
  const ProgramResult r =
      run_executable_args(dir, {}, "\n     \r\n   deck.dat  \r\n report.txt\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, prompt(1) + prompt(1) + prompt(1) + prompt(2) + kScreenAtNormalEnd);
  EXPECT_TRUE(starts_with(read_file(dir + "/report.txt"), kReportBeforeTheBasin));
}

TEST(UnitNames, ABlankArgumentIsTakenAndTheNameAskedFor) {
  const std::string dir = folder_with(kFullDeck);
  // The blank argument keeps its place: report.txt is still the second argument and names the
  // report, so only prompt 1 appears.
  const ProgramResult r = run_executable_args(dir, {"   ", "report.txt"}, "deck.dat\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, prompt(1) + kScreenAtNormalEnd);
}

TEST(UnitNames, ANameLongerThanEightyCharactersIsUsedWhole) {
  const std::string dir = folder_with(kFullDeck);
  // 120 letters and the extension make 124 characters, well over eighty yet still within the 255
  // bytes that common Linux file systems allow for one name.
  const std::string name = std::string(120, 'r') + ".txt";
  const ProgramResult r = run_executable_args(dir, {"deck.dat", name});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(starts_with(read_file(dir + "/" + name), kReportBeforeTheBasin));
  // A report written under a shortened name would add or replace an entry, which the count and the
  // read above would show between them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 5)
      << "deck, report and the three standard streams of the test, nothing else";
}

// One way for the input to run out: out holds the prompts expected before the end is met, and unit
// is the one left without a name.
struct EndedInput {
  std::vector<std::string> args;
  std::string stdin_text;
  std::string out;
  int unit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EndedInput; without it a failing case would be shown as raw bytes.
void PrintTo(const EndedInput& c, std::ostream* os) {
  *os << "unit " << c.unit << ", " << c.args.size() << " argument(s), " << c.stdin_text.size()
      << " byte(s) of standard input";
}

class StandardInputEnded : public testing::TestWithParam<EndedInput> {};

TEST_P(StandardInputEnded, EndsTheRunWithAnOpenReport) {
  const EndedInput& c = GetParam();
  const std::string dir = folder_with(kFullDeck);
  const ProgramResult r = run_executable_args(dir, c.args, c.stdin_text);
  const std::string unit = std::to_string(c.unit);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, c.out);
  // With no file name to show, the report puts "UNIT 1" or "UNIT 2" in its place.
  EXPECT_EQ(r.err, report_text("6417", "OPEN", "UNIT " + unit,
                               "no file name could be read for unit " + unit +
                                   ": the standard input has ended"));
  EXPECT_EQ(read_file(dir + "/deck.dat"), kFullDeck);
}

// Each blank line costs one more prompt, and the last prompt is the one that meets the end: "\n\n"
// gives three prompts for unit 2, and an empty input gives one.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardInputEnded,
    testing::Values(EndedInput{{}, "", prompt(1), 1},
                    EndedInput{{}, "   \n", prompt(1) + prompt(1), 1},
                    EndedInput{{"deck.dat"}, "", prompt(2), 2},
                    EndedInput{{"deck.dat"}, "\n\n", prompt(2) + prompt(2) + prompt(2), 2}));

// ---- the deck and the report files ----

TEST(ReportFile, AnOlderLongerReportIsCutToTheNewOne) {
  // The short deck is used because its report is known in full. The comparison is for equality, so
  // a single x left over from the 200000 would fail it.
  const std::string dir = folder_with(kShortDeck);
  write_file(dir + "/report.txt", std::string(200000, 'x'));
  const ProgramResult r = run_executable_args(dir, {"deck.dat", "report.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir + "/report.txt"), kReportBeforeTheBasin);
}

TEST(DeckFile, AMissingDeckIsAnOpenReportAndNoReportIsMade) {
  const std::string dir = temp_dir();
  expect_stop_at_connection(dir, {dir + "/no-such.dat", dir + "/report.txt"},
                            report_text("6416", "OPEN", dir + "/no-such.dat",
                                        "file not found: there is no deck of this name"));
  EXPECT_FALSE(fs::exists(dir + "/report.txt"));
}

// Shared by the built program and the run in this process, so both are held to the same bytes. The
// deck is expected under its full path in r.dir, unlike the tests that pass the relative name
// deck.dat.
void expect_stop_one_card_short(const ProgramResult& r) {
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, end_of_file(r.dir + "/deck.dat", 5) + short_deck_stop(r.dir + "/deck.dat"));
  EXPECT_EQ(r.report, kReportBeforeTheBasin);
  EXPECT_EQ(r.out, kScreenAtError);
}

TEST(DeckFile, ADeckOneCardShortKeepsTheReportWrittenSoFar) {
  expect_stop_one_card_short(run_executable(kShortDeck));
}

TEST(DeckFile, TheConsoleDeckIsTheStandardInput) {
  const std::string dir = temp_dir();
  // The third argument is the text of the standard input, which here is the deck itself; the
  // folder holds no deck file that could be read by mistake.
  const ProgramResult r = run_executable_args(dir, {"con", "report.txt"}, kFullDeck);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kScreenAtNormalEnd);
  EXPECT_TRUE(starts_with(read_file(dir + "/report.txt"), kReportBeforeTheBasin));
}

TEST(DeckFile, TheNullDeviceIsAnEmptyDeck) {
  const std::string dir = temp_dir();
  // The extension does not make NUL.dat a file: it is the null device, and the error report calls
  // it "NUL". Being empty, it stops the run at card J1 with 0 lines.
  const ProgramResult r = run_executable_args(dir, {"NUL.dat", "NUL"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, end_of_file("NUL", 0) + stop_line("NUL", "reading card J1 at line 1"))
      << "NUL twice is no clash";
}

// ---- the report may never reach the deck ----

class SameFile : public testing::TestWithParam<std::string> {};

TEST_P(SameFile, IsAnOpenReportAndTheDeckStaysAsItWas) {
  const std::string dir = folder_with(kFullDeck);
  // The folder must exist, or the names that pass through "sub/.." would not resolve to the deck.
  fs::create_directory(dir + "/sub");
  fs::create_symlink(dir + "/deck.dat", dir + "/link.dat");
  // A hard link shares no part of its path with the deck and is no symbolic link to follow; only
  // the identity of the file itself shows the clash.
  fs::create_hard_link(dir + "/deck.dat", dir + "/hard.dat");
  // The temporary folder is known only when the test runs, after the parameters are fixed, so
  // "<absolute>" stands for the deck's full path until here.
  const std::string report = GetParam() == "<absolute>" ? dir + "/deck.dat" : GetParam();
  expect_stop_at_connection(dir, {"deck.dat", report}, same_file(report));
  // The clash has to be found before the report is opened for writing, since cutting the file to
  // nothing first would already have destroyed the deck.
  EXPECT_EQ(read_file(dir + "/deck.dat"), kFullDeck);
}

INSTANTIATE_TEST_SUITE_P(Names, SameFile,
                         testing::Values("deck.dat", "./deck.dat", "<absolute>",
                                         "sub/../deck.dat", "sub/..//./deck.dat", "link.dat",
                                         "hard.dat"));

// USER counts as CON: the report names the unit CON.
TEST(SameDevice, TheConsoleForDeckAndReportIsAnOpenReport) {
  const std::string dir = temp_dir();
  expect_stop_at_connection(dir, {"CON", "user.lst"},
                            report_text("6413", "OPEN", "CON",
                                        "the report would overwrite the deck: both names "
                                        "reach the same device"),
                            kFullDeck);
}

// A deck read through the console from a file is still that file.
TEST(SameFile, ADeckOnTheStandardInputIsKnownByItsFile) {
  // This depends on the test's standard input being the file .stdin in the run's folder. Through a
  // pipe the console deck and that file would not be the same.
  const std::string dir = folder_with(kFullDeck);
  expect_stop_at_connection(dir, {"CON", dir + "/.stdin"}, same_file(dir + "/.stdin"),
                            kFullDeck);
}

// ---- devices as the report ----

TEST(ReportDevice, TheNullDeviceDiscardsTheReport) {
  const std::string dir = folder_with(kFullDeck);
  const ProgramResult r = run_executable_args(dir, {"deck.dat", "nul.lst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kScreenAtNormalEnd);
  // Neither the name as given nor the bare device name may turn up as an ordinary file.
  EXPECT_FALSE(fs::exists(dir + "/nul.lst"));
  EXPECT_FALSE(fs::exists(dir + "/nul"));
}

TEST(ReportDevice, TheConsoleGetsTheReportWithItsPrefixes) {
  const std::string dir = folder_with(kShortDeck);
  const ProgramResult r = run_executable_args(dir, {"deck.dat", "Con"});
  EXPECT_EQ(r.status, 1);
  // Report and screen share the standard output, each with its own pending
  // line; at the end each ends its line.
  EXPECT_EQ(r.out, kReportOnADevice + kScreenTitle + "\r\n" + "\r\n");
  EXPECT_EQ(r.err, end_of_file("deck.dat", 5) + short_deck_stop("deck.dat"));
}

TEST(ReportDevice, TheErrorOutputGetsTheReportBeforeTheErrorReport) {
  const std::string dir = folder_with(kShortDeck);
  const ProgramResult r = run_executable_args(dir, {"deck.dat", "ERR"});
  EXPECT_EQ(r.status, 1);
  // The report's text must reach standard error ahead of the error report. Its last line stays
  // open until the run closes, hence the lone "\r\n" at the very end.
  EXPECT_EQ(r.err,
            kReportOnADevice + end_of_file("deck.dat", 5) + short_deck_stop("deck.dat") + "\r\n");
  EXPECT_EQ(r.out, kScreenAtError);
}

TEST(ReportDevice, AMissingPrinterIsAnOpenReport) {
  // With a real printer device the open could succeed, and the expected message would not appear.
  if (fs::exists("/dev/lp0")) GTEST_SKIP() << "this host has a printer";
  const std::string dir = folder_with(kFullDeck);
  expect_stop_at_connection(dir, {"deck.dat", "prn.lst"},
                            report_text("6417", "OPEN", "prn",
                                        "the printer /dev/lp0 cannot be opened for the "
                                        "report: No such file or directory"));
}

// ---- reports that cannot be opened or written ----

TEST(ReportFile, AFolderThatCannotBeWrittenIsAnOpenReport) {
  const std::string dir = folder_with(kFullDeck);
  std::string locked = dir + "/locked";
  fs::create_directory(locked);
  // Read and execute without write: the folder can be entered, but no file can be created in it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Permission bits do not hold back root, so the locked folder would accept the report. /sys has
  // to fail with the same "Permission denied" for the expected text to serve both cases.
  if (::geteuid() == 0) locked = "/sys";  // root writes anywhere but there
  const std::string report = locked + "/report.txt";
  expect_stop_at_connection(
      dir, {"deck.dat", report},
      report_text("6417", "OPEN", report,
                  "the report cannot be opened or created: Permission denied"));
}

TEST(ReportFile, AFolderAsTheReportIsAnOpenReport) {
  const std::string dir = folder_with(kFullDeck);
  fs::create_directory(dir + "/out");
  expect_stop_at_connection(
      dir, {"deck.dat", "out"},
      report_text("6417", "OPEN", "out", "the report cannot be opened or created: Is a directory"));
}

// On Linux /dev/full opens normally and fails every write with "No space left on device", so the
// error comes from writing and not from opening.
const std::string kFullDisk = report_text(
    "6420", "WRITE", "/dev/full", "the report could not be written: No space left on device");

// The report is written out at the end; when that fails, the run does not
// end normally: no stop message, status 1.
TEST(ReportFile, AFullDiskAtTheEndIsAWriteReport) {
  const std::string dir = folder_with(kFullDeck);
  const ProgramResult r = run_executable_args(dir, {"deck.dat", "/dev/full"});
  EXPECT_EQ(r.status, 1);
  // The full deck itself is good, so the write report stands alone, with no stop line pointing at
  // a card.
  EXPECT_EQ(r.err, kFullDisk);
  EXPECT_EQ(r.out, kScreenAtError);
}

// ---- the same paths in this process ----

TEST(InProcess, ADeckOneCardShortEndsLikeTheProgram) {
  expect_stop_one_card_short(run_in_process(kShortDeck));
}

TEST(InProcess, TheNormalEnd) {
  const ProgramResult r = run_in_process(kFullDeck);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kScreenAtNormalEnd);
  EXPECT_TRUE(starts_with(r.report, kReportBeforeTheBasin));
}

TEST(InProcess, AFullDiskAtTheEndIsAWriteReport) {
  const std::string dir = folder_with(kFullDeck);
  // Both names are absolute, so the result does not depend on the current folder of the test
  // process.
  const ProgramResult r = run_in_process_args({dir + "/deck.dat", "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kFullDisk);
  EXPECT_EQ(r.out, kScreenAtError);
}

TEST(InProcess, PromptsReadTheHostsStandardInput) {
  const std::string dir = folder_with(kFullDeck);
  const ProgramResult r = run_in_process_args({}, dir + "/deck.dat\n" + dir + "/report.txt\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, prompt(1) + prompt(2) + kScreenAtNormalEnd);
}

}  // namespace
}  // namespace df::test
