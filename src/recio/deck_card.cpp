#include "recio/deck_card.h"

namespace df {

DeckCard::DeckCard(std::string_view id, std::string_view what, std::string_view layout,
                   std::initializer_list<FieldName> fields, CardChecks checks)
    : id_(id), what_(what), layout_(std::in_place, Layout::on_first_use, layout),
      fields_(fields), checks_(checks) {}

// Asked only when a card is explained or checked, so that a run parses the
// card's layout no sooner than its first read.
bool DeckCard::repeats_last() const {
  if (!layout_) return false;
  std::size_t data_fields = 0;
  for (const Op& op : layout_->ops())
    if (op.is_data()) data_fields += op.count;
  return data_fields > fields_.size();
}

DeckCard::DeckCard(std::string_view id, std::string_view what,
                   std::initializer_list<FieldName> fields, CardChecks checks)
    : id_(id), what_(what), fields_(fields), checks_(checks) {}

const FieldName& DeckCard::field(std::size_t k) const {
  return k < fields_.size() ? fields_[k] : fields_.back();
}

}  // namespace df
