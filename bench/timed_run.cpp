// Runs a command several times and reports its best wall-clock time and the
// largest peak resident memory of its runs, as the kernel accounts them for
// the child (getrusage through wait4).  The benchmark uses it for the
// program, for the copy that is its floor, and for the one-basin start-up.
//
//   timed_run [--runs N] [--remove PATH] [--quiet] -- COMMAND [ARGS...]
//
// --remove deletes PATH before every run (not timed), so that each run writes
// a new file; --quiet sends the command's standard output to /dev/null.
// Output, one value a line: "best_seconds S", "best_cpu_seconds C" (user
// plus system time of the run, the least of the runs), "max_rss_kb K".
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
  int runs = 3;
  std::string remove;
  bool quiet = false;
  std::vector<char*> command;
};

[[noreturn]] void usage() {
  std::fprintf(stderr, "usage: timed_run [--runs N] [--remove PATH] [--quiet] -- COMMAND [ARGS...]\n");
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  int k = 1;
  for (; k < argc && std::strcmp(argv[k], "--") != 0; ++k) {
    if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc) o.runs = std::atoi(argv[++k]);
    else if (std::strcmp(argv[k], "--remove") == 0 && k + 1 < argc) o.remove = argv[++k];
    else if (std::strcmp(argv[k], "--quiet") == 0) o.quiet = true;
    else usage();
  }
  for (++k; k < argc; ++k) o.command.push_back(argv[k]);
  if (o.command.empty() || o.runs < 1) usage();
  o.command.push_back(nullptr);
  return o;
}

struct Sample {
  double seconds;
  double cpu_seconds;
  long max_rss_kb;
};

double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

Sample run_once(const Options& o) {
  if (!o.remove.empty()) unlink(o.remove.c_str());
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) { std::perror("timed_run: fork"); std::exit(2); }
  if (pid == 0) {
    if (o.quiet) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDOUT_FILENO);
    }
    execvp(o.command[0], o.command.data());
    std::perror("timed_run: exec");
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) { std::perror("timed_run: wait4"); std::exit(2); }
  const auto stop = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "timed_run: %s failed (status %d)\n", o.command[0], status);
    std::exit(1);
  }
  return {std::chrono::duration<double>(stop - start).count(),
          seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  Sample best = run_once(o);
  for (int k = 1; k < o.runs; ++k) {
    const Sample s = run_once(o);
    if (s.seconds < best.seconds) best.seconds = s.seconds;
    if (s.cpu_seconds < best.cpu_seconds) best.cpu_seconds = s.cpu_seconds;
    if (s.max_rss_kb > best.max_rss_kb) best.max_rss_kb = s.max_rss_kb;
  }
  std::printf("best_seconds %.6f\nbest_cpu_seconds %.6f\nmax_rss_kb %ld\n", best.seconds,
              best.cpu_seconds, best.max_rss_kb);
  return 0;
}
