#include "recio/deck_card.h"

namespace df {

DeckCard::DeckCard(std::string_view id, std::string_view what, std::string_view layout,
                   std::initializer_list<FieldName> fields)
    : id_(id), what_(what), layout_(std::in_place, layout), fields_(fields) {
  std::size_t data_fields = 0;
  for (const Op& op : layout_->ops())
    if (op.is_data()) data_fields += op.count;
  repeats_ = data_fields > fields_.size();
}

DeckCard::DeckCard(std::string_view id, std::string_view what,
                   std::initializer_list<FieldName> fields)
    : id_(id), what_(what), fields_(fields) {}

const FieldName& DeckCard::field(std::size_t k) const {
  return k < fields_.size() ? fields_[k] : fields_.back();
}

}  // namespace df
