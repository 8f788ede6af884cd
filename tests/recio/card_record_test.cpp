// A card's own checks name a field by its key, the index of its name: a
// name that stands for the rest of the card's fields (RATIO(I)) is the key
// of every one of them, and the key finds the first the reader took.
#include <gtest/gtest.h>

#include "recio/card_record.h"

namespace df::test {
namespace {

const DeckCard kCard("X1", "ratios after a count", "I5,3F8.2",
                     {{"N", "", "count"}, {"RATIO", "%/h", "ratios"}});

FieldRecord at(std::size_t item, std::size_t column) {
  FieldRecord f;
  f.item = item;
  f.column = column;
  return f;
}

TEST(CardRecord, AKeyFindsTheFirstFieldOfItsName) {
  CardRecord card;
  card.card = &kCard;
  card.fields = {at(0, 1), at(1, 6), at(2, 14), at(3, 22)};
  struct Case {
    std::size_t key;
    std::size_t column;  // of the field found
    const char* name;    // as the messages show that field
  };
  const Case cases[] = {{0, 1, "N"}, {1, 6, "RATIO(1)"}};
  for (const Case& c : cases) {
    const FieldRecord* f = card.field(c.key);
    ASSERT_NE(f, nullptr) << c.key;
    EXPECT_EQ(f->column, c.column) << c.key;
    EXPECT_EQ(card.field_name(*f), c.name) << c.key;
  }
  EXPECT_EQ(card.field_name(card.fields[3]), "RATIO(3)");
  card.fields.resize(1);  // the reader did not come to the ratios
  EXPECT_EQ(card.field(1), nullptr);
}

}  // namespace
}  // namespace df::test
