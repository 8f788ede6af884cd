#include "recio/deck_card.h"

namespace df {

DeckCard::DeckCard(std::string_view id, std::string_view what, std::string_view layout,
                   std::initializer_list<FieldName> fields)
    : id_(id), what_(what), layout_(std::in_place, layout), fields_(fields) {}

DeckCard::DeckCard(std::string_view id, std::string_view what,
                   std::initializer_list<FieldName> fields)
    : id_(id), what_(what), fields_(fields) {}

const FieldName& DeckCard::field(std::size_t k) const {
  return k < fields_.size() ? fields_[k] : fields_.back();
}

}  // namespace df
