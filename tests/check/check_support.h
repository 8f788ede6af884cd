// The decks and lines of the check's tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "program.h"

namespace df::test {

// A deck of examples/, by its path there.
inline std::string example(const std::string& name) {
  return read_file(std::string(DF_SOURCE_DIR) + "/examples/" + name);
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\n";
  return s;
}

}  // namespace df::test
