/*
 * Bytes are either kept as UTF-8, less a cut-off tail, or converted whole from Latin-1; a separate
 * pass masks control characters in UTF-8 text.
 */
#include "export/utf8_text.h"

#include <cstdint>

#include "recio/utf8.h"

namespace df {
namespace {

std::string latin1(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      s += c;
    } else {
      // 0xe9 becomes 0xc3 0xa9.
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
    const int n = utf8_sequence(bytes, at);
    if (n > 0) {
      at += static_cast<std::size_t>(n);
    } else if (n < 0 && cut) {
      // Without `cut`, the same unfinished tail sends the whole text to Latin-1.
      return std::string(bytes.substr(0, at));
    } else {
      // Restarts from the first byte, so sequences already accepted are converted too.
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
      // The pair is one character, so it gives one '?'.
      ++k;
    } else {
      s += utf8[k];
    }
  }
  return s;
}

}  // namespace df
