// The standard streams, seen from outside: closed ones are opened on the null
// device before any file is, so that the deck, the report and the CSV never
// take their numbers; standard output is an output like any other, compared
// with the deck and the other outputs by the file it reaches.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "one_basin_deck.h"
#include "program.h"

namespace df::test {
namespace {

std::string folder_with_deck(const std::string& deck = kFullDeck) {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  return dir;
}

// The report of a run with its streams as the test harness sets them.
std::string plain_report(const std::string& deck) {
  const std::string dir = folder_with_deck(deck);
  run_executable_args(dir, {"deck.dat", "r.txt"});
  return read_file(dir + "/r.txt");
}

std::function<void()> closing(std::vector<int> fds) {
  return [fds] {
    for (const int fd : fds) ::close(fd);
  };
}

// What `>> name` and `> name` do to standard output, in the child.
std::function<void()> output_to(const std::string& name, int flags) {
  return [name, flags] {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | flags, 0644);
    if (fd < 0 || ::dup2(fd, 1) < 0) _exit(120);
    ::close(fd);
  };
}

TEST(StandardStreams, ClosedOnesLeaveTheReportAsAPlainRunWritesIt) {
  const std::string plain = plain_report(kFullDeck);
  ASSERT_FALSE(plain.empty());
  const std::vector<std::vector<int>> closed = {{0, 1}, {1}, {0, 1, 2}, {2}};
  for (const auto& fds : closed) {
    const std::string dir = folder_with_deck();
    const ProgramResult r = run_executable_args(dir, {"deck.dat", "r.txt"}, "", closing(fds));
    EXPECT_EQ(r.status, 0) << fds.size();
    EXPECT_EQ(read_file(dir + "/r.txt"), plain) << fds.size();
    EXPECT_EQ(read_file(dir + "/deck.dat"), kFullDeck);
  }
}

// With all three closed, the error report goes nowhere, and not into the
// report: the report keeps the title written before the error.
TEST(StandardStreams, AnErrorReportWithEveryStreamClosedStaysOutOfTheReport) {
  const std::string plain = plain_report(kShortDeck);
  ASSERT_FALSE(plain.empty());
  const std::string dir = folder_with_deck(kShortDeck);
  const ProgramResult r = run_executable_args(dir, {"deck.dat", "r.txt"}, "", closing({0, 1, 2}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(dir + "/r.txt"), plain);
}

TEST(StandardStreams, TheCsvBeginsWithItsHeaderWhenInputAndOutputAreClosed) {
  const std::string dir = folder_with_deck();
  const ProgramResult r =
      run_executable_args(dir, {"deck.dat", "NUL", "--csv", "r.csv"}, "", closing({0, 1}));
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(read_file(dir + "/r.csv").starts_with("job,basin,title,method,quantity,"));
}

struct ScreenCase {
  const char* name;
  std::vector<std::string> args;
  std::string stdout_file;  // where standard output is sent, in the run's folder
  int flags;                // O_APPEND (>>) or O_TRUNC (>)
  int status;
  std::string err;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenAsAnOutput : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenAsAnOutput, IsComparedWithTheDeckAndEveryOutput) {
  const ScreenCase& c = GetParam();
  const std::string dir = folder_with_deck();
  write_file(dir + "/old.csv", "an older CSV\r\n");
  const std::string out = dir + "/" + c.stdout_file;
  const std::string before = read_file(out);
  const ProgramResult r = run_executable_args(dir, c.args, "", output_to(out, c.flags));
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(read_file(dir + "/deck.dat"), kFullDeck);
  EXPECT_EQ(read_file(out), before) << "nothing is written to it";
  EXPECT_FALSE(std::filesystem::exists(dir + "/r.txt")) << "the report is not made";
}

INSTANTIATE_TEST_SUITE_P(
    StandardStreams, ScreenAsAnOutput,
    testing::Values(
        ScreenCase{"AppendedToTheDeck", {"deck.dat", "r.txt"}, "deck.dat", O_APPEND, 2,
                   "designflood: the screen (standard output) would overwrite the deck: "
                   "standard output and deck.dat reach the same file\n"},
        ScreenCase{"TheCsvFile", {"deck.dat", "r.txt", "--csv", "old.csv"}, "old.csv", O_APPEND, 2,
                   "designflood: the CSV file would overwrite the screen (standard output): "
                   "old.csv and standard output reach the same file\n"},
        ScreenCase{"AReportOnTheConsoleOverTheDeckIsStillTheOpenReport", {"deck.dat", "CON"},
                   "deck.dat", O_APPEND, 1,
                   "\r\nrun-time error F6413: OPEN(CON)\r\n- the report would overwrite the "
                   "deck: both names reach the same device\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// `> r.txt` as well as the report r.txt: the screen would write into the
// report the shell has just emptied.
TEST(StandardStreams, TheScreenOnTheReportFileIsRefused) {
  const std::string dir = folder_with_deck();
  const ProgramResult r =
      run_executable_args(dir, {"deck.dat", "r.txt"}, "", output_to(dir + "/r.txt", O_TRUNC));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "designflood: the screen (standard output) would overwrite the report: standard "
            "output and r.txt reach the same file\n");
  EXPECT_EQ(read_file(dir + "/r.txt"), "");
}

// A name holding a line end stays on the refusal's one line.
TEST(StandardStreams, ControlCharactersOfANameAreEscapedInARefusal) {
  const std::string dir = folder_with_deck();
  std::filesystem::create_symlink("deck.dat", dir + "/a\nb\tc");
  const ProgramResult r = run_executable_args(dir, {"deck.dat", "r.txt", "--csv", "a\nb\tc"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "designflood: the CSV file would overwrite the deck: a\\x0ab\\tc and deck.dat reach "
            "the same file\n");
}

// Every line end of a stream of reports is a CR LF: no bare line feed of a
// name splits one in two.
bool lines_end_only_in_cr_lf(const std::string& text) {
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) return false;
  return true;
}

// An unknown option holding a line end is refused in one line.
TEST(StandardStreams, ControlCharactersOfAnOptionAreEscapedInItsRefusal) {
  const ProgramResult r = run_executable_args(temp_dir(), {"--csv\nx", "deck.dat", "r.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "designflood: unknown option --csv\\x0ax\nTry 'designflood --help' for more "
            "information.\n");
}

// A deck whose name holds a line end: the run's report of its stop, the line
// that says where, and the check's diagnostics each stay whole.
TEST(StandardStreams, ControlCharactersOfTheDeckNameAreEscapedInReportsAndDiagnostics) {
  const std::string dir = temp_dir();
  write_file(dir + "/d\n.dat", kShortDeck);
  const ProgramResult r = run_executable_args(dir, {"d\n.dat", "r.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("READ(d\\x0a.dat)\r\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(run designflood --check d\\x0a.dat for the cause)\r\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(lines_end_only_in_cr_lf(r.err)) << r.err;

  write_file(dir + "/w\n.dat", "    0\n" + kFullDeck.substr(kFullDeck.find('\n') + 1));
  const ProgramResult check = run_executable_args(dir, {"--check", "w\n.dat"});
  EXPECT_EQ(check.status, 3) << check.out << check.err;
  EXPECT_TRUE(check.out.starts_with("w\\x0a.dat:1:1-5: warning: NJOB = 0")) << check.out;
  EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 1) << check.out;
}

}  // namespace
}  // namespace df::test
