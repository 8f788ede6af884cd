/*
 * Passes a time step of zero or more and reports a negative one with its value, DT's shortest
 * exact decimal text.
 */
#include "unitgraph/deck_limits.h"

#include <charconv>
#include <string>

namespace df {

void refuse_negative_step(const CardSource& deck, real DT) {
  if (!(DT < 0.0f)) return;
  char value[32];
  char* end = std::to_chars(value, value + sizeof value, DT.v).ptr;
  raise_deck_limit(deck, "DT", "DT = " + std::string(value, end) +
                             " is below the limit of 0 (unit-hydrograph time step, hours)");
}

}  // namespace df
