// A JSON deck where the program reads a deck: opened as a run opens its
// deck (a file, a device, the console), read whole, checked and turned into
// its cards, which the run then reads in place of the file.  The report of
// the run is then the same, byte for byte, as the run of those cards.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deck/deck_json.h"
#include "deck/json_line_index.h"
#include "deck/write_cards.h"
#include "units/deck_file.h"
#include "units/units.h"

namespace df {

// Whether a deck's name says it is JSON: it ends in ".json" (any case).
bool is_json_deck_name(std::string_view name);

class JsonDeckInput {
 public:
  // `always`: every deck is taken as JSON, whatever its name; `places`:
  // the places of the values in the JSON and in its cards are kept, for
  // the diagnostics of a check.
  explicit JsonDeckInput(bool always = false, bool places = false)
      : always_(always), keep_places_(places) {}

  // For Host::translate_deck.  A document that is not a deck ends the run
  // with F6904 naming the path, the line and the column.
  void operator()(DeckInput& input);

  // Installs this translator on the host (it must outlive the run).
  void attach(Host& host) {
    host.translate_deck = [this](DeckInput& input) { (*this)(input); };
  }

  bool translated() const { return translated_; }
  const std::string& cards() const { return cards_; }
  const std::vector<WrittenField>& written() const { return written_; }

  // What the cards hold at a line and column: the path of the field whose
  // columns hold the column (else of the record the line is of), and the
  // JSON place of that value (else of its record; none when there is
  // neither).
  struct Placed {
    std::string path;
    bool found = false;
    long line = 0;
    std::size_t column = 0;
    std::size_t last_column = 0;
  };
  Placed placed(long line, std::size_t column) const;
  // The error of a document that is not a deck, when there was one.
  const std::optional<JsonDeckError>& error() const { return error_; }

 private:
  bool always_;
  bool keep_places_;
  bool translated_ = false;
  std::string cards_;
  std::vector<JsonPlace> places_;
  std::vector<WrittenField> written_;
  // The JSON text, kept with the places; its lines and the places of the
  // records by their identities, made at the first look-up.
  std::string text_;
  mutable std::unique_ptr<LineIndex> lines_;
  mutable std::vector<std::pair<const void*, std::size_t>> records_;
  std::optional<JsonDeckError> error_;
};

// The whole of a deck's input, at most `limit` bytes; a longer one is
// refused (F6904) without being read to its end.
std::string read_whole_deck(DeckInput& input, std::size_t limit);

}  // namespace df
