// The reports that end a run: their text, unchanged, and the same report in
// its parts; and the line after the report that says where in the deck the
// run stopped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "errors/error.h"
#include "errors/where_line.h"

namespace df {
namespace {

// Runs raise and returns a copy of the RunError it throws. If nothing is thrown, the text "none"
// comes back and makes the comparisons fail; an exception of another type passes through to
// GoogleTest.
RunError raised(const std::function<void()>& raise) {
  try {
    raise();
  } catch (const RunError& e) {
    return e;
  }
  return RunError("none", 0);
}

// One error and what is expected of it, both as the finished text and as separate parts. raise is
// a function so that the error is really thrown and caught again in raised.
struct PartsCase {
  const char* name;
  std::function<void()> raise;
  std::string text;
  int status;
  int number;
  std::string code;
  Statement statement;
  std::string file;
  std::string description;
};

// The rows cover the shapes of the first line: "READ(deck.dat)" with a file, "ARRAY(internal)" for
// a fault, and "MATH" with no parentheses when file is empty. The number in the text, number and
// code() must agree: 6501 goes with "F6501", 6101 with "M6101".
TEST(RunError, CarriesItsTextAndItsParts) {
  const PartsCase cases[] = {
      {"end of file",
       [] { raise_io(fnum::kEndOfFile, Statement::Read, "deck.dat", "end of file: 3 lines"); },
       "\r\nrun-time error F6501: READ(deck.dat)\r\n- end of file: 3 lines\r\n", 1, 6501, "F6501",
       Statement::Read, "deck.dat", "end of file: 3 lines"},
      {"invalid", [] { raise_fp(FpKind::Invalid); },
       "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n", 129, 6101, "M6101",
       Statement::Math, "", "floating-point error: invalid"},
      {"divide by zero", [] { raise_fp(FpKind::DivideByZero); },
       "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", 131, 6103,
       "M6103", Statement::Math, "", "floating-point error: divide by 0"},
      {"overflow", [] { raise_fp(FpKind::Overflow); },
       "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n", 132, 6104, "M6104",
       Statement::Math, "", "floating-point error: overflow"},
      {"domain", [] { raise_math("pow", MathKind::Domain); },
       "\r\nrun-time error M6201: MATH\r\n- pow: DOMAIN error\r\n", 1, 6201, "M6201",
       Statement::Math, "", "pow: DOMAIN error"},
      {"singularity", [] { raise_math("log10", MathKind::Singularity); },
       "\r\nrun-time error M6202: MATH\r\n- log10: SING error\r\n", 1, 6202, "M6202",
       Statement::Math, "", "log10: SING error"},
      {"math overflow", [] { raise_math("pow", MathKind::Overflow); },
       "\r\nrun-time error M6203: MATH\r\n- pow: OVERFLOW error\r\n", 1, 6203, "M6203",
       Statement::Math, "", "pow: OVERFLOW error"},
      {"fault", [] { raise_fault(fnum::kIndexFault, Statement::Array, "index 51 of 50"); },
       "\r\nrun-time error F6901: ARRAY(internal)\r\n- index 51 of 50\r\n", 1, 6901, "F6901",
       Statement::Array, "internal", "index 51 of 50"},
      {"internal", [] { throw internal_error("bad_alloc"); },
       "\r\nrun-time error F6999: INTERNAL\r\n- bad_alloc\r\n", 1, 6999, "F6999",
       Statement::Internal, "", "bad_alloc"},
      {"stopped", [] { throw stopped_error(); },
       "\r\nrun-time error F6905: STOP\r\n- the run was stopped before its end\r\n", 130, 6905,
       "F6905", Statement::Stop, "", "the run was stopped before its end"},
  };
  for (const PartsCase& c : cases) {
    const RunError e = raised(c.raise);
    EXPECT_EQ(e.text, c.text) << c.name;
    EXPECT_EQ(e.status, c.status) << c.name;
    EXPECT_EQ(e.number, c.number) << c.name;
    EXPECT_EQ(e.code(), c.code) << c.name;
    EXPECT_EQ(e.statement, c.statement) << c.name;
    // math() has to be true for the Math rows and false for the others, so both answers are
    // checked by the one line.
    EXPECT_EQ(e.math(), c.statement == Statement::Math) << c.name;
    EXPECT_EQ(e.file, c.file) << c.name;
    EXPECT_EQ(e.description, c.description) << c.name;
    // A freshly raised error knows nothing of its place in the deck. These fields stay unset until
    // something fills them in, as placed does below.
    EXPECT_FALSE(e.line || e.job || e.basin || e.card || e.computing) << c.name;
  }
}

// An error made from a bare text and a status has number 0, for which code() is empty rather than
// a letter with a zero, and with no card set there is no where line.
TEST(RunError, ARefusalHasNoNumber) {
  const RunError e("designflood: two decks\n", 2);
  EXPECT_EQ(e.number, 0);
  EXPECT_EQ(e.code(), "");
  EXPECT_EQ(e.statement, Statement::None);
  EXPECT_EQ(where_line(e), "");
}

// Takes the error by value, so one original such as eof can serve several rows. An empty title and
// a missing one differ: "" prints as basin 1 "", while {} leaves the quotes out altogether.
RunError placed(RunError e, std::optional<int> job, std::optional<int> basin,
                std::optional<std::string> title, std::optional<std::string> computing,
                std::string card, long line) {
  // The deck's name decides whether a read error belongs to the deck: eof carries the file
  // deck.dat and gets a line, other_file carries other.dat and gets none.
  e.deck = "deck.dat";
  e.job = job;
  e.basin = basin;
  e.basin_title = std::move(title);
  e.computing = std::move(computing);
  // An empty string still counts as a card that is set, which is why the row with no card resets
  // the field afterwards.
  e.card = std::move(card);
  e.line = line;
  return e;
}

struct WhereCase {
  const char* name;
  RunError error;
  std::string line;
};

// The wording follows from what is set. With computing it is "computing ... from card N1"; without
// it, an arithmetic error gives "with the values of card A2" and a read error "reading card J5".
// Job and basin are left out when they are not set.
TEST(WhereLine, NamesTheJobTheBasinWhatWasDoneAndTheCard) {
  // io_error returns the error, so it can be used directly; the raise functions throw theirs and
  // need raised to catch it.
  const RunError eof = io_error(fnum::kEndOfFile, Statement::Read, "deck.dat", "end of file");
  const RunError fp = raised([] { raise_fp(FpKind::Overflow); });
  const RunError pow = raised([] { raise_math("pow", MathKind::Domain); });
  const RunError write = io_error(fnum::kWriteFailed, Statement::Write, "out.txt", "disk full");
  const RunError other_file = io_error(fnum::kEndOfFile, Statement::Read, "other.dat", "eof");
  // Every line that is not empty ends with this, so the rows spell out only the part that differs.
  const std::string tail = " (run designflood --check deck.dat for the cause)\r\n";
  const WhereCase cases[] = {
      {"a card of the basin", placed(eof, 1, 2, "KAWA RIVER", {}, "N1", 14),
       "- in job 1, basin 2 \"KAWA RIVER\", reading card N1 at line 14" + tail},
      {"a computation", placed(fp, 1, 2, "KAWA RIVER", "the Nakayasu unit hydrograph", "N1", 14),
       "- in job 1, basin 2 \"KAWA RIVER\", computing the Nakayasu unit hydrograph from card N1 "
       "at line 14" + tail},
      {"a function", placed(pow, 2, 1, "", "the Rational peaks", "R1", 30),
       "- in job 2, basin 1 \"\", computing the Rational peaks from card R1 at line 30" + tail},
      {"the job's storm", placed(fp, 1, {}, {}, "the design storm", "S4", 9),
       "- in job 1, computing the design storm from card S4 at line 9" + tail},
      {"a title not read yet", placed(eof, 3, 4, {}, {}, "J5", 40),
       "- in job 3, basin 4, reading card J5 at line 40" + tail},
      {"before the first job", placed(eof, {}, {}, {}, {}, "J1", 1),
       "- reading card J1 at line 1" + tail},
      {"arithmetic as a card is read", placed(fp, 1, 1, "A", {}, "A2", 12),
       "- in job 1, basin 1 \"A\", with the values of card A2 at line 12" + tail},
      // Not the deck's doing: no line.
      {"a report that cannot be written", placed(write, 1, 1, "A", "the design storm", "S4", 9),
       ""},
      {"another file than the deck", placed(other_file, 1, 1, "A", {}, "N1", 9), ""},
      {"no card", [&] { RunError e = placed(fp, 1, 1, "A", {}, "", 0); e.card.reset(); return e; }(),
       ""},
  };
  // where_line is given the whole error and must return an empty string, not a partial line, for
  // the last three rows.
  for (const WhereCase& c : cases) EXPECT_EQ(where_line(c.error), c.line) << c.name;
}

}  // namespace
}  // namespace df
