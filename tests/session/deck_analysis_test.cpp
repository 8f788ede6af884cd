// The workbench's check as one JSON text: every line a card took, its fields
// in columns with their names kept once, the diagnostics as --check words
// them, and the deck's bytes as the characters of their numbers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "program.h"
#include "session/deck_analysis.h"

namespace df::test {
namespace {

using nlohmann::json;

json analysed(const std::string& cards, const std::string& name = "river.dat") {
  return json::parse(deck_analysis_json(cards, name));
}

// The field k of the map, with its name's entry.
json field(const json& a, std::size_t k) {
  const json& n = a["names"][a["fields"]["name"][k].get<std::size_t>()];
  return {{"name", n[0]}, {"unit", n[1]}, {"kind", n[3]}, {"decimals", n[4]},
          {"quantity", n[5]}, {"first", a["fields"]["first"][k]},
          {"width", a["fields"]["width"][k]}, {"text", a["fields"]["text"][k]},
          {"value", a["fields"]["value"][k]}};
}

const std::string kKajiyama =
    "    1\n    1\n   10    100.00\n    1    3\nNISHI \xC9 BROOK\n      10.0      30.0\n";

TEST(DeckAnalysis, LinesAndFieldsInColumns) {
  const json a = analysed(kKajiyama);
  EXPECT_EQ(a["deck"], "river.dat");
  EXPECT_EQ(a["status"], 0);
  ASSERT_EQ(a["lines"].size(), 6u);
  EXPECT_EQ(a["lines"][0], json::parse(R"([1, "J1", "number of jobs", false, 0, 1])"));
  EXPECT_EQ(a["lines"][4][1], "J5");
  EXPECT_EQ(a["lines"][5], json::parse(
      R"([6, "K1", "Kajiyama basin card of basin 1 of job 1", false, 7, 2])"));
  for (const char* column : {"first", "width", "text", "value"})
    EXPECT_EQ(a["fields"][column].size(), 9u) << column;
  // Line 3, J3: the return period and its rainfall, a quantity each.
  EXPECT_EQ(field(a, 2), json::parse(R"({"name": "IYEAR", "unit": "years", "kind": "integer",
      "decimals": 0, "quantity": true, "first": 1, "width": 5, "text": "   10", "value": 10})"));
  EXPECT_EQ(field(a, 3)["value"], "100");
  // NJOB and METHOD are a count and a code.
  EXPECT_EQ(field(a, 0)["quantity"], false);
  EXPECT_EQ(field(a, 5)["name"], "METHOD");
  EXPECT_EQ(field(a, 5)["quantity"], false);
  // The title's twenty words are one field, its byte 0xC9 the character U+00C9.
  const json title = field(a, 6);
  EXPECT_EQ(title["name"], "TITLE");
  EXPECT_EQ(title["width"], 80);
  EXPECT_EQ(title["value"], "NISHI \u00C9 BROOK");
  EXPECT_EQ(field(a, 8)["value"], "30");
  EXPECT_TRUE(a["diagnostics"].empty());
}

TEST(DeckAnalysis, DiagnosticsNameTheDeck) {
  const json a = analysed("    1\n    1\n  abc\n", "kawa.dat");
  EXPECT_EQ(a["status"], 1);
  ASSERT_FALSE(a["diagnostics"].empty());
  const json& d = a["diagnostics"][0];
  EXPECT_EQ(d["line"], 3);
  EXPECT_EQ(d["column"], 1);
  EXPECT_EQ(d["last_column"], 5);
  EXPECT_EQ(d["card"], "J3");
  EXPECT_EQ(d["field"], "IYEAR");
  EXPECT_EQ(d["severity"], "error");
  EXPECT_EQ(d["text"], "kawa.dat:3:1-5: error: " + d["message"].get<std::string>());
  EXPECT_EQ(a["severities"], json::parse(R"(["note", "warning", "error"])"));
  EXPECT_EQ(field(a, 2)["value"], nullptr);  // the field that does not read
  EXPECT_NE(a["err"].get<std::string>().find("READ(kawa.dat)"), std::string::npos);
}

}  // namespace
}  // namespace df::test
