// A PDF or a chart is written whole, then named.  Neither can be cut back
// to a whole record as the report and the CSV are: a PDF without its last
// part has no index and cannot be read at all, a chart without its end is
// not an SVG.  So a file of either kind whose name reaches a regular file,
// or no file yet, is written into a temporary file beside the file it
// reaches (its symbolic links followed) and renamed over it only when every
// byte is written and the file is closed.  A run that fails or is stopped
// leaves the file that was there before, or none; never a cut one.  A
// device or a pipe is written straight, as there is nothing to rename.
//
// A file that could not be written whole (a full disk, the file-size limit,
// a failed close) is removed, with the older file of its name: a reader
// must not take an older PDF for this run's.  A run stopped from outside
// leaves the older file as it was, and no temporary file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "export/drawing_api.h"
#include "units/posix_file.h"
#include "units/signals.h"

namespace df {

class WholeFile final : public ByteOutput {
 public:
  WholeFile() = default;
  // A file not finished is given up: its temporary file removed.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Opens the temporary file for `name` (or `name` itself, a device or a
  // pipe); 0, or the errno of what stands in the way.
  int open(const std::string& name);
  bool write(const char* bytes, std::size_t size) override;
  // Closes the file and names it; 0, or the errno of the first write, the
  // close or the rename that failed (the file is then removed).
  int finish();
  // Gives the file up: the temporary file is removed, a device left as it
  // is.  Nothing happens once the file is finished.
  void give_up();

  // What a file that failed leaves behind, for the line that reports it:
  // "it is removed", or, for a device, that what was sent is cut short.
  std::string left_behind() const;

 private:
  std::string name_;   // as given
  std::string final_;  // the path it is named with at the end; empty: written straight
  std::string temp_;
  int remove_error_ = 0;  // why the file could not be removed
  Fd fd_;
  int error_ = 0;
  std::unique_ptr<RemovedOnStop> removed_on_stop_;
};

}  // namespace df
