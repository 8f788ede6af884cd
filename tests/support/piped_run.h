// The built program with its standard input and output on pipes, so that a
// test can feed the deck a card at a time and watch the screen meanwhile.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "program.h"

namespace df::test {

class PipedRun {
 public:
  // Starts the program in `dir` with `args`; its standard error goes to
  // <dir>/.stderr.
  PipedRun(const std::string& dir, const std::vector<std::string>& args);
  PipedRun(const PipedRun&) = delete;
  PipedRun& operator=(const PipedRun&) = delete;
  ~PipedRun();

  void send(const std::string& cards);

  // Whether the screen comes to hold `text` while the program waits for its
  // next card.  The minute allowed is a bound for a stuck run, not a
  // measure.
  bool screen_shows(const std::string& text);

  // Ends the deck; the exit status, the whole screen and the standard error.
  ProgramResult finish();

 private:
  bool take();

  std::string dir_;
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string screen_;
};

}  // namespace df::test
