#include "units/unit_names.h"

#include "errors/error.h"

namespace df {

std::string trim_blanks(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = name.find_last_not_of(' ');
  return std::string(name.substr(first, last - first + 1));
}

std::string UnitNames::next(int unit, DeviceUnit& screen) {
  // Long names are taken whole: cutting one short could reach another file.
  if (taken_ < args_.size()) {
    std::string name = trim_blanks(args_[taken_++]);
    if (!name.empty()) return name;
  }
  screen.end_pending_line();
  return ask(unit);
}

std::string UnitNames::ask(int unit) {
  for (;;) {
    std::fputs("File name missing or blank - please enter file name\r\nUNIT ", out_);
    std::fprintf(out_, "%d? ", unit);
    std::fflush(out_);
    const std::optional<std::string> answer = read_answer();
    if (!answer)
      raise_io(fnum::kCannotOpen, Statement::Open, "UNIT " + std::to_string(unit),
               "no file name could be read for unit " + std::to_string(unit) +
                   ": the standard input has ended");
    std::string name = trim_blanks(*answer);
    if (!name.empty()) return name;
  }
}

// One line of the standard input without its line end; nothing when the
// input has ended (or failed) before a character came.
std::optional<std::string> UnitNames::read_answer() {
  std::string line;
  int c;
  while ((c = std::getc(in_)) != EOF && c != '\n') line += static_cast<char>(c);
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace df
