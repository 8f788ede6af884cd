// Fuzz target: the card reader over a deck of any bytes, with every input
// layout of the deck and any number of items.  A card that does not read
// must end in a report (a RunError), never in a crash, a read outside the
// line, or a value that is not a number.  The deck file (read in chunks of
// any size) must cut the bytes into the same cards as the deck in memory
// that the routine tests use.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#include "fuzz_input.h"
#include "units/deck_file.h"
#include "errors/error.h"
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

// Every card of both decks, and where each ends; a difference is a finding.
void compare_cards(std::string_view text, std::size_t chunk) {
  const int fd = ::memfd_create("deck", 0);
  if (fd < 0) return;
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  ::lseek(fd, 0, SEEK_SET);
  df::DeckFile file([fd] { return df::DeckInput{"deck.dat", df::Fd(fd), nullptr, {}, false}; },
                    chunk);
  df::TextDeck memory{std::string(text)};
  for (;;) {
    std::string from_file, from_memory;
    bool file_ended = false, memory_ended = false;
    try {
      from_file = std::string(file.next_card());
    } catch (const df::RunError&) {
      file_ended = true;
    }
    try {
      from_memory = std::string(memory.next_card());
    } catch (const df::RunError&) {
      memory_ended = true;
    }
    if (file_ended != memory_ended || from_file != from_memory) std::abort();
    if (file_ended) return;
    if (file.line_number() != memory.line_number()) std::abort();
  }
}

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
  const std::size_t chunk = 1 + in.byte() % 16;
  compare_cards(in.rest(), chunk);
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
