// What the program promises for a run that cannot end well: a report that
// cannot be written, a run stopped by a signal.  The report file always
// ends at a record boundary and holds a prefix of the full report; the
// standard error holds the numbered report; the exit status says why.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "jobs/job_loop.h"
#include "program.h"
#include "records.h"
#include "units/deck_file.h"
#include "errors/error.h"
#include "storm_cards.h"

namespace df::test {
namespace {

// A METHOD 3 job of `basins` basins: about 570 bytes of report per basin.
std::string job_header(int basins) {
  return "    1\n    2\n   10    100.00\n   50    200.00\n" + std::to_string(basins + 100000).substr(1) +
         "    3\n";
}
std::string basin(int k) {
  return "BROOK " + std::to_string(k) + "\n      10.0      30.0\n";
}
std::string kajiyama_deck(int basins) {
  std::string deck = job_header(basins);
  for (int k = 1; k <= basins; ++k) deck += basin(k);
  return deck;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool starts_with(const std::string& s, const std::string& head) {
  return s.compare(0, head.size(), head) == 0;
}

struct Child {
  int status = -1;  // exit status, or 128 + signal
  std::string err;
};

// Runs the program with `args` in `dir`; `prepare` runs in the child just
// before the program starts (limits, descriptors).
template <class Prepare>
pid_t start(const std::string& dir, const std::vector<std::string>& args, Prepare prepare) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(120);
    const int err = ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(err, 2);
    ::dup2(out, 1);
    prepare();
    std::vector<char*> argv{const_cast<char*>(DF_EXE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(DF_EXE, argv.data());
    _exit(127);
  }
  return pid;
}

Child finish(const std::string& dir, pid_t pid) {
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  Child c;
  c.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  c.err = read_file(dir + "/.stderr");
  return c;
}

std::string full_report(const std::string& deck) {
  const ProgramResult r = run_executable(deck);
  EXPECT_EQ(r.status, 0);
  return r.report;
}

// ---- the deck cut into cards ----

// The cards of `text` as a deck reads them, up to its end-of-file report.
template <class Deck>
std::vector<std::string> cards_of(Deck& deck) {
  std::vector<std::string> cards;
  try {
    for (;;) cards.emplace_back(deck.next_card());
  } catch (const RunError&) {
  }
  return cards;
}

std::vector<std::string> file_cards(const std::string& text, std::size_t chunk) {
  const std::string path = temp_dir() + "/deck.dat";
  write_file(path, text);
  DeckFile deck(
      [&] { return DeckInput{path, Fd(::open(path.c_str(), O_RDONLY)), nullptr, {}, false}; },
      chunk);
  return cards_of(deck);
}

// The deck in memory of the routine tests cuts a deck into the same cards
// as the deck file, whatever the chunks the file is read in.  Found by the
// card-reader fuzzer: a last line ending in a CR without its LF kept the CR
// in the file and lost it in memory.
TEST(DeckCards, MemoryAndFileCutTheSameCards) {
  for (const std::string& text :
       {std::string("    3\r"), std::string("a\r\nb\r"), std::string("\r\r\n\r"),
        std::string("a\n\nb"), std::string("\r\n"), std::string("")}) {
    TextDeck memory{text};
    const std::vector<std::string> expected = cards_of(memory);
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, DeckFile::kChunk})
      EXPECT_EQ(file_cards(text, chunk), expected) << "chunk " << chunk;
  }
  TextDeck final_cr{std::string("    3\r")};
  EXPECT_EQ(final_cr.next_card(), "    3\r");  // a CR belongs to the line end only before LF
}

// ---- a report that cannot be written ----

// A report that grows beyond the file-size limit of the process fails its
// write like a full disk: the WRITE report, not a silent kill by SIGXFSZ.
// The report is written in blocks behind the run, so the run may reach an
// error of its own (here the end of a deck that lacks its last basin)
// before a block would be written; the record that passed the limit came
// first, so its write is the one reported, as a file written record by
// record would report it, wherever the limit falls in a block.
TEST(FailingWrite, AReportBeyondTheFileSizeLimitIsAWriteReport) {
  constexpr int kBasins = 400;
  const std::string whole = full_report(kajiyama_deck(kBasins));
  ASSERT_GT(whole.size(), 200000u);
  std::string lacking_a_basin = job_header(kBasins + 1);
  for (int k = 1; k <= kBasins; ++k) lacking_a_basin += basin(k);
  for (const rlim_t limit : {rlim_t{4097}, rlim_t{100000}, rlim_t{200000}}) {
    for (const std::string& deck : {kajiyama_deck(kBasins), lacking_a_basin}) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      const std::string dir = temp_dir();
      write_file(dir + "/deck.dat", deck);
      const Child c = finish(dir, start(dir, {"deck.dat", "report.txt"}, [&] {
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
      }));
      EXPECT_EQ(c.status, 1);
      EXPECT_EQ(c.err,
                "\r\nrun-time error F6420: WRITE(report.txt)\r\n- the report could not be written: "
                "File too large\r\n");
      const std::string report = read_file(dir + "/report.txt");
      EXPECT_GT(report.size(), 0u);
      EXPECT_LE(report.size(), limit);
      EXPECT_TRUE(starts_with(whole, report));
    }
  }
}

