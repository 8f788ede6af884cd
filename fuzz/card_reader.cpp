// Fuzz target: the card reader over a deck of any bytes, with every input
// layout of the deck and any number of items.  A card that does not read
// must end in a report (a RunError), never in a crash, a read outside the
// line, or a value that is not a number.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "recio/error.h"
#include "recio/reader.h"

namespace {

using df::Layout;

const std::array<Layout, 11>& deck_layouts() {
  static const std::array<Layout, 11> layouts = {
      Layout("I5"),          Layout("I5,F10.2"),   Layout("2I5"),
      Layout("20A4"),        Layout("2I5,F10.2,I5,F10.3"),
      Layout("5F8.2"),       Layout("2F10.0"),     Layout("I5,2F10.2,I5"),
      Layout("4F10.3"),      Layout("I5,5F10.2"),  Layout("3F10.0")};
  return layouts;
}

constexpr std::size_t kMaxItems = 64;
constexpr int kMaxCalls = 512;

struct Slots {
  std::int32_t ints[kMaxItems] = {};
  float reals[kMaxItems] = {};
  df::Word words[kMaxItems];
  df::Target targets[kMaxItems];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  df::fuzz::Bytes in(data, size);
  const Layout& layout = deck_layouts()[in.byte() % deck_layouts().size()];
  const std::size_t count = in.byte() % kMaxItems;
  const df::fuzz::LayoutKinds kinds(layout);

  Slots s;
  for (std::size_t k = 0; k < count; ++k) {
    switch (kinds.at(k)) {
      case 'I': s.targets[k] = df::Target(&s.ints[k]); break;
      case 'F': s.targets[k] = df::Target(&s.reals[k]); break;
      default: s.targets[k] = df::Target(&s.words[k]); break;
    }
  }
  df::TextDeck deck{std::string(in.rest())};
  try {
    for (int call = 0; call < kMaxCalls; ++call) {
      df::LAYOUT_READ(deck, layout, df::Targets(s.targets, count));
      for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(s.reals[k])) std::abort();  // a silent wrong number
    }
  } catch (const df::RunError& error) {
    if (error.status != 1 || error.text.rfind("\r\nrun-time error F", 0) != 0) std::abort();
  }
  return 0;
}
