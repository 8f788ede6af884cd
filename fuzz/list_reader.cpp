// Fuzz target: the free-list reader (storm card S1) over a deck of any
// bytes, with any mix of integer and real items.  Every list must either
// read or end in a READ report.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "errors/error.h"
#include "recio/reader.h"

namespace {

constexpr std::size_t kMaxItems = 16;
constexpr int kMaxCalls = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  df::fuzz::Bytes in(data, size);
  const std::size_t count = 1 + in.byte() % kMaxItems;
  const std::uint32_t real_mask = in.word();

  std::int32_t ints[kMaxItems] = {};
  float reals[kMaxItems] = {};
  df::Target targets[kMaxItems];
  for (std::size_t k = 0; k < count; ++k)
    targets[k] = (real_mask >> k & 1u) ? df::Target(&reals[k]) : df::Target(&ints[k]);

  df::TextDeck deck{std::string(in.rest())};
  try {
    for (int call = 0; call < kMaxCalls; ++call) {
      df::LIST_READ(deck, df::Targets(targets, count));
      for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(reals[k])) std::abort();  // a silent wrong number
    }
  } catch (const df::RunError& error) {
    if (error.status != 1 || error.text.rfind("\r\nrun-time error F", 0) != 0) std::abort();
  }
  return 0;
}
