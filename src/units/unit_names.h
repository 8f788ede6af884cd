// The file names of the units: the command-line arguments in the order in
// which the units are first used, and when none is left, a prompt on the
// screen answered on the standard input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "units/device_unit.h"

namespace df {

class UnitNames {
 public:
  UnitNames(std::vector<std::string> args, std::FILE* in, std::FILE* out)
      : args_(std::move(args)), in_(in), out_(out) {}

  // The name for `unit` (1 or 2) without its leading and trailing blanks.
  // A blank name is asked for again; a standard input that has ended ends
  // the run with an OPEN report, since no name can ever come.
  std::string next(int unit, DeviceUnit& screen);

 private:
  std::string ask(int unit);
  std::optional<std::string> read_answer();

  std::vector<std::string> args_;
  std::size_t taken_ = 0;
  std::FILE* in_;
  std::FILE* out_;
};

// The name with leading and trailing blanks removed.
std::string trim_blanks(std::string_view name);

}  // namespace df
