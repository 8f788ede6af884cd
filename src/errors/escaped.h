// A name or a text typed by a user, made safe for a one-line message: a
// file name holding a line end or a tab would otherwise split a refusal or
// a diagnostic in two, or hide where it ends.
#pragma once

#include <string>
#include <string_view>

namespace df {

// Tab and CR as \t and \r, every other control character (a line feed
// included) as \xNN; everything else as it is.
std::string escaped(std::string_view text);

}  // namespace df
