// The check of a deck as the workbench's page reads it: one watched run
// gives every line's card and fields (the explanation), the diagnostics and
// the field map together, written at once as one JSON text, so that a deck
// of hundreds of basins is checked as the user types.
//
// The text is plain data, the fields in columns rather than an object each:
//
//   {"deck": NAME, "status": 0|3|1, "err": TEXT,
//    "lines": [[LINE, CARD, WHAT, FREE, FIRST FIELD, FIELD COUNT], ...],
//    "names": [[NAME, UNIT, MEANING, KIND, DECIMALS, QUANTITY], ...],
//    "fields": {"name": [INDEX INTO NAMES, ...], "first": [...], "width": [...],
//               "text": [...], "value": [...]},
//    "diagnostics": [{"line", "column", "last_column", "severity", "message",
//                     "text"}, ...]}
//
// Only lines that a card took are listed.  A field's value is the text the
// deck model writes of it (value_text: 60, 0.6), null where it did not read;
// the words of a text read as several fields (the title's 20A4) are one
// field.  The deck's bytes stand in the strings as the characters U+0000 to
// U+00FF, the way the page holds the deck; a byte quoted in a message, as \xNN.
#pragma once

#include <string>

namespace df {

std::string deck_analysis_json(const std::string& cards, const std::string& deck_name);

}  // namespace df
