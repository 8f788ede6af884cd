// The pieces the cards' own checks are made of (DeckCard::checks): each
// names its field by the card's key for it, the field's index in the card's
// names, so that a field renamed or removed from a card breaks the build of
// its checks instead of leaving a check that never fires.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "recio/card_record.h"

namespace df {

// `text` in backquotes, as the messages quote what the deck holds.
std::string quoted(std::string_view text);
// The value a field read, as the messages show it.
std::string value_text(const FieldRecord& f);
// "columns 21-30", "column 5".
std::string columns(const FieldRecord& f);

// The value of a field that read, 0 when it did not or the reader never
// came to it.
float real_of(const CardRecord& card, std::size_t key);
std::int32_t int_of(const CardRecord& card, std::size_t key);
// Whether the field holds a value the deck gives (not left empty by a list).
bool given(const CardRecord& card, std::size_t key);
// "NJOB = 0".
std::string is(const CardRecord& card, std::size_t key, const std::string& value);

// A warning at the field when `bad`, if the field read.
void warn_if(bool bad, const CardRecord& card, std::size_t key, const std::string& why,
             Findings& out);

// A real written without a decimal point takes its last d digits as
// decimals; for these quantities a value below `least` looks 100 or 1000
// times too small.
struct Least {
  std::size_t key;
  float least;
};
void check_least(const CardRecord& card, std::initializer_list<Least> least, Findings& out);

// A count below 1: "NJOB = 0" and what it does to the run.
void at_least_one(const CardRecord& card, std::size_t key, const std::string& consequence,
                  Findings& out);
// Zero or less: the quantity of a basin or a channel.
void positive(const CardRecord& card, std::size_t key, const char* what, Findings& out);
// A runoff coefficient: it multiplies every flood and peak of the basin.
void fraction(const CardRecord& card, std::size_t key, Findings& out);
// A note at a field the card reads and does not use that holds a value.
void unused_field(const CardRecord& card, Findings& out);

}  // namespace df
