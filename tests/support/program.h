// Test helpers that run the whole program on a deck: the built executable in
// a child process, or run_program in this process.  The deck is written to a
// fresh temporary folder, the report read back from there.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace df::test {

struct ProgramResult {
  int status = -1;
  std::string report;  // bytes of the report file ("" when none was made)
  std::string out;     // standard output (the screen)
  std::string err;     // standard error
  std::string dir;     // the temporary folder of the run
};

// A fresh temporary folder, removed when the test process ends.
std::string temp_dir();

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// Runs `designflood <dir>/deck.dat <dir>/report.txt` with `stdin_text` on its
// standard input.
ProgramResult run_executable(const std::string& deck, const std::string& stdin_text = "");

// Runs the executable with explicit arguments (relative names are taken in
// `dir`, which becomes the working directory); `deck` is written to
// <dir>/deck.dat first unless empty.
ProgramResult run_executable_args(const std::string& dir, const std::vector<std::string>& args,
                                  const std::string& stdin_text = "");

// The same, with `prepare` called in the child just before the program
// starts (a file-size limit, standard error onto standard output).
ProgramResult run_executable_args(const std::string& dir, const std::vector<std::string>& args,
                                  const std::string& stdin_text,
                                  const std::function<void()>& prepare);

// run_executable_args with the program's files held to `limit` bytes (as
// under `ulimit -f`); its standard error comes through a pipe, since a file
// would be held to the limit as well.
ProgramResult run_executable_limited(const std::string& dir, const std::vector<std::string>& args,
                                     unsigned long limit);

// The same run as run_executable, in this process through run_program.
ProgramResult run_in_process(const std::string& deck, const std::string& stdin_text = "");

// run_program in this process with explicit arguments (relative names are
// taken in the test's own working folder, so give full paths).  `report` of
// the result is left empty: the caller knows where the report went.
ProgramResult run_in_process_args(const std::vector<std::string>& args,
                                  const std::string& stdin_text = "");

// The report split into records at CR LF (the final CR LF ends the last one).
std::vector<std::string> records(const std::string& report);

}  // namespace df::test
