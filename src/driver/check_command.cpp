#include "driver/check_command.h"

#include "check/deck_check.h"

namespace df {

int run_check(Host host, bool explain) {
  return check_deck(std::move(host), explain ? CheckMode::Explain : CheckMode::Check);
}

}  // namespace df
