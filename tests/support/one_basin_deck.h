// The METHOD 3 deck of one basin that the tests of the units run from
// outside, and what the screen shows of it.  The short deck stops after the
// title card, before the basin's card.
#pragma once

#include <string>

namespace df::test {

inline const std::string kShortDeck =
    "    1\n"
    "    1\n"
    "   10    100.00\n"
    "    1    3\n"
    "NISHI BROOK\n";
inline const std::string kBasinCard = "      10.0      30.0\n";
inline const std::string kFullDeck = kShortDeck + kBasinCard;

inline const std::string kTitle = "NISHI BROOK" + std::string(69, ' ');  // the 80 title characters

// The title on the screen: new page, an empty line, the title after the 9
// blanks of its 10X (column 1 is the control character).
inline const std::string kScreenTitle = "\r\n\f\b \r\r\n\r\n" + std::string(9, ' ') + kTitle;
inline const std::string kScreenAtNormalEnd =
    kScreenTitle + "\r\nStop - Program terminated.\r\n\r\n";
inline const std::string kScreenAtError = kScreenTitle + "\r\n";

// The line after the report of a stop: where in the deck the run was.
inline std::string stop_line(const std::string& deck, const std::string& where) {
  return "- " + where + " (run designflood --check " + deck + " for the cause)\r\n";
}
// The short deck stops where the basin's card K1 should stand, at line 6.
inline std::string short_deck_stop(const std::string& deck) {
  return stop_line(deck, "in job 1, basin 1 \"NISHI BROOK\", reading card K1 at line 6");
}

}  // namespace df::test
