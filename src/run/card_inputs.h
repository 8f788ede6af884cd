// The values of a card that was read, handed on to the results under the
// names and units of the card's fields, so that the results say what they
// were computed from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "run/results.h"

namespace df {

// A card value of either kind, as the results take it.
struct CardNumber {
  CardNumber(std::int32_t i) : value(static_cast<float>(i)) {}  // NOLINT: both kinds pass
  CardNumber(const real& r) : value(r.v) {}                      // NOLINT
  float value;
};

// Field `k` of the card (from 0).
inline void report_field(ResultSink& results, const DeckCard& card, std::size_t k,
                         CardNumber value, std::int32_t ordinal = 0, std::int32_t years = 0) {
  const FieldName& field = card.field(k);
  if (field.name == "-") return;  // read and never used
  results.input({card.id(), &field, years, ordinal, value.value});
}

// Every field of the card in order; `ordinal` numbers a card that is
// repeated (a zone, a reach).
inline void report_card(ResultSink& results, const DeckCard& card,
                        std::initializer_list<CardNumber> values, std::int32_t ordinal = 0) {
  std::size_t k = 0;
  for (const CardNumber& v : values) report_field(results, card, k++, v, ordinal);
}

}  // namespace df
