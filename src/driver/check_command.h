// --check and --explain: the deck walked by the job loop with the checker's
// steps in place of the run's.
#pragma once

#include "units/units.h"

namespace df {

// host.args holds the deck's name alone.  Returns the check's exit status.
int run_check(Host host, bool explain);

}  // namespace df
