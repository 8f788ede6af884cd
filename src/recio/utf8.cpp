/*
 * Tests bytes for well-formed UTF-8: the lead byte fixes the length of a sequence and the range of
 * its second byte, and is_utf8 steps through the text by that length.
 */
#include "recio/utf8.h"

namespace df {

int utf8_sequence(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  else if (lead == 0xe0) length = 3, low = 0xa0;
  else if (lead == 0xed) length = 3, high = 0x9f;
  else if (lead >= 0xe1 && lead <= 0xef) length = 3;
  else if (lead == 0xf0) length = 4, low = 0x90;
  else if (lead >= 0xf1 && lead <= 0xf3) length = 4;
  else if (lead == 0xf4) length = 4, high = 0x8f;
  else return 0;
  for (int k = 1; k < length; ++k) {
    // With e2 82 at the very end of the text, k reaches 2 and the result is -2; a wrong byte met
    // earlier gives 0.
    if (at + k >= s.size()) return -k;
    const unsigned char b = byte(at + k);
    if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xbf)) return 0;
  }
  return length;
}

bool is_utf8(std::string_view s) {
  for (std::size_t at = 0; at < s.size();) {
    const int n = utf8_sequence(s, at);
    // A sequence cut off by the end fails like a malformed one; an empty text passes.
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace df
