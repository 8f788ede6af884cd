/*
 * Hands the program's job loop to the session overloads that take it as a callable, which tells
 * the overloads apart.
 */
#include "driver/deck_call.h"

#include "driver/job_loop.h"

namespace df {

RunResult run_deck(const RunRequest& request) {
  return run_deck(request, [](Run& run) { run_jobs(run); });
}

CheckResult check_deck_text(const std::string& cards, const std::string& deck_name) {
  return check_deck_text(cards, deck_name, [](Run& run, JobSteps& steps) { run_jobs(run, steps); });
}

}  // namespace df
