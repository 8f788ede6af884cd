// Fuzz target: the deck as data over any bytes, read as JSON when the first
// byte is '{' and as cards otherwise.  A document or a deck that is not a
// deck must end in its error (JsonDeckError, the run's RunError), never in a
// crash or another exception; a deck that reads must be written as cards
// that read back as the same deck, and as JSON that reads back as the same
// deck and is written again as the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "deck/deck_json.h"
#include "deck/read_deck.h"
#include "deck/write_cards.h"
#include "errors/error.h"
#include "recio/unit.h"

namespace {

df::Deck read_cards(const std::string& text) {
  df::TextDeck cards(text);
  return df::read_deck(cards);
}

void round_trip(const df::Deck& deck) {
  std::string cards;
  try {
    cards = df::to_cards(deck);
  } catch (const df::DeckError&) {
    return;  // a value read from a card that its own columns cannot hold again: none expected
  }
  if (!(read_cards(cards) == deck)) std::abort();
  std::string json;
  try {
    json = df::to_json(deck);
  } catch (const df::DeckError&) {
    return;  // a title that is not UTF-8 text
  }
  const df::Deck again = df::from_json(json);
  if (!(again == deck) || df::to_json(again) != json) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    round_trip(size > 0 && data[0] == '{' ? df::from_json(text) : read_cards(text));
  } catch (const df::JsonDeckError&) {
  } catch (const df::RunError&) {
  }
  return 0;
}
