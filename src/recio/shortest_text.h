// Values outside the report (the CSV, the charts' data, the deck check's
// messages) are written as the shortest decimal text that reads back as the
// same single-precision value: nothing is rounded away that the run
// computed, and nothing is added that it did not.
#pragma once

#include <string>

namespace df {

// "0.1" of 0.1f, "3.838573" of the volume check, "1e+10" of 1e10f.
std::string shortest_text(float value);

}  // namespace df
