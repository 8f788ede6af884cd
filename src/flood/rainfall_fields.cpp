/*
 * Turns one layout text with a repeated group into a table of layouts, one for each count from 0
 * to kMaxFields. The constructor rewrites the text and compiles every variant, so a text without a
 * closed group throws there. Afterwards with() only picks the entry.
 */
#include "flood/rainfall_fields.h"

#include <cctype>
#include <utility>

namespace df {
namespace {

// Where the first repeated group stands: the first digit of its count, its
// opening and its closing parenthesis.
struct GroupSpan {
  std::size_t count_begin;
  std::size_t open;
  std::size_t close;
};

GroupSpan first_group(std::string_view text) {
  GroupSpan g{0, text.find('('), 0};
  if (g.open == std::string_view::npos) throw LayoutError("no repeated group in " + std::string(text));
  g.count_begin = g.open;
  // Takes in a count of several digits; with none, count_begin stays at the parenthesis and a
  // count is inserted there.
  while (g.count_begin > 0 && std::isdigit(static_cast<unsigned char>(text[g.count_begin - 1])))
    --g.count_begin;
  int depth = 0;
  bool quoted = false;
  for (std::size_t p = g.open; p < text.size(); ++p) {
    // A doubled quote toggles twice, so the text stays quoted after it.
    if (text[p] == '\'') quoted = !quoted;
    if (quoted) continue;
    if (text[p] == '(') ++depth;
    if (text[p] == ')' && --depth == 0) {
      g.close = p;
      return g;
    }
  }
  throw LayoutError("unclosed group in " + std::string(text));
}

template <std::size_t... N>
std::array<Layout, sizeof...(N)> compile_all(std::string_view text, std::index_sequence<N...>) {
  return {Layout(RainfallFields::fitted(text, N))...};
}

}  // namespace

std::string RainfallFields::fitted(std::string_view layout, std::size_t n) {
  const GroupSpan g = first_group(layout);
  std::string before(layout.substr(0, g.count_begin));
  std::string after(layout.substr(g.close + 1));
  // From "15X,12(2X,F6.2),/", n = 3 gives "15X,3(2X,F6.2),/" and n = 0 gives "15X,/".
  if (n > 0)
    return before + std::to_string(n) + std::string(layout.substr(g.open, g.close + 1 - g.open)) + after;
  // Without the group, one of the commas around it goes too.
  if (!after.empty() && after.front() == ',')
    after.erase(0, 1);
  else if (!before.empty() && before.back() == ',')
    before.pop_back();
  return before + after;
}

RainfallFields::RainfallFields(std::string_view layout)
    : variants_(compile_all(layout, std::make_index_sequence<kMaxFields + 1>{})) {}

const Layout& RainfallFields::with(std::size_t n) const {
  // kMaxFields itself is valid, as the table also holds the zero count.
  if (n > kMaxFields) throw LayoutError("more rainfall fields than a block has");
  return variants_[n];
}

}  // namespace df
