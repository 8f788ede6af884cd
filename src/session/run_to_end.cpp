#include "session/run_to_end.h"

#include <exception>

#include "jobs/job_loop.h"

namespace df {
namespace {

int run_and_close(Run& run, RunCompanion* companion, RunError& failure) {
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

}  // namespace

int run_to_end(Run& run, RunCompanion* companion, RunError* failure) {
  // The flags belong to the thread: a run starts from clear ones whatever
  // ran on this thread before it.
  clear_fp();
  RunError error{"", 0};
  const int status = run_and_close(run, companion, error);
  clear_fp();
  if (failure) *failure = error;
  return companion ? companion->end(status) : status;
}

}  // namespace df
