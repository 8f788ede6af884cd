/*
 * Formats a float with std::to_chars, whatever the locale.
 */
#include "recio/shortest_text.h"

#include <charconv>

namespace df {

std::string shortest_text(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // No null is written after the digits; `end` bounds them.
  return std::string(text, end);
}

}  // namespace df
