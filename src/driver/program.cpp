#include <memory>

#include "driver/program.h"

namespace df {
namespace {

int run_with(Host host, RunCompanion* companion) {
  // The run's tables are large; they live on the heap, zeroed.
  auto run = std::make_unique<Run>(std::move(host));
  return run_to_end(*run, companion);
}

}  // namespace

int run_program(Host host) { return run_with(std::move(host), nullptr); }

int run_program(Host host, RunCompanion& companion) {
  return run_with(std::move(host), &companion);
}

}  // namespace df
