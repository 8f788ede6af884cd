// The numbers that the report writes as asterisks, as the writer tells them
// (recio/overflow_watch.h): the check restates no layout and no width, it
// hears of every field that did not fit, in every table.  A block is the
// records of one layout written with the values of one card (the
// convolution tables of a basin, its size); each block that printed
// asterisks gets one warning, naming the largest value that did not fit
// and its field, at the card field that holds that value when one does (a
// value the report echoes), else at the card its values came from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "recio/card_record.h"
#include "recio/item.h"
#include "recio/overflow_watch.h"
#include "recio/unit.h"

namespace df {

class ReportOverflows {
 public:
  // A field of report line `line` written as asterisks while the run
  // computes `computing` (empty while it reads and echoes a card) from the
  // values of the card `from`.
  void add(const FieldOverflow& field, long line, std::string_view computing,
           const CardPlace& from);
  // One warning a block, at the card of its values (`cards` are the cards in
  // the order they were begun); the blocks are then done with.
  void warn(const std::vector<CardRecord>& cards, Findings& findings);

 private:
  struct Block {
    const Layout* layout = nullptr;
    long card = 0;  // the serial of the card, from 1
    long first_line = 0;
    long last_line = 0;
    std::size_t records = 0;
    std::size_t fields = 0;
    // The largest value that did not fit, and where.
    Item value = Item(std::int32_t{0});
    char descriptor = 'F';
    int width = 0;
    int digits = 0;
    std::size_t column = 0;
    long line = 0;
    // What the run computed while the block's asterisks were written, each
    // once, in turn (the flood hydrograph of each return period).
    std::vector<std::string> computing;
  };

  Block& block_of(const FieldOverflow& field, long card);
  static const FieldRecord* holder(const std::vector<CardRecord>& cards, std::size_t k,
                                   const Item& value, const CardRecord*& card);
  static std::string message(const Block& b, const CardRecord* card, const CardRecord* holder,
                             const FieldRecord* field);

  std::vector<Block> blocks_;
};

}  // namespace df