// The bytes of `whole` up to its last line end within the first `limit`:
// what a file of whole records (or rows) keeps of it when it may not grow
// beyond `limit` bytes.
std::string whole_lines_within(const std::string& whole, std::size_t limit) {
  const std::size_t end = limit == 0 ? std::string::npos : whole.rfind('\n', limit - 1);
  return end == std::string::npos ? "" : whole.substr(0, end + 1);
}

const std::string kTooLarge =
    "\r\nrun-time error F6420: WRITE(report.txt)\r\n- the report could not be written: "
    "File too large\r\n";

// Wherever the limit cuts a record (in the first buffer, at a buffer's end
// or beyond it), the report keeps every complete record that reached the
// file and nothing of the one cut: it ends on a record boundary, a prefix
// of the full report.
TEST(FailingWrite, AtAnyFileSizeLimitTheReportKeepsItsCompleteRecords) {
  const std::string deck = kajiyama_deck(400);
  const std::string whole = full_report(deck);
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  for (const rlim_t limit : {1, 2, 3, 100, 4097, 65535, 65536, 65537, 131075, 200001}) {
    ASSERT_LT(limit, whole.size());
    const ProgramResult r = run_executable_limited(dir, {"deck.dat", "report.txt"}, limit);
    EXPECT_EQ(r.status, 1) << "limit " << limit;
    EXPECT_EQ(r.err, kTooLarge) << "limit " << limit;
    const std::string report = read_file(dir + "/report.txt");
    EXPECT_EQ(report, whole_lines_within(whole, limit)) << "limit " << limit;
    EXPECT_TRUE(report.empty() || ends_with(report, "\r\n")) << "limit " << limit;
  }
}

// The CSV of the same deck is larger than the report: beyond the limit it
// keeps its whole rows, and the run ends with its own status 2 when the
// report itself was written whole, or with the report's WRITE report.
TEST(FailingWrite, BeyondTheFileSizeLimitTheCsvKeepsItsWholeRows) {
  const std::string deck = kajiyama_deck(400);
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  const std::vector<std::string> args = {"--csv", "r.csv", "deck.dat", "report.txt"};
  ASSERT_EQ(run_executable_args(dir, args).status, 0);
  const std::string report = read_file(dir + "/report.txt");
  const std::string csv = read_file(dir + "/r.csv");
  const std::string csv_failed = "designflood: cannot write the CSV file r.csv: File too large\n";
  for (const rlim_t limit : std::vector<rlim_t>{50, 70000, report.size() + 1000, csv.size() - 1}) {
    ASSERT_LT(limit, csv.size());
    const ProgramResult r = run_executable_limited(dir, args, limit);
    const bool report_whole = limit >= report.size();
    EXPECT_EQ(r.status, report_whole ? 2 : 1) << "limit " << limit;
    EXPECT_EQ(r.err, (report_whole ? "" : kTooLarge) + csv_failed) << "limit " << limit;
    EXPECT_EQ(read_file(dir + "/r.csv"), whole_lines_within(csv, limit)) << "limit " << limit;
    EXPECT_EQ(read_file(dir + "/report.txt"), whole_lines_within(report, limit))
        << "limit " << limit;
  }
}

// A small file system of the run's own (a tmpfs in a mount namespace of its
// own, which needs privileges), filled by the report.
TEST(FailingWrite, AFullFileSystemLeavesTheReportOnARecordBoundary) {
  const std::string deck = kajiyama_deck(400);
  const std::string whole = full_report(deck);
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  ASSERT_EQ(::mkdir((dir + "/full").c_str(), 0755), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", (dir + "/full").c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(77);
    const Child c = finish(dir, start(dir, {"deck.dat", "full/report.txt"}, [] {}));
    // The file system goes with this process: the report is kept outside it.
    write_file(dir + "/report.copy", read_file(dir + "/full/report.txt"));
    _exit(c.status);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  if (status == 77)
    GTEST_SKIP() << "no file system of its own can be mounted here (needs privileges)";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_file(dir + "/.stderr"),
            "\r\nrun-time error F6420: WRITE(full/report.txt)\r\n- the report could not be "
            "written: No space left on device\r\n");
  const std::string report = read_file(dir + "/report.copy");
  EXPECT_GT(report.size(), 0u);
  EXPECT_LE(report.size(), 64u * 1024u);
  EXPECT_TRUE(ends_with(report, "\r\n"));
  EXPECT_TRUE(starts_with(whole, report));
}

