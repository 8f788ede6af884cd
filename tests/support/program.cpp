/*
 * Runs the program on a deck and gathers its exit status, output and report into a ProgramResult.
 * The child-process helpers lead to the run_executable_args that takes prepare, which forks with
 * files in the run's folder as the standard streams; the in-process ones call run_program on
 * temporary streams instead. Both read the captured output back through slurp. The folders of
 * temp_dir share one root, made on first use and removed at normal exit.
 */
#include "program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "driver/program.h"

namespace df::test {
namespace {

struct TempRoot {
  std::string path;
  TempRoot() {
    char tmpl[] = "/tmp/dftest.XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    path = tmpl;
  }
  ~TempRoot() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec, so the destructor does not
    // throw for it.
    std::filesystem::remove_all(path, ec);
  }
};

TempRoot& root() {
  static TempRoot r;
  return r;
}

// Rewinds first, because a child writing through a duplicate of fd shares its file offset and
// leaves it at the end of the output.
std::string slurp(int fd) {
  std::string s;
  char buf[65536];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

int temp_fd(const std::string& dir, const char* name) {
  const std::string p = dir + "/" + name;
  return ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
}

}  // namespace

std::string temp_dir() {
  static int counter = 0;
  // The counter keeps the folders of one process apart: run1, run2 and so on under the same root.
  const std::string p = root().path + "/run" + std::to_string(++counter);
  std::filesystem::create_directories(p);
  return p;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "";
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

ProgramResult run_executable_args(const std::string& dir, const std::vector<std::string>& args,
                                  const std::string& stdin_text) {
  return run_executable_args(dir, args, stdin_text, [] {});
}

ProgramResult run_executable_args(const std::string& dir, const std::vector<std::string>& args,
                                  const std::string& stdin_text,
                                  const std::function<void()>& prepare) {
  write_file(dir + "/.stdin", stdin_text);
  const int in = ::open((dir + "/.stdin").c_str(), O_RDONLY);
  // With files rather than pipes, the child can write any amount while the parent only waits for
  // it.
  const int out = temp_fd(dir, ".stdout");
  const int err = temp_fd(dir, ".stderr");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // Runs after the redirections, so prepare can replace a stream, and before execv, which keeps
    // the descriptors and resource limits it sets.
    prepare();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(DF_EXE));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(DF_EXE, argv.data());
    // _exit skips static destructors; with exit, a child whose execv failed would run TempRoot's
    // and delete the parent's folders.
    _exit(127);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  ProgramResult r;
  // A death by signal becomes 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = slurp(out);
  r.err = slurp(err);
  r.dir = dir;
  ::close(in);
  ::close(out);
  ::close(err);
  return r;
}

ProgramResult run_executable_limited(const std::string& dir, const std::vector<std::string>& args,
                                     unsigned long limit) {
  int err[2];
  if (::pipe(err) != 0) return {};
  // The limit is set in the child alone, so the test process can still write files of any size.
  ProgramResult r = run_executable_args(dir, args, "", [&] {
    ::dup2(err[1], 2);
    const rlimit rl{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &rl);
  });
  ::close(err[1]);
  // Drops what was read from .stderr, since the program's standard error went to the pipe. The
  // parent's write end is closed by now; left open, the read loop would never meet the end.
  r.err.clear();
  char buf[4096];
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;)
    r.err.append(buf, static_cast<std::size_t>(n));
  ::close(err[0]);
  return r;
}

ProgramResult run_executable(const std::string& deck, const std::string& stdin_text) {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  ProgramResult r = run_executable_args(dir, {dir + "/deck.dat", dir + "/report.txt"}, stdin_text);
  r.report = read_file(dir + "/report.txt");
  return r;
}

ProgramResult run_in_process_args(const std::vector<std::string>& args,
                                  const std::string& stdin_text) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fwrite(stdin_text.data(), 1, stdin_text.size(), in);
  // Moves back to the start, so that the program reads the text just written.
  std::rewind(in);
  Host host;
  host.args = args;
  host.in = in;
  host.out = out;
  host.err = err;
  ProgramResult r;
  r.status = run_program(std::move(host));
  // slurp reads the descriptor beneath the stream, so bytes still in the stdio buffers must be
  // flushed first.
  std::fflush(out);
  std::fflush(err);
  r.out = slurp(fileno(out));
  r.err = slurp(fileno(err));
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return r;
}

ProgramResult run_in_process(const std::string& deck, const std::string& stdin_text) {
  const std::string dir = temp_dir();
  write_file(dir + "/deck.dat", deck);
  ProgramResult r = run_in_process_args({dir + "/deck.dat", dir + "/report.txt"}, stdin_text);
  r.report = read_file(dir + "/report.txt");
  r.dir = dir;
  return r;
}

std::vector<std::string> records(const std::string& report) {
  std::vector<std::string> v;
  std::size_t pos = 0;
  // "A\r\n\r\nB\r\n" gives "A", "" and "B": an empty record in the middle is kept, the final CR LF
  // adds none, and a tail without CR LF becomes the last record.
  while (pos < report.size()) {
    const std::size_t e = report.find("\r\n", pos);
    if (e == std::string::npos) {
      v.push_back(report.substr(pos));
      break;
    }
    v.push_back(report.substr(pos, e - pos));
    pos = e + 2;
  }
  return v;
}

}  // namespace df::test
