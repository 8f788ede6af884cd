// The nearest float to a short decimal, worked out in integer arithmetic.
//
// Nearly every real on a card is a few digits with a point or implied
// decimals (12.345, 0.015, 250).  Such a value is digits x 10^scale with
// digits below 2^64, and its nearest float is a quotient of two integers
// rounded once: no text is made for the library's conversion, and no
// floating-point operation runs, so no flag can be raised and none needs
// putting aside.
#pragma once

#include <cstdint>

namespace df {

// Sets `value` to the float nearest to digits x 10^scale (halfway cases to
// the even significand), negated when `minus`, and returns true; returns
// false, leaving `value` alone, for digits of 0 and for a scale beyond what
// is worked out here (below -12, or a product digits x 10^scale beyond 64
// bits), which the general conversion takes.
bool short_decimal_to_float(std::uint64_t digits, std::int64_t scale, bool minus, float& value);

}  // namespace df
