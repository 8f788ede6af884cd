// --to-json and --to-cards check their own output as --check does: a deck's
// new form that cannot be written whole (a full device, a reader that has
// gone, a file-size limit) ends with status 2 and one line naming the
// output and the reason, never with status 0 over a form cut short.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>

#include "broken_outputs.h"
#include "example_decks.h"
#include "program.h"

namespace df::test {
namespace {

// A deck far larger than a pipe holds, so that the reader's absence shows.
std::string long_deck() {
  // The METHOD 3 example's jobs after its NJOB and NYEAR cards, 200 times.
  const std::string one = example("methods/method3.dat");
  const std::string job = one.substr(one.find('\n', one.find('\n') + 1) + 1);
  std::string deck = "  200\n    3\n";
  for (int k = 0; k < 200; ++k) deck += job;
  return deck;
}

struct FormCase {
  const char* name;
  const char* form;  // "JSON deck" or "cards"
  std::function<void()> output;
  const char* reason;
  bool large = false;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class DeckForm : public testing::TestWithParam<FormCase> {};

TEST_P(DeckForm, ThatCannotBeWrittenEndsWithStatusTwoAndTheReason) {
  const FormCase& c = GetParam();
  const std::string dir = temp_dir();
  const bool cards = std::string(c.form) == "cards";
  // A pipe holds a small deck whole: its reader's absence shows only past it.
  std::string deck = c.large ? long_deck() : example("methods/method3.dat");
  if (cards) {
    // --to-cards reads the JSON that --to-json writes.
    write_file(dir + "/deck.dat", deck);
    deck = run_executable_args(dir, {"--to-json", "deck.dat"}).out;
    ASSERT_FALSE(deck.empty());
  }
  const std::string name = cards ? "deck.json" : "deck.dat";
  write_file(dir + "/" + name, deck);
  const ProgramResult r =
      run_executable_args(dir, {cards ? "--to-cards" : "--to-json", name}, "", c.output);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err, std::string("designflood: cannot write the ") + c.form +
                       " to standard output: " + c.reason + "\n");
  EXPECT_EQ(read_file(dir + "/" + name), deck);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DeckForm,
    testing::Values(
        FormCase{"JsonOnAFullDevice", "JSON deck", to_a_full_device, "No space left on device"},
        FormCase{"JsonIntoAPipeWithoutReader", "JSON deck", to_a_closed_pipe, "Broken pipe", true},
        FormCase{"JsonPastAFileSizeLimit", "JSON deck", to_a_limited_file, "File too large"},
        FormCase{"CardsOnAFullDevice", "cards", to_a_full_device, "No space left on device"},
        FormCase{"CardsIntoAPipeWithoutReader", "cards", to_a_closed_pipe, "Broken pipe", true},
        FormCase{"CardsPastAFileSizeLimit", "cards", to_a_limited_file, "File too large"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace df::test
