// The text of a value in its card field: what the card writer types, read
// back by the card reader as the same value.  The one rule for it: the card
// writer, the JSON reader (a value that has no text in its columns is
// refused there) and Python (the workbench's form and sweeps) all ask here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace df {

// An integer right in `width` columns; none when it does not fit.
std::optional<std::string> integer_field_text(std::int32_t value, std::size_t width);

// A real right in `width` columns of an Fw.d field.  Where it fits, the
// text has its decimal point (so the implied decimals never apply): at
// least the field's decimals (150.00 in F10.2, 12.500 in F10.3, 800.0 in
// F10.0), else the fewest digits that read back to the same single value,
// else an exponent (1.5E20).  A value none of these fit is written in the
// shortest of the other forms the card reader takes: no leading zero
// (.6999999), the implied decimals (47483648 in F8.2), an exponent without
// its letter (272.371-38).  None when no text of `width` columns reads back
// to it (or it is not finite).
std::optional<std::string> real_field_text(float value, std::size_t width, int decimals);

// Whether a text can stand in a card: a card is one line, so it holds no
// LF; a lone CR is one of its characters.
bool is_one_line(std::string_view text);

// A text as its card holds it: a CR at its end, which the card reader would
// take for the line's end, with a blank after it (a title reads the same
// with a blank more).
std::string text_field_text(std::string_view text);

// The shortest text of a stored single value that reads back to it with no
// implied decimals: 60, 12.5, 0.6, an exponent only where it is shorter
// (1.5E20).  A free-list value (CN of S1) is written so; a value shown to
// the user is shown so.
std::string value_text(float value);

}  // namespace df
