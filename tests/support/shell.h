// A command through the shell, for the tests that hand an export to a tool
// (pdftotext, a browser, pandas): its exit status and what it printed on
// both its outputs.
#pragma once

#include <string>

namespace df::test {

struct Shell {
  int status;
  std::string out;
};

Shell shell(const std::string& command);

// A file of the source tree.
std::string source(const std::string& relative);

// The text as one word for the shell.
std::string shell_quoted(const std::string& text);

}  // namespace df::test
