// A watched deck: the reader tells which card it begins and every field it
// takes, with the line, the columns, the text and the value, and a field
// that does not read before its report ends the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/error.h"
#include "recio/deck_card.h"
#include "recio/reader.h"

namespace df {
namespace {

// Holds its own strings, so a record can still be compared once the read is over and the reader
// has moved on.
struct Seen {
  std::string card;
  long line;
  std::size_t column, width;
  std::string text;
  bool comma;
  FieldStatus status;
  FieldSeen::How how;
  // Integer and real fields share this one double. A real is widened from float, so expected
  // values need the float literal: 8.8f matches a field read as 8.80, while the double 8.8 would
  // not.
  double value;
  bool operator==(const Seen&) const = default;
};

// Lets gtest print readable records when a comparison fails; the enums are shown as their integer
// values.
std::ostream& operator<<(std::ostream& o, const Seen& s) {
  return o << s.card << " line " << s.line << " col " << s.column << " width " << s.width << " \""
           << s.text << "\" comma " << s.comma << " status " << int(s.status) << " how "
           << int(s.how) << " value " << s.value;
}

class Recorder : public CardWatch {
 public:
  void card(const DeckCard& card, std::int32_t ordinal) override {
    // Ordinal 0 adds no suffix: S2 with ordinal 3 becomes "S2#3", with 0 plain "S2".
    current = std::string(card.id()) + (ordinal ? "#" + std::to_string(ordinal) : "");
  }
  void field(const FieldSeen& f) override {
    // The field is filed under the card announced last, so card() has to come before the fields of
    // that card.
    seen.push_back({current, f.line, f.column, f.width, std::string(f.text), f.comma, f.status,
                    f.how, f.kind == Target::Kind::Int ? double(f.i) : double(f.f)});
  }
  std::string current;
  std::vector<Seen> seen;
};

class WatchedTextDeck : public TextDeck {
 public:
  // The watch is held by reference and must outlive the deck; the tests declare the recorder first
  // for that reason.
  WatchedTextDeck(std::string text, CardWatch& watch) : TextDeck(std::move(text)), watch_(watch) {}
  CardWatch* watch() const override { return &watch_; }

