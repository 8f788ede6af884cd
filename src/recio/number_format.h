// The number fields of the report: Iw for integers and Fw.d for reals.
//
// Every figure of the report passes through here, so the fields are written
// straight into the record being built: no allocation, no locale, no streams.
// The real field works on the exact decimal value of the stored single
// precision number and keeps at most seven significant digits, rounding on
// the next digit alone; that is how the line printer listings always showed
// them, exact halves going away from zero.
#pragma once

#include <cstddef>
#include <cstdint>

namespace df {

// Writes `value` right-justified in exactly `width` characters at `out`, or
// `width` asterisks when it does not fit.  Returns out + width.
char* put_int(char* out, std::int32_t value, int width);

// Writes `value` with `digits` digits after the decimal point, right-justified
// in exactly `width` characters at `out` (asterisks when it does not fit, and
// for an infinity or a NaN, which have no digits to show).  Returns
// out + width.
char* put_real(char* out, float value, int width, int digits);

// A real field of one fixed shape: writes `value` in it and returns the end.
using RealFieldWriter = char* (*)(char* out, float value);

// The writer of the common fields (F4.2, F5.1, F6.2, F6.3, F7.1, F7.2, F8.2,
// F8.3, F8.4, F9.2, F9.3, F10.2, F10.3), each compiled for its own width and
// digits; null for any other.  What it writes is what put_real writes.
RealFieldWriter fixed_real_field(int width, int digits);

struct Item;
// n real fields of one shape side by side, `gap` blanks between each two:
// the values are the `f` of items that the caller has checked are reals.
using RealFieldsWriter = char* (*)(char* out, const Item* items, std::size_t n, std::size_t gap);

// The same common shapes, a stretch of fields at a time; null for any other.
RealFieldsWriter fixed_real_fields(int width, int digits);

namespace number_detail {

// The leading decimal digits of a non-negative finite float, truncated (not
// rounded): value = 0.D1 D2 D3 ... x 10^exp with D1 not zero.  Digits beyond
// the end of the exact expansion are zeros.  Zero has all digits 0, exp 0.
struct Decimal {
  static constexpr int kDigits = 8;  // seven kept and the one that rounds
  std::uint8_t digit[kDigits] = {};
  int exp = 0;
};

// The value as an exact 128-bit integer scaled by a power of ten; false when
// the float is too small for that (below about 1e-6 for a full mantissa).
bool decimal_fast(float magnitude, Decimal& out);
// The value through the C library's exact printing; works for every float.
void decimal_exact(float magnitude, Decimal& out);
// The fast path where it applies, the exact printing otherwise.
Decimal decimal_digits(float magnitude);

// floor(magnitude * 10^power) for a non-negative finite float and power 0 to
// 19, computed exactly on the float's significand; false when the result
// does not fit 64 bits.
bool scaled_floor(float magnitude, int power, std::uint64_t& out);

// The real field by the digit expansion above, for every value and every d:
// the reference that the integer path of put_real is checked against, and
// its fallback for fields too wide for 64 bits.
char* put_real_by_digits(char* out, float value, int width, int digits);

}  // namespace number_detail
}  // namespace df
