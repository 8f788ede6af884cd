// A run stopped from outside, by any of the seven stop signals, at ten
// moments of a large deck: the report and the CSV are prefixes of a whole
// run's, ending on a whole record; the PDF in flight is not named and its
// temporary file is gone; every chart left is one of the whole run's; the
// exit status is 128 plus the signal.
//
// The deck comes through a pipe as the console deck, so that the run can
// never end by itself before the signal: a moment is a number of the deck's
// lines sent, the signal coming either while the run waits for the next
// card or just after more cards were sent, while it computes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "export/drawing.h"
#include "program.h"

extern char** environ;

namespace df::test {
namespace {

namespace fs = std::filesystem;

// Four jobs of all four methods, 26 basins: a report of about 2 MB.
constexpr const char* kDeckSize = "0.03";
constexpr const char* kDeckSeed = "2024";
constexpr int kMoments = 10;

std::string generated_deck(const std::string& dir) {
  const std::string path = dir + "/gen.dat";
  std::vector<std::string> args = {DF_GEN_DECK, path, kDeckSize, kDeckSeed};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = ::posix_spawn(&pid, DF_GEN_DECK, &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return {};
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  return read_file(path);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

const std::vector<std::string> kArgs = {"CON",      "r.txt", "--csv",    "r.csv",
                                        "--pdf",    "r.pdf", "--charts", "ch"};

// The run in a child with the deck's pipe on its standard input.
struct StoppedRun {
  pid_t pid = -1;
  int to = -1;

  explicit StoppedRun(const std::string& dir) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0) _exit(120);
      ::dup2(fds[0], 0);
      ::close(fds[0]);
      ::close(fds[1]);
      const int out = ::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv{const_cast<char*>(DF_EXE)};
      for (const auto& a : kArgs) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(DF_EXE, argv.data());
      _exit(127);
    }
    ::close(fds[0]);
    to = fds[1];
  }

  bool send(const std::string& bytes) const {
    return ::write(to, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  // The run is blocked in a read of its standard input: the cards sent are
  // all taken, and the next is awaited.  The bound is for a stuck run only.
  bool waits_for_a_card() const {
    const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
    for (int k = 0; k < 600000; ++k) {
      if (read_file(syscall).starts_with("0 0x0 ")) return true;
      ::usleep(100);
    }
    return false;
  }

  int stop(int signal) {
    ::kill(pid, signal);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    ::close(to);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 1000 + WTERMSIG(wstatus);
  }
};

std::map<std::string, std::string> charts_in(const std::string& dir) {
  std::map<std::string, std::string> charts;
  if (!fs::is_directory(dir)) return charts;
  for (const auto& e : fs::directory_iterator(dir))
    charts[e.path().filename().string()] = read_file(e.path().string());
  return charts;
}

bool ends_on_a_whole_record(const std::string& bytes) {
  return bytes.empty() || bytes.ends_with("\r\n");
}

struct Stop {
  const char* name;
  int signal;
};

void PrintTo(const Stop& s, std::ostream* os) { *os << s.name; }

class StopSignal : public testing::TestWithParam<Stop> {};

TEST_P(StopSignal, LeavesWholeRecordsAndNoExportCutShortAtEveryMoment) {
  if (!kDrawingBuilt) GTEST_SKIP() << "this build has no PDF and chart drawing";
  if (read_file("/proc/self/syscall").empty())
    GTEST_SKIP() << "/proc/PID/syscall cannot be read here: no way to see a run wait for a card";
  const int signal = GetParam().signal;
  const std::string whole_dir = temp_dir();
  const std::string deck = generated_deck(whole_dir);
  ASSERT_FALSE(deck.empty()) << "gen_deck failed: " << DF_GEN_DECK;
  const ProgramResult whole = run_executable_args(whole_dir, kArgs, deck);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string report = read_file(whole_dir + "/r.txt");
  const std::string csv = read_file(whole_dir + "/r.csv");
  const auto charts = charts_in(whole_dir + "/ch");
  const std::vector<std::string> lines = lines_of(deck);
  ASSERT_GT(lines.size(), 100u);

  int reports_begun = 0;
  for (int moment = 0; moment < kMoments; ++moment) {
    SCOPED_TRACE("moment " + std::to_string(moment));
    const std::string dir = temp_dir();
    const std::size_t sent = lines.size() * (2 * moment + 1) / (2 * kMoments);
    std::string first, more;
    for (std::size_t k = 0; k < lines.size() - 1; ++k) (k < sent ? first : more) += lines[k];
    StoppedRun run(dir);
    ASSERT_GT(run.pid, 0);
    ASSERT_TRUE(run.send(first));
    ASSERT_TRUE(run.waits_for_a_card());
    // Odd moments: the signal comes while the run computes on more cards.
    if (moment % 2 == 1) {
      ASSERT_TRUE(run.send(more.substr(0, std::min<std::size_t>(more.size(), 4096))));
    }
    EXPECT_EQ(run.stop(signal), 128 + signal);

    const std::string r = read_file(dir + "/r.txt");
    if (r.size() > 65536) ++reports_begun;
    EXPECT_TRUE(report.starts_with(r)) << r.size();
    EXPECT_TRUE(ends_on_a_whole_record(r)) << r.size();
    const std::string c = read_file(dir + "/r.csv");
    EXPECT_TRUE(csv.starts_with(c)) << c.size();
    EXPECT_TRUE(ends_on_a_whole_record(c)) << c.size();
    EXPECT_FALSE(fs::exists(dir + "/r.pdf")) << "a PDF not finished is not named";
    for (const auto& [name, bytes] : charts_in(dir + "/ch")) {
      ASSERT_TRUE(charts.count(name)) << name << " is no chart of the run";
      EXPECT_EQ(bytes, charts.at(name)) << name;
    }
    for (const std::string& folder : std::vector<std::string>{dir, dir + "/ch"}) {
      if (!fs::is_directory(folder)) continue;
      for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(!name.starts_with(".") || name.starts_with(".std"))
            << name << " is a temporary file left behind";
      }
    }
  }
  EXPECT_GE(reports_begun, kMoments / 2) << "most moments come after the report's first buffer";
}

INSTANTIATE_TEST_SUITE_P(Runs, StopSignal,
                         testing::Values(Stop{"SIGHUP", SIGHUP}, Stop{"SIGINT", SIGINT},
                                         Stop{"SIGQUIT", SIGQUIT}, Stop{"SIGTERM", SIGTERM},
                                         Stop{"SIGALRM", SIGALRM}, Stop{"SIGUSR1", SIGUSR1},
                                         Stop{"SIGUSR2", SIGUSR2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace df::test
