// The known name nearest to one that is not known, for "did you mean".
#pragma once

#include <span>
#include <string_view>

namespace df {

// The candidate fewest edits away (letters put in, taken out, changed or
// swapped; case ignored), if it is near enough to be a slip: at most a third
// of the name's letters.  Empty when none is.
std::string_view nearest_name(std::string_view name, std::span<const std::string_view> candidates);

}  // namespace df
