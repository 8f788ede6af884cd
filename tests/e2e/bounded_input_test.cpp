// Endless and huge decks end, with their message, in bounded memory: a
// device that never ends a line, blank lines by the hundred million, an
// endless stream after a card that stops the run.  The decks are streams
// made as they are read (through a pipe), never files on disk, and each is
// bounded, so that a program that reads on still lets the test end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "example_decks.h"
#include "program.h"

namespace df::test {
namespace {

// Writes the deck's stream; returns false when the reader has gone.
using Stream = std::function<bool(const std::function<bool(const std::string&)>& put)>;

struct Streamed {
  int status = -1;
  std::string out, err;
  long max_rss_kb = 0;
  unsigned long long written = 0;  // bytes of the stream the program took
};

std::string drained(int fd) {
  std::string s;
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    if (s.size() < (1u << 20)) s.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return s;
}

// The program with `args`, "DECK" among them standing for the stream (or
// a device's name given as it is).
Streamed run_streamed(std::vector<std::string> args, const Stream& stream) {
  int deck[2], out[2], err[2];
  if (::pipe(deck) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  for (std::string& a : args)
    if (a == "DECK") a = "/dev/fd/3";
  const std::string dir = temp_dir();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(deck[0], 3);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {deck[0], deck[1], out[0], out[1], err[0], err[1]})
      if (fd > 3) ::close(fd);
    if (::chdir(dir.c_str()) != 0) _exit(120);
    std::vector<char*> argv{const_cast<char*>(DF_EXE)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(DF_EXE, argv.data());
    _exit(127);
  }
  ::close(deck[0]);
  ::close(out[1]);
  ::close(err[1]);
  Streamed r;
  std::thread out_reader([&] { r.out = drained(out[0]); });
  std::thread err_reader([&] { r.err = drained(err[0]); });
  // The writer goes on until the stream ends or the reader has gone.
  const auto old = ::signal(SIGPIPE, SIG_IGN);
  stream([&](const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = ::write(deck[1], bytes.data() + at, bytes.size() - at);
      if (n <= 0) return false;
      at += static_cast<std::size_t>(n);
      r.written += static_cast<unsigned long long>(n);
    }
    return true;
  });
  ::close(deck[1]);
  ::signal(SIGPIPE, old);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  out_reader.join();
  err_reader.join();
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.max_rss_kb = usage.ru_maxrss;
  return r;
}

// `text`, then `count` times `line`, in blocks of a MiB.
Stream repeated(std::string text, std::string line, unsigned long long count) {
  return [=](const auto& put) {
    if (!text.empty() && !put(text)) return false;
    std::string block;
    const unsigned long long per_block = (1u << 20) / line.size();
    for (unsigned long long k = 0; k < per_block; ++k) block += line;
    for (unsigned long long left = count; left > 0;) {
      const unsigned long long n = std::min(left, per_block);
      if (!put(n == per_block ? block : block.substr(0, n * line.size()))) return false;
      left -= n;
    }
    return true;
  };
}

const Stream kNone = [](const auto&) { return true; };

struct BoundCase {
  const char* name;
  std::vector<std::string> args;
  Stream stream;
  int status;
  std::string err;  // a part of standard error
  std::string out;  // a part of standard output
  // At most this much of the stream is taken (0: no bound but its end).
  unsigned long long taken = 0;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

const std::string kNotADeck = "- not a deck: line 1 is longer than 1048576 characters";
const unsigned long long kHundredMillion = 100000000ULL;

class BoundedInput : public testing::TestWithParam<BoundCase> {};

TEST_P(BoundedInput, EndsWithItsMessageInBoundedMemory) {
  const BoundCase& c = GetParam();
  const Streamed r = run_streamed(c.args, c.stream);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out.substr(0, 2000);
  EXPECT_LT(r.max_rss_kb, 64 * 1024);
  // The program stops reading: what it took is within a pipe's buffers
  // and its own chunk of what it needed.
  if (c.taken > 0) {
    EXPECT_LT(r.written, c.taken);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Decks, BoundedInput,
    testing::Values(
        BoundCase{"RunOfTheZeroDevice", {"/dev/zero", "report.txt"}, kNone, 1,
                  "run-time error F6418: READ(/dev/zero)\r\n" + kNotADeck, ""},
        BoundCase{"CheckOfTheZeroDevice", {"--check", "/dev/zero"}, kNone, 1,
                  "F6418: READ(/dev/zero)\r\n" + kNotADeck,
                  "/dev/zero:1:1: error: not a deck: line 1"},
        BoundCase{"ExplainOfTheZeroDevice", {"--explain", "/dev/zero"}, kNone, 1,
                  "F6418: READ(/dev/zero)", "(run-time error F6418)"},
        BoundCase{"ToJsonOfTheZeroDevice", {"--to-json", "/dev/zero"}, kNone, 1,
                  "F6418: READ(/dev/zero)", ""},
        // Of a line of blanks endless but for the bound, little is read.
        BoundCase{"ExplainOfBlanksOnOneLine", {"--explain", "DECK"},
                  repeated("", std::string(4096, ' '), 256 * 1024), 1,
                  "F6418: READ(/dev/fd/3)", "(run-time error F6418)", 8u << 20},
        // The run stops at line 1; the check reads no further.
        BoundCase{"CheckStopsReadingWhereTheRunStops", {"--check", "DECK"},
                  repeated("  x1\n", std::string(100, '\x85') + "\n", 1000000), 1,
                  "F6101: READ(/dev/fd/3)", "/dev/fd/3:1:1-5: error: NJOB", 8u << 20},
        // The lines after the deck's last card, shown up to a bound.
        BoundCase{"ExplainOfTextAfterTheDeck", {"--explain", "DECK"},
                  repeated(example("methods/method3.dat"), "more text\n", 1000000), 3,
                  "", "this line and 9999 or more after it are not read", 8u << 20},
        // Blank lines, each a byte, cost time but no memory.
        BoundCase{"CheckOfTheSampleAndBlankLines", {"--check", "DECK"},
                  repeated(example("sample.dat"), "\n", 2 * kHundredMillion), 0,
                  "/dev/fd/3: 4 jobs, 5 basins; no problems found", ""},
        BoundCase{"CheckOfTheSampleAndLinesOfTabs", {"--check", "DECK"},
                  repeated(example("sample.dat"), "\t \t\r\n", kHundredMillion), 0,
                  "/dev/fd/3: 4 jobs, 5 basins; no problems found", ""},
        BoundCase{"ExplainOfTheSampleAndBlankLines", {"--explain", "DECK"},
                  repeated(example("sample.dat"), "  \n", kHundredMillion), 0, "",
                  "lines 49-100000048: blank, not read: the run does not come to them"},
        BoundCase{"CheckOfBlankLinesAlone", {"--check", "DECK"}, repeated("", "\n", 2 * kHundredMillion),
                  1, "F6501: READ(/dev/fd/3)",
                  "/dev/fd/3:200000001:1: error: end of file: card S1"},
        BoundCase{"RunOfBlankLinesAlone", {"DECK", "report.txt"}, repeated("", "\n", 2 * kHundredMillion),
                  1, "(200000000 lines)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A line past the bound ends the run where the card would have been read,
// and the report keeps every record written before it: the same records as
// the deck that ends there (the job's header and its return periods).
TEST(BoundedInput, ALineTooLongKeepsTheReportWrittenBeforeIt) {
  const std::string sample = example("sample.dat");
  std::size_t at = 0;
  for (int line = 0; line < 5; ++line) at = sample.find('\n', at) + 1;
  const std::string head = sample.substr(0, at);  // J1, J2 and the three J3 cards
  const std::string dir = temp_dir();
  write_file(dir + "/cut.dat", head);
  write_file(dir + "/long.dat", head + std::string((1u << 20) + 1, '1') + "\n");
  const ProgramResult cut = run_executable_args(dir, {"cut.dat", "cut.txt"});
  const ProgramResult long_line = run_executable_args(dir, {"long.dat", "long.txt"});
  EXPECT_NE(cut.err.find("F6501"), std::string::npos) << cut.err;
  EXPECT_NE(long_line.err.find("run-time error F6418: READ(long.dat)"), std::string::npos)
      << long_line.err;
  EXPECT_NE(long_line.err.find("not a deck: line 6 is longer than 1048576 characters"),
            std::string::npos) << long_line.err;
  EXPECT_NE(long_line.status, 0);
  const std::string kept = read_file(dir + "/long.txt");
  EXPECT_FALSE(kept.empty());
  EXPECT_EQ(kept, read_file(dir + "/cut.txt"));
}

}  // namespace
}  // namespace df::test
