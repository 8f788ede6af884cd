#include <exception>
#include <memory>

#include "jobs/job_loop.h"
#include "driver/program.h"

namespace df {
namespace {

int run_to_end(Run& run, RunCompanion* companion) {
  RunError failure{"", 1};
  try {
    if (companion) companion->begin(run);
    run_jobs(run);
    // Writing out the report at the end can itself fail (a full disk); that
    // is a WRITE report like any other, and the units already closed stay so.
    run.units.end_normally();
    return 0;
  } catch (const RunError& error) {
    failure = error;
  } catch (const std::exception& error) {
    // A fault of the program itself still ends like any other error: the
    // report file is written out and the user sees why the run stopped.
    failure = internal_error(error.what());
  }
  clear_fp();
  return run.units.end_on_error(failure);
}

int run_with(Host host, RunCompanion* companion) {
  clear_fp();
  // The run's tables are large; they live on the heap, zeroed.
  auto run = std::make_unique<Run>(std::move(host));
  const int status = run_to_end(*run, companion);
  return companion ? companion->end(status) : status;
}

}  // namespace

int run_program(Host host) { return run_with(std::move(host), nullptr); }

int run_program(Host host, RunCompanion& companion) {
  return run_with(std::move(host), &companion);
}

}  // namespace df
