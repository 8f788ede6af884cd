// Output units and the input deck, as the writer and the reader see them.
//
// The writer builds a record (one line, its first character the carriage
// control) and hands it to a Unit; the unit decides how it is sent: to a disk
// file as the characters followed by CR LF, to a character device (the
// screen, a printer) with the carriage-control prefixes.  The reader asks a
// CardSource for the next card.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "errors/error.h"

namespace df {

class CardWatch;
class OverflowWatch;

class Unit {
 public:
  virtual ~Unit() = default;
  // One finished record, exactly as built (no line end).
  virtual void put_record(std::string_view record) = 0;

  // A unit that sends records as their characters and a line end may lend
  // the writer room in its own buffer for the next record, `most`
  // characters, so that the record is built where it is sent from and not
  // copied again.  Null when it lends none: the writer builds the record
  // elsewhere and hands it to put_record.  What is built there becomes a
  // record only with put_lent_record(length), the length at most `most`;
  // a record left unfinished (a run that stops while building it) is not
  // sent, and the next record is lent the same room.
  virtual char* lend_room(std::size_t most) {
    static_cast<void>(most);
    return nullptr;
  }
  virtual void put_lent_record(std::size_t length) { static_cast<void>(length); }

  // Who is told of every number the writer writes to this unit as
  // asterisks (recio/overflow_watch.h); none for a run.
  OverflowWatch* overflow_watch() const { return overflow_watch_; }
  void watch_overflows(OverflowWatch* watch) { overflow_watch_ = watch; }

 private:
  OverflowWatch* overflow_watch_ = nullptr;
};

// A unit that keeps nothing: where a deck's reading or checking, or the walk
// that makes a layout's shape, sends its records.
struct NoUnit : Unit {
  void put_record(std::string_view) override {}
};

// A card of the deck as the reader began it: its name ("N1"), the line it
// begins on, and how many cards had been begun then, itself included.
struct CardPlace {
  std::string_view id;
  long line = 0;
  long serial = 0;
};

class CardSource {
 public:
  virtual ~CardSource() = default;
  // The next line of the deck without its line end (LF, or CR LF), or none
  // after the last line: here the end of the deck is a value, for a reader
  // that goes on past the cards (the check, which shows the lines no card
  // takes).
  virtual std::optional<std::string_view> next_line() = 0;
  // The next line for a card.  Every read begins on a new line; after the
  // last line this ends the run with the end-of-file report (F6501).
  std::string_view next_card() {
    if (const std::optional<std::string_view> line = next_line()) return *line;
    throw end_of_deck();
  }
  // The end-of-file report of a card wanted after the last line.
  virtual RunError end_of_deck() const = 0;
  // The deck's line number of the card last returned (1 for the first).
  virtual long line_number() const = 0;
  // The file name the deck was connected with, for the error reports.
  virtual const std::string& name() const = 0;
  // Passes over the lines of nothing but blanks and tabs that come next, as
  // far as it can at once, and tells how many: a check counts the lines
  // after a deck's last card without taking them one by one.
  virtual long pass_blank_lines() { return 0; }
  // Who is told of every card and field the reader takes (a deck checker);
  // none for a run.
  virtual CardWatch* watch() const { return nullptr; }

  // The reader tells of every card it begins, before its first line is
  // taken; the last one begun is where a report of the deck points.
  void begin_card(std::string_view id) {
    last_card_ = {id, line_number() + 1, last_card_.serial + 1};
  }
  const CardPlace& last_card() const { return last_card_; }

 private:
  CardPlace last_card_;
};

// The name the reports give a deck that was given none.
inline constexpr std::string_view kUnnamedDeck = "deck.dat";

// A deck held in memory, for tests.
class TextDeck : public CardSource {
 public:
  TextDeck(std::string text, std::string name = std::string(kUnnamedDeck))
      : text_(std::move(text)), name_(std::move(name)) {}
  std::optional<std::string_view> next_line() override;
  RunError end_of_deck() const override;
  long line_number() const override { return line_; }
  const std::string& name() const override { return name_; }

 private:
  std::string text_;
  std::string name_;
  std::size_t pos_ = 0;
  long line_ = 0;
};

// A deck exceeds one of the program's capacities.  The report has the shape
// of the input reports, with the deck's name, and names the quantity, its
// value, the limit and the deck line:
//   run-time error F6900: READ(deck.dat)
//   - NRATIO = 17 exceeds the limit of 16 (intensity ratios), deck line 9
[[noreturn]] void raise_limit(const CardSource& deck, std::string_view quantity,
                              long long value, long long limit,
                              std::string_view what);

// A deck value below the least that the program can take, in the same
// report: "NA = 0 is below the limit of 1 (zones), deck line 7".
[[noreturn]] void raise_below_limit(const CardSource& deck, std::string_view quantity,
                                    long long value, long long least, std::string_view what);

// A value of the deck that the program cannot take (`quantity`, "NRATIO"),
// in the same report: `description` ends with ", deck line N" added here.
[[noreturn]] void raise_deck_limit(const CardSource& deck, std::string_view quantity,
                                   std::string description);

}  // namespace df
