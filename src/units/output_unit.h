// An output unit as the end of the run sees it: a Unit that can be written
// out and closed.
#pragma once

#include "errors/error.h"
#include "recio/unit.h"

namespace df {

class OutputUnit : public Unit {
 public:
  // What is still buffered goes to the file now (a failing write ends the
  // run with the WRITE report).
  virtual void write_out() {}
  // Writes out, ends a pending line and releases the file; later calls do
  // nothing, also after a close that failed.
  virtual void close() = 0;
  // The close of a run that is already ending on an error: a failure here
  // must not hide the report that is going out.
  void close_quietly() noexcept {
    try {
      close();
    } catch (const RunError&) {
    }
  }
};

}  // namespace df
