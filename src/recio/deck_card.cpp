#include "recio/deck_card.h"

namespace df {

// Asked only when a card is explained or checked, so that a run parses the
// card's layout no sooner than its first read.
bool DeckCard::repeats_last() const {
  if (!layout_) return false;
  std::size_t data_fields = 0;
  for (const Op& op : layout_->ops())
    if (op.is_data()) data_fields += op.count;
  return data_fields > named_;
}

const FieldName& DeckCard::field(std::size_t k) const {
  return fields_[k < named_ ? k : named_ - 1];
}

}  // namespace df
