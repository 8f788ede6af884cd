// Decks of examples/ and small fixture decks for the tests of the deck model.
#pragma once

#include <string>
#include <vector>

#include "example_decks.h"

namespace df::test {

// Every deck of examples/ (the decks of the golden tests among them).
inline const char* const kExampleDecks[] = {
    "sample.dat",           "methods/method1.dat",         "methods/method2.dat",
    "methods/method3.dat",  "methods/method4.dat",         "batch/decks/area_routing.dat",
    "batch/decks/kajiyama.dat", "batch/decks/nakayasu.dat", "batch/decks/rational.dat",
    "batch/decks/one_card_short.dat"};

// A METHOD 1 job whose storm card S1 is `s1` (one or more lines).
inline std::string nakayasu_deck(const std::string& s1, const std::string& n1 =
                                     "    12.500    48.000     1.000     0.650\n") {
  return "    1\n    1\n   10    230.00\n    1    1\n" + s1 +
         "    0   12      1.00    0     2.000\n"
         "    2\n   18.00   14.00\n"
         "KAWA\n" + n1 + "    0\n";
}

}  // namespace df::test
