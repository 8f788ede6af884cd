// Work done beside the report when the program is started with options.
#pragma once

namespace df {

struct Run;

// Set up on the fresh run before its first card is read, and finished after
// the run has ended, normally or not, with the run's exit status (which it
// may replace by its own when its own output failed).  An error raised while
// it is set up (a refused export) ends the run like any other, before a card
// is read.
class RunCompanion {
 public:
  virtual ~RunCompanion() = default;
  virtual void begin(Run& run) = 0;
  virtual int end(int status) = 0;
};

}  // namespace df
