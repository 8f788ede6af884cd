// SHA-256 of a byte string, so that a test can pin a large report by its
// digest without any tool outside the test program.
#pragma once

#include <string>
#include <string_view>

namespace df::test {

// The digest as 64 lower-case hexadecimal digits, as sha256sum prints it.
std::string sha256_hex(std::string_view bytes);

}  // namespace df::test
