/*
 * Fills an edit-distance table for each candidate and keeps the candidate with the lowest count
 * under a limit that grows with the name's length.
 */
#include "deck/nearest_name.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace df {
namespace {

char folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Optimal string alignment distance.
std::size_t edits(std::string_view a, std::string_view b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::size_t> d((n + 1) * (m + 1));
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * (m + 1) + j]; };
  for (std::size_t i = 0; i <= n; ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= m; ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= m; ++j) {
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (same ? 0 : 1)});
      // Two neighbouring letters exchanged cost one edit: "ab" against "ba" would be 2 by the line
      // above, but at(0, 0) + 1 gives 1.
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
          folded(a[i - 2]) == folded(b[j - 1]))
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  return d.back();
}

}  // namespace

std::string_view nearest_name(std::string_view name, std::span<const std::string_view> candidates) {
  if (name.size() > 64) return {};
  std::string_view best;
  // One more than the largest distance accepted, so the single test below applies the limit too.
  // Four letters give (4 + 2) / 3 = 2, so 3 here, and 2 edits still pass. On a tie the earlier
  // candidate stays.
  std::size_t best_edits = std::max<std::size_t>(1, (name.size() + 2) / 3) + 1;
  for (std::string_view c : candidates) {
    const std::size_t e = edits(name, c);
    if (e < best_edits) {
      best = c;
      best_edits = e;
    }
  }
  return best;
}

}  // namespace df
