// The line after the report of a stop that tells the user where in the deck
// the run was: the job, the basin and its title, what was being read or
// computed, and the card and its line.
#pragma once

#include <string>

#include "errors/error.h"

namespace df {

// "- in job 1, basin 2 "KAWA RIVER", computing the Nakayasu unit hydrograph
// from card N1 at line 14 (run designflood --check deck.dat for the cause)"
// and CR LF, as the report's own lines end; empty for a stop whose cause is
// not in the deck (a file that cannot be written, a fault of the program, a
// refusal of the command line).
std::string where_line(const RunError& error);

}  // namespace df
