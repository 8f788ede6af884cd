// The program's command line: options beside the file names, --help and
// --version, and the exports that run beside the report.
#pragma once

#include "units/units.h"

namespace df {

// Parses the options in host.args, then runs the deck as run_program does,
// with the exports asked for.  Returns the exit status.
int run_command(Host host);

}  // namespace df
