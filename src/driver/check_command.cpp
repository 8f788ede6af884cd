#include "driver/check_command.h"

#include "check/deck_check.h"
#include "driver/job_loop.h"

namespace df {

int run_check(Host host, bool explain) {
  return check_deck(std::move(host), explain ? CheckMode::Explain : CheckMode::Check,
                    [](Run& run, JobSteps& steps) { run_jobs(run, steps); });
}

}  // namespace df