// The report on the console whose reader has gone away (a pipe closed
// early): the WRITE report for CON instead of a silent kill by SIGPIPE.
TEST(FailingWrite, AReportOnAClosedPipeIsAWriteReport) {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", kajiyama_deck(3));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  const Child c = finish(dir, start(dir, {"deck.dat", "CON"}, [&] { ::dup2(fds[1], 1); }));
  ::close(fds[1]);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.err,
            "\r\nrun-time error F6420: WRITE(CON)\r\n- the report could not be written: "
            "Broken pipe\r\n");
}

// A deck or a report that cannot be connected or read: the OPEN or READ
// report with the name, status 1, and no report file made.
struct Unreachable {
  const char* name;
  std::string deck;
  std::string report;
  std::string err;
};

void PrintTo(const Unreachable& u, std::ostream* os) { *os << u.name; }

class UnreachableFile : public ::testing::TestWithParam<Unreachable> {};

TEST_P(UnreachableFile, EndsWithItsReportAndMakesNoReport) {
  const Unreachable& u = GetParam();
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", kajiyama_deck(1));
  ::mkdir((dir + "/folder").c_str(), 0755);
  const Child c = finish(dir, start(dir, {u.deck, u.report}, [] {}));
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.err, u.err);
  EXPECT_EQ(read_file(dir + "/report.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreachableFile,
    ::testing::Values(
        Unreachable{"DeckIsAFolder", "folder", "report.txt",
                    "\r\nrun-time error F6417: OPEN(folder)\r\n- the deck is a folder, not a file\r\n"},
        // Reading one's own memory at offset 0 fails with EIO.
        Unreachable{"DeckReadFails", "/proc/self/mem", "report.txt",
                    "\r\nrun-time error F6417: READ(/proc/self/mem)\r\n- the deck could not be "
                    "read: Input/output error\r\n"},
        Unreachable{"ReportInAMissingFolder", "deck.dat", "missing/report.txt",
                    "\r\nrun-time error F6417: OPEN(missing/report.txt)\r\n- the report cannot be "
                    "opened or created: No such file or directory\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a large report ----

// Jobs of METHOD 1 and 2 basins with the unit hydrograph, the convolution
// tables and the plots printed: every kind of report line (group counts,
// runs of plot cells, finished records), several MB of them.
const std::string kRainCards = "    2    150.00\n   50    300.00\n";
const std::string& kStormCards = kTwelveStepStorm;

std::string count_and_method(int basins, int method) {
  const std::string n = std::to_string(basins);
  return std::string(5 - n.size(), ' ') + n + "    " + std::to_string(method) + "\n";
}

std::string unit_hydrograph_deck(int basins) {
  std::string deck = "    2\n    2\n" + kRainCards + count_and_method(basins, 1) + kStormCards;
  for (int k = 1; k <= basins; ++k)
    deck += "KAWA RIVER " + std::to_string(k) + "\n    12.000    45.000     1.000     0.500\n    1\n";
  deck += kRainCards + count_and_method(basins, 2) + kStormCards;
  for (int k = 1; k <= basins; ++k)
    deck += "HIGASHI CREEK " + std::to_string(k) +
            "\n    3      1.00      9.00      0.50      0.00      0.50\n"
            "       5.0       3.0      30.0\n"
            "       8.0       3.0      45.0\n"
            "      10.0       3.0      90.0\n"
            "    1\n";
  return deck;
}

// The report of the deck with every record made at once, as the writer
// builds them, each followed by CR LF as the disk file has it.
std::string report_made_at_once(const std::string& deck) {
  MemoryRun m(deck);
  run_jobs(*m.run);
  std::string bytes;
  for (const std::string& r : m.report.records) bytes += r + "\r\n";
  return bytes;
}

// A report of many buffers from the executable: the same bytes as the
// records made in this process.
TEST(LargeReport, IsTheReportMadeAtOnce) {
  const std::string deck = unit_hydrograph_deck(60);
  const std::string expected = report_made_at_once(deck);
  ASSERT_GT(expected.size(), 5u * 1024u * 1024u);
  const ProgramResult r = run_executable(deck);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.report == expected) << "the report differs: " << r.report.size() << " bytes, "
                                    << expected.size() << " expected";
}

// ---- a run stopped by a signal ----

class StoppedRun : public ::testing::TestWithParam<int> {};

// The number of threads of a running process, from /proc.
int threads_of(pid_t pid) {
  const std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
  const std::size_t at = status.find("\nThreads:");
  return at == std::string::npos ? -1 : std::atoi(status.c_str() + at + 9);
}

// The program has taken every byte from the pipe and sleeps in its next read.
void wait_until_waiting_for_cards(pid_t pid, int pipe) {
  const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  for (int k = 0; k < 1000; ++k) {
    int unread = -1;
    const std::string st = read_file(stat);
    const std::size_t paren = st.rfind(')');
    const bool sleeping = paren != std::string::npos && st.compare(paren, 3, ") S") == 0;
    if (::ioctl(pipe, FIONREAD, &unread) == 0 && unread == 0 && sleeping) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The deck comes through a pipe: the program has read and reported the
// first basins and waits for the rest when the signal arrives.  The report
// then holds exactly the records of those basins, complete: what a deck of
// just those basins gives.
TEST_P(StoppedRun, KeepsEveryCompleteRecordInTheReport) {
  const int signal = GetParam();
  constexpr int kBasins = 200;
  const std::string whole = full_report(kajiyama_deck(kBasins + 1));
  const std::string done = full_report(kajiyama_deck(kBasins));
  ASSERT_GT(done.size(), 64u * 1024u) << "the records must fill more than one buffer";

  const std::string dir = temp_dir();
  const std::string fifo = dir + "/deck.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const pid_t pid = start(dir, {"deck.dat", "report.txt"}, [] {});
  const int deck = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(deck, 0);
  std::string text = job_header(kBasins + 1);
  for (int k = 1; k <= kBasins; ++k) text += basin(k);
  ASSERT_EQ(::write(deck, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  wait_until_waiting_for_cards(pid, deck);
  ::kill(pid, signal);
  const Child c = finish(dir, pid);
  ::close(deck);

  EXPECT_EQ(c.status, 128 + signal);
  EXPECT_EQ(c.err, "");
  const std::string report = read_file(dir + "/report.txt");
  EXPECT_TRUE(ends_with(report, "\r\n"));
  EXPECT_TRUE(starts_with(whole, report));
  EXPECT_EQ(report.size(), done.size());  // every record of the basins read so far
}

// The report goes into a pipe that this test stops reading partway: the
// program blocks in the write of a full buffer, well before its end.  The
// signal then lands while the buffer is being written; the test reads on,
// and the program writes what it has, up to the last complete record, and
// ends.
TEST_P(StoppedRun, WhileALargeReportIsBeingWrittenEndsAtARecordBoundary) {
  const int signal = GetParam();
  const std::size_t read_before = 1024u * 1024u;
  const std::string deck = unit_hydrograph_deck(60);
  const std::string whole = full_report(deck);
  // The rest is more than the buffer and the pipe hold.
  ASSERT_GT(whole.size(), read_before + 4u * 1024u * 1024u);

  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  ASSERT_EQ(::mkfifo((dir + "/report.txt").c_str(), 0644), 0);
  const pid_t pid = start(dir, {"deck.dat", "report.txt"}, [] {});
  const int report_pipe = ::open((dir + "/report.txt").c_str(), O_RDONLY);
  ASSERT_GE(report_pipe, 0);
  std::string report;
  char buf[65536];
  auto read_more = [&] {
    const ssize_t n = ::read(report_pipe, buf, sizeof buf);
    if (n > 0) report.append(buf, static_cast<std::size_t>(n));
    return n > 0;
  };
  while (report.size() < read_before && read_more()) {
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Well into a large report, the run is still its one thread.
  EXPECT_EQ(threads_of(pid), 1);
  ::kill(pid, signal);
  while (read_more()) {
  }
  ::close(report_pipe);
  const Child c = finish(dir, pid);

  EXPECT_EQ(c.status, 128 + signal);
  EXPECT_EQ(c.err, "");
  EXPECT_GE(report.size(), read_before);
  EXPECT_LT(report.size(), whole.size()) << "the signal came after the end of the run";
  EXPECT_TRUE(ends_with(report, "\r\n"));
  EXPECT_TRUE(starts_with(whole, report));
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedRun, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace
}  // namespace df::test
