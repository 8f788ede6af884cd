// The blank template decks of examples/templates: one per method, its
// fields marked by their names, a note block after the last card.  Filled
// in, each is a deck that runs; left blank, it stops at its first field.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "program.h"
#include "shell.h"

namespace df::test {
namespace {

// A field's placeholder (its name and the dots of its width) and the values
// typed over it, in the order of its lines; the last value stands for the
// lines after it.
using Fill = std::map<std::string, std::vector<std::string>>;

// Every placeholder in the cards (the lines before the note block) replaced
// by its value, right-aligned in the placeholder's columns.
std::string filled(const std::string& text, const Fill& fill) {
  const std::string notes = "\n\n=====";
  const std::size_t end = text.find(notes);
  std::string cards = text.substr(0, end);
  for (const auto& [field, values] : fill) {
    std::size_t at = 0;
    for (std::size_t n = 0; (at = cards.find(field, at)) != std::string::npos; ++n) {
      const std::string& value = values[std::min(n, values.size() - 1)];
      cards.replace(at, field.size(), std::string(field.size() - value.size(), ' ') + value);
      at += field.size();
    }
  }
  return cards + text.substr(end);
}

const Fill kJob = {{"IYEAR", {"2", "10", "100"}}, {"RAIN......", {"150.00", "230.00", "350.00"}}};

const Fill kStorm = {
    {"ISCS CN", {"0 0"}}, {"IDUR.", {"12"}}, {"TSTEP.....", {"1.00"}}, {"IPLOT", {"1"}},
    {"RLOSS.....", {"2.000"}},
    {"RATIO1..", {"18.00"}}, {"RATIO2..", {"14.00"}}, {"RATIO3..", {"11.67"}},
    {"RATIO4..", {"10.00"}}, {"RATIO5..", {"8.80"}}, {"RATIO6..", {"7.83"}},
    {"RATIO7..", {"7.14"}}, {"RATIO8..", {"6.50"}}, {"RATIO9..", {"6.00"}},
    {"RATIO10.", {"5.60"}}, {"RATIO11.", {"5.27"}}, {"RATIO12.", {"5.00"}},
};

Fill with(Fill a, const Fill& b) {
  a.insert(b.begin(), b.end());
  return a;
}

struct Template {
  const char* deck;
  Fill fill;
};

const Template kTemplates[] = {
    {"examples/templates/method1.dat",
     with(with(kJob, kStorm), {{"XL........", {"12.500"}}, {"AREA......", {"48.000"}},
                               {"DT........", {"1.000"}}, {"C.........", {"0.650"}},
                               {"IPRNT", {"1"}}})},
    {"examples/templates/method2.dat",
     with(with(kJob, kStorm),
          {{"ISCS CN", {"1 75.0"}}, {"DT........", {"1.00"}}, {"XL........", {"6.50"}},
           {"COFF......", {"0.70"}}, {"BET.......", {"0.50"}}, {"ZAREA.....", {"4.0", "6.0", "5.0"}},
           {"ZLEN......", {"2.0", "2.5", "2.0"}}, {"ZFALL.....", {"20.0", "40.0", "60.0"}},
           {"IPRNT", {"0"}}})},
    {"examples/templates/method3.dat",
     with(kJob, {{"XL........", {"10.0"}}, {"AREA......", {"30.0"}}})},
    {"examples/templates/method4.dat",
     with(kJob, {{"AREA......", {"2.50"}}, {"C.........", {"0.80"}}, {"KF...", {"2"}},
                 {"DELL......", {"800.0", "600.0", "500.0"}},
                 {"DELH......", {"12.0", "10.0", "15.0"}}})},
};

TEST(Templates, EachFilledInRunsToItsEnd) {
  for (const Template& t : kTemplates) {
    const std::string dir = temp_dir();
    const std::string deck = filled(read_file(source(t.deck)), t.fill);
    const std::string cards = deck.substr(0, deck.find("\n\n====="));
    EXPECT_EQ(cards.find(".."), std::string::npos) << t.deck << ": a field left unfilled";
    write_file(dir + "/deck.dat", deck);
    const auto r = run_executable_args(dir, {"deck.dat", "r.txt"});
    EXPECT_EQ(r.status, 0) << t.deck << "\n" << r.err;
    EXPECT_EQ(r.err, "") << t.deck;
    EXPECT_NE(read_file(dir + "/r.txt").find("TITLE OF THE BASIN"), std::string::npos) << t.deck;
  }
}

// Filled in with the example's values, no template meets an envelope of
// observed extremes (the peaks' Francou-Rodier K, Jennings' rainfalls,
// Hack's channel lengths) in --check.
TEST(Templates, EachFilledInMeetsNoEnvelope) {
  for (const Template& t : kTemplates) {
    const std::string dir = temp_dir();
    write_file(dir + "/deck.dat", filled(read_file(source(t.deck)), t.fill));
    const auto r = run_executable_args(dir, {"--check", "deck.dat"});
    for (const char* family : {"Francou-Rodier", "Jennings", "Hack's law"})
      EXPECT_EQ(r.out.find(family), std::string::npos) << t.deck << "\n" << r.out;
  }
}

// A template left as it is stops at its first field, J3's IYEAR, with the
// reader's report naming the line and the columns; the report keeps the
// job's heading, written before that card was read.
TEST(Templates, LeftBlankEachStopsAtItsFirstField) {
  for (const Template& t : kTemplates) {
    const std::string dir = temp_dir();
    const auto r = run_executable_args(dir, {source(t.deck), "r.txt"});
    EXPECT_EQ(r.status, 1) << t.deck;
    const std::string head = "\r\nrun-time error F6101: READ(" + source(t.deck) +
                             ")\r\n- invalid integer \"IYEAR\" in line 3, columns 1-5\r\n";
    EXPECT_EQ(r.err.substr(0, head.size()), head);
    EXPECT_EQ(read_file(dir + "/r.txt"),
              "\r\n\r\n1         RETURN        INTENSITY\r\n          PERIOD        RAINFALL\r\n"
              "\r\n\r\n")
        << t.deck;
  }
}

}  // namespace
}  // namespace df::test
