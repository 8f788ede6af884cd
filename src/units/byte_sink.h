// Where a character device's bytes go on this host: one of the standard
// streams, an opened device file, or nowhere (the null device).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "units/posix_file.h"

namespace df {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void send(std::string_view bytes) = 0;
  // The last bytes are handed to the host (a stream is flushed).
  virtual void finish() {}
};

// A standard stream the program does not own.  With a name, a failing write
// ends the run with the WRITE report for that name; without one (the
// screen) failures are not reported.
std::unique_ptr<ByteSink> stream_sink(std::FILE* stream, std::string name = {});

// The screen on a standard stream: every record is handed to the host as it
// is sent (a title shows while its basin runs, and before an error report
// where the two streams meet); failures are not reported.
std::unique_ptr<ByteSink> screen_sink(std::FILE* stream);

// An opened device file, closed by finish(); a failing write is a WRITE report.
std::unique_ptr<ByteSink> device_file_sink(Fd fd, std::string name);

// The null device: everything is discarded.
std::unique_ptr<ByteSink> null_sink();

}  // namespace df
