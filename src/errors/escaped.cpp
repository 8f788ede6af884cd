/*
 * Spells out control bytes one at a time, so a line feed becomes \x0a.
 */
#include "errors/escaped.h"

namespace df {

std::string escaped(std::string_view text) {
  static const char* const hex = "0123456789abcdef";
  std::string s;
  s.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 up do not compare as negative.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\t') s += "\\t";
    else if (c == '\r') s += "\\r";
    else if (b < 0x20 || b == 0x7f) s += std::string("\\x") + hex[b >> 4] + hex[b & 15];
    else s += c;
  }
  return s;
}

}  // namespace df
