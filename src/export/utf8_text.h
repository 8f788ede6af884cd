// The deck's text (a title of card J5) for the exports, which are UTF-8:
// a deck typed on a machine of today holds UTF-8 already, an older one
// Latin-1.  The report keeps the deck's own bytes; only the CSV and the
// charts take the text converted.
#pragma once

#include <string>
#include <string_view>

namespace df {

// The bytes as UTF-8.  Bytes that are UTF-8 stay as they are, but for a
// character whose last bytes were cut off by the end of its field (`cut`:
// the bytes fill a fixed field, of 80 for a title); anything else is read
// as Latin-1, one character a byte.
std::string utf8_text(std::string_view bytes, bool cut = false);

// UTF-8 text with every control character (C0, DEL, C1) drawn as '?', for a
// drawing that would show it as a missing glyph or a broken box.
std::string drawable_text(std::string_view utf8);

}  // namespace df
