#include "unitgraph/deck_limits.h"

#include <charconv>
#include <string>

#include "errors/error.h"

namespace df {
namespace {

[[noreturn]] void refuse(const CardSource& deck, std::string description) {
  description += ", deck line " + std::to_string(deck.line_number());
  raise_io(fnum::kLimit, Statement::Read, deck.name(), description);
}

}  // namespace

void refuse_count_below(const CardSource& deck, std::string_view quantity,
                        std::int32_t value, std::int32_t least,
                        std::string_view what) {
  std::string d(quantity);
  d += " = " + std::to_string(value) + " is below the limit of " +
       std::to_string(least) + " (";
  d += what;
  d += ')';
  refuse(deck, d);
}

void refuse_negative_step(const CardSource& deck, real DT) {
  if (!(DT < 0.0f)) return;
  char value[32];
  char* end = std::to_chars(value, value + sizeof value, DT.v).ptr;
  refuse(deck, "DT = " + std::string(value, end) +
                   " is below the limit of 0 (unit-hydrograph time step, hours)");
}

}  // namespace df