 private:
  CardWatch& watch_;
};

// constinit: a card is made by the compiler, as the program's own cards
// are, or this does not compile.
constinit const DeckCard kDuration("S2", "storm duration", "2I5,F10.2,I5,F10.3",
                                   {{"-", "", ""}, {"IDUR", "h", ""}, {"TSTEP", "h", ""},
                                    {"IPLOT", "", ""}, {"RLOSS", "mm", ""}});
// The layout holds five values per line, and the single name covers however many ratios are read.
constinit const DeckCard kRatios("S4", "ratios", "5F8.2", {{"RATIO", "%/h", ""}});
constinit const DeckCard kList("S1", "SCS option", {{"ISCS", "", ""}, {"CN", "", ""}});

constexpr auto Ok = FieldStatus::Ok;
constexpr auto Read = FieldSeen::How::Read;

TEST(CardWatch, TellsEveryFieldWithItsColumnsTextAndValue) {
  Recorder r;
  // The comma in column 24 cuts IPLOT short, so RLOSS starts in column 25 instead of 26. Its "2"
  // has no decimal point, and F10.3 makes it 2/1000 = 0.002. The recorded widths stay those of the
  // layout, 5 and 10, though the texts are shorter.
  WatchedTextDeck deck("    0   12      1.00  1,2\n", r);
  std::int32_t unused, IDUR, IPLOT;
  float TSTEP, RLOSS;
  LAYOUT_READ(deck, kDuration, {&unused, &IDUR, &TSTEP, &IPLOT, &RLOSS}, 3);
  const std::vector<Seen> want = {
      {"S2#3", 1, 1, 5, "    0", false, Ok, Read, 0},
      {"S2#3", 1, 6, 5, "   12", false, Ok, Read, 12},
      {"S2#3", 1, 11, 10, "      1.00", false, Ok, Read, 1},
      {"S2#3", 1, 21, 5, "  1", true, Ok, Read, 1},      // the comma ends IPLOT
      {"S2#3", 1, 25, 10, "2", false, Ok, Read, 0.002f},  // RLOSS right after it, 3 decimals
  };
  EXPECT_EQ(r.seen, want);
}

TEST(CardWatch, FollowsARepeatedLayoutOverItsLines) {
  Recorder r;
  WatchedTextDeck deck("   18.00   14.00   11.67   10.00    8.80\n    7.83\n", r);
  float ratio[6];
  LAYOUT_READ(deck, kRatios, {&ratio[0], &ratio[1], &ratio[2], &ratio[3], &ratio[4], &ratio[5]});
  ASSERT_EQ(r.seen.size(), 6u);
  EXPECT_EQ(r.seen[4], (Seen{"S4", 1, 33, 8, "    8.80", false, Ok, Read, 8.8f}));
  EXPECT_EQ(r.seen[5], (Seen{"S4", 2, 1, 8, "    7.83", false, Ok, Read, 7.83f}));
}

TEST(CardWatch, TellsAFieldThatDoesNotReadBeforeItsReport) {
  Recorder r;
  // TSTEP has the letter O in place of a zero. It is the third field, so three records show that
  // it was told before the throw and that nothing after it was.
  WatchedTextDeck deck("    0   12      1.O0\n", r);
  std::int32_t unused, IDUR, IPLOT;
  float TSTEP, RLOSS;
  EXPECT_THROW(LAYOUT_READ(deck, kDuration, {&unused, &IDUR, &TSTEP, &IPLOT, &RLOSS}), RunError);
  ASSERT_EQ(r.seen.size(), 3u);
  EXPECT_EQ(r.seen[2].column, 11u);
  EXPECT_EQ(r.seen[2].text, "      1.O0");
  EXPECT_EQ(r.seen[2].status, FieldStatus::Invalid);
}

TEST(CardWatch, TellsTheValuesOfAFreeListAndTheItemsItLeaves) {
  const struct {
    const char* deck;
    std::vector<Seen> want;
  } cases[] = {
      {"1 75.0\n", {{"S1", 1, 1, 1, "1", false, Ok, Read, 1}, {"S1", 1, 3, 4, "75.0", false, Ok, Read, 75}}},
      // A missing value is taken from the next line.
      {"0\n  80\n", {{"S1", 1, 1, 1, "0", false, Ok, Read, 0}, {"S1", 2, 3, 2, "80", false, Ok, Read, 80}}},
      {",80\n",
       {{"S1", 1, 1, 1, ",", false, Ok, FieldSeen::How::Empty, 0},
        {"S1", 1, 2, 2, "80", false, Ok, Read, 80}}},
      {"1 /\n",
       {{"S1", 1, 1, 1, "1", false, Ok, Read, 1},
        {"S1", 1, 3, 1, "/", false, Ok, FieldSeen::How::Slash, 0}}},
  };
  for (const auto& c : cases) {
    // A fresh recorder and deck for each case keep the records apart and start the lines at 1
    // again.
    Recorder r;
    WatchedTextDeck deck(c.deck, r);
    std::int32_t ISCS = 0;
    float CN = 0.0f;
    LIST_READ(deck, kList, {&ISCS, &CN});
    EXPECT_EQ(r.seen, c.want) << c.deck;
  }
}

// Unwatched, a card reads as it always has.
TEST(CardWatch, AnUnwatchedDeckReadsTheSame) {
  // Here RLOSS carries its own decimal point, which overrides the three implied decimals: 2.000
  // reads as 2, not 0.002.
  TextDeck deck("    0   12      1.00    1     2.000\n");
  std::int32_t unused = -1, IDUR = -1, IPLOT = -1;
  float TSTEP = -1, RLOSS = -1;
  LAYOUT_READ(deck, kDuration, {&unused, &IDUR, &TSTEP, &IPLOT, &RLOSS});
  EXPECT_EQ(IDUR, 12);
  EXPECT_EQ(TSTEP, 1.0f);
  EXPECT_EQ(IPLOT, 1);
  EXPECT_EQ(RLOSS, 2.0f);
}

}  // namespace
}  // namespace df
