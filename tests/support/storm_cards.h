// The storm cards of the end-to-end decks: no SCS loss, a 12-step storm of
// 1-hour steps with its intensity ratios, falling from 20 to 4.3.
#pragma once

#include <string>

namespace df::test {

inline const std::string kTwelveStepStorm =
    "0 0\n"
    "    0   12      1.00    1     1.000\n"
    "   12\n"
    "   20.00   15.00   12.00   10.00    8.50\n"
    "    7.50    6.70    6.00    5.50    5.00\n"
    "    4.60    4.30\n";

}  // namespace df::test
