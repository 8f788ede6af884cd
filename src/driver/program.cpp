#include <memory>

#include "driver/job_loop.h"
#include "driver/run.h"

namespace df {

int run_program(Host host) {
  clear_fp();
  // The run's tables are large; they live on the heap, zeroed.
  auto run = std::make_unique<Run>(std::move(host));
  try {
    run_jobs(*run);
    run->units.end_normally();
    return 0;
  } catch (const RunError& error) {
    clear_fp();
    run->units.end_on_error(error);
    return error.status;
  }
}

}  // namespace df
