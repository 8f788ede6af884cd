// The decks of examples/ as the tests read them, and a text's lines.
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

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace df::test
