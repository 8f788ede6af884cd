/*
 * Runs command lines through popen, reading the output to its end before collecting the exit
 * status, and builds the paths and quoted words that go into them.
 */
#include "shell.h"

#include <sys/wait.h>

#include <cstdio>

namespace df::test {

Shell shell(const std::string& command) {
  Shell r{-1, ""};
  std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  const int w = ::pclose(p);
  // A command ended by a signal has no exit code and gives -1, as a failed popen does.
  r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
  return r;
}

std::string source(const std::string& relative) {
  return std::string(DF_SOURCE_DIR) + "/" + relative;
}

std::string shell_quoted(const std::string& text) {
  std::string q = "'";
  // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
  for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace df::test
