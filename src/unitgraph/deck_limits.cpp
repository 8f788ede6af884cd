#include "unitgraph/deck_limits.h"

#include <cstdio>
#include <string>

#include "recio/error.h"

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
  d += " = " + std::to_string(value) + " is below the least value of " +
       std::to_string(least) + " (";
  d += what;
  d += ')';
  refuse(deck, d);
}

void refuse_negative_step(const CardSource& deck, real DT) {
  if (!(DT < 0.0f)) return;
  char value[32];
  std::snprintf(value, sizeof value, "%g", static_cast<double>(DT.v));
  refuse(deck, std::string("DT = ") + value +
                   " is below the least value of 0 (unit-hydrograph time step, hours)");
}

}  // namespace df
