// UTF-8 as the exports and the deck's JSON form take it: the deck's text
// (a title of card J5) is any bytes, and only well-formed sequences are
// UTF-8 (no overlong form, no surrogate, nothing beyond U+10FFFF), since a
// reader of the CSV or the JSON refuses anything else.
#pragma once

#include <cstddef>
#include <string_view>

namespace df {

// The length of the UTF-8 sequence that begins at `at`, 0 when the bytes
// there are not one, and the negative of what is there when the text ends
// inside a sequence that was well begun.
int utf8_sequence(std::string_view s, std::size_t at);

// Whether every byte of `s` belongs to a well-formed sequence.
bool is_utf8(std::string_view s);

}  // namespace df
