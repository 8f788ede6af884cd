// designflood: design-flood estimation of small river basins.
#include <cstdio>

#include "driver/command.h"
#include "units/signals.h"
#include "units/standard_descriptors.h"

// Both setup calls come before any argument is looked at; argv[0] is left out, so host.args holds
// only what follows it.
int main(int argc, char** argv) {
  df::open_closed_standard_descriptors();
  df::install_signal_handlers();
  df::Host host;
  for (int k = 1; k < argc; ++k) host.args.emplace_back(argv[k]);
  return df::run_command(std::move(host));
}
