#include <memory>

#include "driver/program.h"

namespace df {
namespace {

int run_with(Host host, RunCompanion* companion) {
  // The run is built on the heap; its large tables are in zeroed pages of
  // their own (RunTables), touched only where the deck reaches.
  auto run = std::make_unique<Run>(std::move(host));
  return run_to_end(*run, companion);
}

}  // namespace

int run_program(Host host) { return run_with(std::move(host), nullptr); }

int run_program(Host host, RunCompanion& companion) {
  return run_with(std::move(host), &companion);
}

}  // namespace df
