// Finds and loads the drawing module, designflood-draw.so.  It is looked for
// beside the program (the build tree), then where an installation puts it
// relative to the program (lib/designflood beside bin/), then at the
// installation's own path as configured at build time.  The program is found
// through /proc/self/exe; neither the current folder nor the environment
// decides what is loaded.
#pragma once

#include <string>

#include "export/drawing_api.h"

namespace df {

// The module's factories, or null with the reason in `why`.  The first
// candidate that exists is the one loaded; it stays loaded until the process
// ends.
const df_drawing_api* load_drawing(std::string& why);

}  // namespace df
