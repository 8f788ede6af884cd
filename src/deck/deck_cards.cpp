/*
 * Says which cards each kind of record is typed on, and works out the columns of a card's fields
 * from its layout. The model builds its field tables from both, so a changed layout or card list
 * changes the model's fields with it.
 */
#include "deck/deck_cards.h"

#include <array>
#include <stdexcept>

#include "flood/flood_hydrograph.h"
#include "jobs/job_loop.h"
#include "peak/kajiyama.h"
#include "peak/rational.h"
#include "rain/storm_cards.h"
#include "unitgraph/area_routing.h"
#include "unitgraph/nakayasu.h"

namespace df {

// The arrays are static because the returned span only points at them. Zones and reaches are kinds
// of their own, since their cards repeat, and are left out of the basin lists.
std::span<const DeckCard* const> cards_of(RecordKind kind) {
  static const DeckCard* const deck[] = {&kJ1, &kJ2};
  static const DeckCard* const period[] = {&kJ3};
  static const DeckCard* const job[] = {&kJ4};
  static const DeckCard* const storm[] = {&kScsCard, &kDurationCard, &kRatioCountCard};
  static const DeckCard* const nakayasu[] = {&kJ5, &kNakayasuCard, &kOptionCard};
  static const DeckCard* const area[] = {&kJ5, &kAreaRoutingCard, &kOptionCard};
  static const DeckCard* const kajiyama[] = {&kJ5, &kKajiyamaCard};
  static const DeckCard* const rational[] = {&kJ5, &kRationalCard};
  static const DeckCard* const zone[] = {&kZoneCard};
  static const DeckCard* const reach[] = {&kReachCard};
  switch (kind) {
    case RecordKind::Deck: return deck;
    case RecordKind::ReturnPeriod: return period;
    case RecordKind::Job: return job;
    case RecordKind::Storm: return storm;
    case RecordKind::Nakayasu: return nakayasu;
    case RecordKind::AreaRouting: return area;
    case RecordKind::Kajiyama: return kajiyama;
    case RecordKind::Rational: return rational;
    case RecordKind::Zone: return zone;
    case RecordKind::Reach: return reach;
  }
  return {};
}

const DeckCard& ratio_card() { return kRatioCards; }

// Walks the layout with a running column: I5,2X,F10.2 gives an integer at column 1, width 5, then
// a real at column 8, width 10, with 2 decimals. A repeat count yields one entry for each
// repetition.
std::vector<CardColumns> card_columns(const DeckCard& card) {
  std::vector<CardColumns> out;
  std::size_t column = 1;
  for (const Op& op : card.layout().ops()) {
    switch (op.code) {
      case Op::Code::Int:
      case Op::Code::Real:
      case Op::Code::Text:
        for (std::size_t r = 0; r < op.count; ++r) {
          const FieldKind kind = op.code == Op::Code::Int    ? FieldKind::Int
                                 : op.code == Op::Code::Real ? FieldKind::Real
                                                             : FieldKind::Text;
          out.push_back({out.size(), kind, column, op.width, op.digits});
          column += op.width;
        }
        break;
      case Op::Code::Skip: column += op.width; break;
      // Any other operation could move the position in a way this sum does not follow, and every
      // later column would be wrong.
      default: throw std::logic_error("a card layout of fields and skips only is described");
    }
  }
  return out;
}

std::size_t text_width(const DeckCard& card) {
  std::size_t width = 0;
  for (const CardColumns& f : card_columns(card))
    if (f.kind == FieldKind::Text) width += f.width;
  return width;
}

}  // namespace df
