// The decks and lines of the check's tests.
#pragma once

#include <string>
#include <vector>

#include "example_decks.h"

namespace df::test {

inline std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\n";
  return s;
}

}  // namespace df::test
