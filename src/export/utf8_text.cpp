#include "export/utf8_text.h"

#include <cstdint>

namespace df {
namespace {

// The length of the UTF-8 sequence that begins at `at`, 0 when the bytes
// there are not one (an overlong form, a surrogate, beyond U+10FFFF), and
// the negative of what is there when the text ends inside a sequence that
// was well begun.
int sequence(std::string_view s, std::size_t at) {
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
    if (at + k >= s.size()) return -k;
    const unsigned char b = byte(at + k);
    if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xbf)) return 0;
  }
  return length;
}

std::string latin1(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      s += c;
    } else {
      s += static_cast<char>(0xc0 | (b >> 6));
      s += static_cast<char>(0x80 | (b & 0x3f));
    }
  }
  return s;
}

}  // namespace

std::string utf8_text(std::string_view bytes, bool cut) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const int n = sequence(bytes, at);
    if (n > 0) {
      at += static_cast<std::size_t>(n);
    } else if (n < 0 && cut) {
      return std::string(bytes.substr(0, at));
    } else {
      return latin1(bytes);
    }
  }
  return std::string(bytes);
}

std::string drawable_text(std::string_view utf8) {
  std::string s;
  for (std::size_t k = 0; k < utf8.size(); ++k) {
    const auto b = static_cast<unsigned char>(utf8[k]);
    if (b < 0x20 || b == 0x7f) {
      s += '?';
    } else if (b == 0xc2 && k + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[k + 1]) < 0xa0) {
      s += '?';  // U+0080 to U+009F
      ++k;
    } else {
      s += utf8[k];
    }
  }
  return s;
}

}  // namespace df
