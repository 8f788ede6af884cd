/*
 * Runs the built program as a child with its standard input and output on pipes, so a test can act
 * while it runs. The constructor forks, send feeds cards, and screen_shows and finish both gather
 * output through take into the one growing screen_. finish then ends the input, drains the output
 * and reaps the child.
 */
#include "piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace df::test {

PipedRun::PipedRun(const std::string& dir, const std::vector<std::string>& args) : dir_(dir) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(120);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    const int err = ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    ::close(in[1]);
    ::close(out[0]);
    std::vector<char*> argv{const_cast<char*>(DF_EXE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(DF_EXE, argv.data());
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  to_ = in[1];
  from_ = out[0];
}

PipedRun::~PipedRun() {
  if (pid_ > 0) finish();
}

void PipedRun::send(const std::string& cards) {
  std::size_t sent = 0;
  while (to_ >= 0 && sent < cards.size()) {
    // A pipe may accept only part of the bytes, so sent marks where the next write starts.
    const ssize_t n = ::write(to_, cards.data() + sent, cards.size() - sent);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
}

bool PipedRun::screen_shows(const std::string& text) {
  // 600 waits of 100 ms bound a silent run to 60 seconds.
  for (int waited = 0; screen_.find(text) == std::string::npos; ++waited) {
    pollfd p{from_, POLLIN, 0};
    if (waited == 600 || ::poll(&p, 1, 100) < 0) return false;
    if (p.revents != 0 && !take()) return false;
  }
  return true;
}

ProgramResult PipedRun::finish() {
  ProgramResult r;
  // Closing comes before the drain: a program still waiting for cards would keep its output open.
  if (to_ >= 0) ::close(to_);
  to_ = -1;
  while (take()) {
  }
  ::close(from_);
  int wstatus = 0;
  ::waitpid(pid_, &wstatus, 0);
  pid_ = -1;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = screen_;
  r.err = read_file(dir_ + "/.stderr");
  r.dir = dir_;
  return r;
}

bool PipedRun::take() {
  char buf[4096];
  const ssize_t n = ::read(from_, buf, sizeof buf);
  if (n <= 0) return false;
  screen_.append(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace df::test
