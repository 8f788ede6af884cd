// The text of a value in its card field: what the card writer types, read
// back by the card reader as the same value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace df {

// An integer right in `width` columns; none when it does not fit.
std::optional<std::string> integer_field_text(std::int32_t value, std::size_t width);

// A real in `width` columns of an Fw.d field, always with its decimal point
// (so the implied decimals never apply): at least the field's decimals
// (150.00 in F10.2, 12.500 in F10.3, 800.0 in F10.0) when that fits, else
// the fewest digits that read back to the same single value, else an
// exponent (1.5E20).  None when no text of `width` columns reads back to it
// (or it is not finite).
std::optional<std::string> real_field_text(float value, std::size_t width, int decimals);

// A real as a free-list value (no implied decimals, no width): the fewest
// digits that read back to it, 75.0 as 75.
std::string list_real_text(float value);

// The shortest decimal text of a single value, for JSON: 0.65, 150, 1e+20.
std::string shortest_real_text(float value);

}  // namespace df
