// Cairo takes UTF-8 text.  The report and the titles are the deck's bytes;
// a byte outside printable ASCII is drawn as a query mark rather than handed
// on as broken UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace df {

inline std::string printable_ascii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  return s;
}

}  // namespace df
