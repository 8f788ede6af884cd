// Turning the text of one card field into a number.
//
// The rules are those of the old card reader: blanks and tabs inside the
// field are dropped (they are not zeros), an empty field reads 0, and a real
// written without a decimal point takes its last d digits as decimals.  These
// functions only convert; the caller knows the card, the line and the columns,
// and words the error report.
#pragma once

#include <cstdint>
#include <string_view>

namespace df {

enum class FieldStatus : std::uint8_t {
  Ok,
  Invalid,     // not a number of the field's kind
  OutOfRange,  // an integer beyond 32 bits, a real beyond the float range
};

// An optional sign followed by decimal digits.
FieldStatus read_integer(std::string_view field, std::int32_t& value);

// An optional sign, digits with at most one decimal point, and an optional
// exponent (E or D in either case, or a bare sign: 1.5E2, 1.5d2 and 1.5+2 are
// all 150).  Without a decimal point the last `implied_decimals` digits are
// decimals.  The result is the float nearest to the decimal value; a value
// too small for a float reads as zero or a denormal.  The floating-point
// flags are left as they were.
FieldStatus read_real(std::string_view field, int implied_decimals, float& value);

}  // namespace df
