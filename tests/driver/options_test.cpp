/*
 * Checks how a command line is split into options, file names, an error and warnings, mostly by
 * calling parse_options directly. Tables of cases carry the arguments and the expected fields of
 * the Options that comes back; one table runs as a parameterized test, a test per row, and the
 * others are looped over inside a single test. An empty error means the line is accepted. The last
 * tests look at exports() and at the version and usage texts.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace df {
namespace {

using Args = std::vector<std::string>;

// A row is filled by position, so csv, pdf and charts, then help and version, must keep this
// order: swapping two members of one type would still compile and check the wrong field.
struct OptionCase {
  const char* what;
  Args args;
  Args files;
  std::string csv, pdf, charts;
  bool help, version;
  std::string error;
};

// Shown by the test runner in place of the case's raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.what; }

// Parsing stops at the first error and keeps what came before it: "--csv a --csv=a d" leaves csv
// as "a" and files empty, because d is not reached. Errors name the long form even when the short
// one was typed, as in "-h --help". A value that starts with -- is refused, so a forgotten file
// name cannot swallow the next option; "a--b" passes, since the dashes are not at its start.
const OptionCase kCases[] = {
    {"no options: the names as before", {"deck.dat", "report.txt"}, {"deck.dat", "report.txt"},
     "", "", "", false, false, ""},
    {"no arguments at all", {}, {}, "", "", "", false, false, ""},
    {"options before the names", {"--csv", "r.csv", "--pdf", "r.pdf", "d", "r"}, {"d", "r"},
     "r.csv", "r.pdf", "", false, false, ""},
    {"options between and after the names", {"d", "--charts", "out", "r", "--csv=x.csv"},
     {"d", "r"}, "x.csv", "", "out", false, false, ""},
    {"-- ends the options", {"--csv", "c", "--", "--deck", "--report"}, {"--deck", "--report"},
     "c", "", "", false, false, ""},
    {"a deck given as ./--name is a name", {"./--deck", "r"}, {"./--deck", "r"}, "", "", "",
     false, false, ""},
    {"a single dash is a name", {"-", "-x"}, {"-", "-x"}, "", "", "", false, false, ""},
    {"help", {"--help"}, {}, "", "", "", true, false, ""},
    {"-h is --help", {"-h"}, {}, "", "", "", true, false, ""},
    {"-v is --version", {"d", "-v"}, {"d"}, "", "", "", false, true, ""},
    {"a deck named -h given as ./-h", {"./-h", "./-v"}, {"./-h", "./-v"}, "", "", "", false,
     false, ""},
    {"-h and -v after -- are names", {"--", "-h", "-v"}, {"-h", "-v"}, "", "", "", false, false,
     ""},
    {"-h with --help is help given twice", {"-h", "--help"}, {}, "", "", "", true, false,
     "--help is given twice"},
    {"other short forms are still names", {"-c", "-hv"}, {"-c", "-hv"}, "", "", "", false, false,
     ""},
    {"version", {"--version", "d"}, {"d"}, "", "", "", false, true, ""},
    {"unknown option", {"--cvs", "x"}, {}, "", "", "", false, false, "unknown option --cvs"},
    {"value missing at the end", {"d", "--pdf"}, {"d"}, "", "", "", false, false,
     "--pdf needs a value"},
    {"empty value", {"--csv", ""}, {}, "", "", "", false, false, "--csv needs a value"},
    {"--csv= with nothing after it", {"--csv="}, {}, "", "", "", false, false,
     "--csv needs a value"},
    {"--pdf= with nothing after it, before a name", {"--pdf=", "d"}, {}, "", "", "", false, false,
     "--pdf needs a value"},
    {"an option given twice, even with the same value", {"--csv", "a", "--csv=a", "d"}, {}, "a",
     "", "", false, false, "--csv is given twice"},
    {"--charts given twice", {"--charts", "a", "d", "--charts", "b"}, {"d"}, "", "", "a", false,
     false, "--charts is given twice"},
    {"--help given twice", {"--help", "--help"}, {}, "", "", "", true, false,
     "--help is given twice"},
    {"an option's name without = is unknown", {"--csvx"}, {}, "", "", "", false, false,
     "unknown option --csvx"},
    {"a value that is the next option", {"d", "r", "--csv", "--pdf", "x.pdf"}, {"d", "r"}, "", "",
     "", false, false, "--csv needs a file name; give --csv=./--pdf for a file of that name"},
    {"a value after = that looks like an option", {"--pdf=--x"}, {}, "", "", "", false, false,
     "--pdf needs a file name; give --pdf=./--x for a file of that name"},
    {"a chart folder that looks like an option", {"--charts", "--", "d"}, {}, "", "", "", false,
     false, "--charts needs a folder name; give --charts=./-- for a folder of that name"},
    {"a paper that looks like an option", {"--paper", "--pdf", "x.pdf"}, {}, "", "", "", false,
     false, "--paper needs a paper name"},
    {"a value with -- inside it is a name", {"--csv", "a--b", "d"}, {"d"}, "a--b", "", "", false,
     false, ""},
};

// The parameterized tests register under CommandLine/Parsing, so the plain TEST(Parsing, ...)
// cases below form a separate suite and do not clash with this fixture.
class Parsing : public testing::TestWithParam<OptionCase> {};

// No label is streamed here, because the runner prints the parameter of a failing test through
// PrintTo, which gives the row's description.
TEST_P(Parsing, SplitsOptionsFromFileNames) {
  const OptionCase& c = GetParam();
  const Options o = parse_options(c.args);
  EXPECT_EQ(o.files, c.files);
  EXPECT_EQ(o.csv, c.csv);
  EXPECT_EQ(o.pdf, c.pdf);
  EXPECT_EQ(o.charts, c.charts);
  EXPECT_EQ(o.help, c.help);
  EXPECT_EQ(o.version, c.version);
  EXPECT_EQ(o.error, c.error);
}

// Test names may hold only letters, digits and underscores, which the descriptions do not keep to,
// so the row's index is used: the first row ends in case0. A row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(CommandLine, Parsing, testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// There is no description here; a failure is labelled with args[0], so args must hold at least one
// argument.
struct PaperCase {
  Args args;
  std::string paper;
  std::string error;
};

TEST(Parsing, PaperIsFanfoldA4OrLetter) {
  // Known names match in any case and are stored in lower case, "Letter" as "letter". An unknown
  // name stays as typed, in the field and in the message: "A3" is not turned into "a3". Without
  // the option paper is empty, not "fanfold".
  const PaperCase cases[] = {
      {{"d"}, "", ""},
      {{"--paper", "a4", "--pdf", "r.pdf"}, "a4", ""},
      {{"--paper=letter"}, "letter", ""},
      {{"--paper", "fanfold"}, "fanfold", ""},
      {{"--paper", "A4", "--pdf", "r.pdf"}, "a4", ""},
      {{"--paper=Letter", "--pdf", "r.pdf"}, "letter", ""},
      {{"--paper", "FANFOLD", "--pdf", "r.pdf"}, "fanfold", ""},
      {{"--paper", "A3", "--pdf", "r.pdf"}, "A3",
       "unknown paper A3 for --paper (fanfold, a4 or letter)"},
      {{"--paper=legal", "--pdf", "r.pdf"}, "legal",
       "unknown paper legal for --paper (fanfold, a4 or letter)"},
      {{"--paper"}, "", "--paper needs a value"},
  };
  for (const PaperCase& c : cases) {
    const Options o = parse_options(c.args);
    EXPECT_EQ(o.paper, c.paper) << c.args[0];
    EXPECT_EQ(o.error, c.error) << c.args[0];
  }
  // The paper alone writes nothing.
  EXPECT_FALSE(parse_options({"--paper", "a4"}).exports());
}

// The warnings are compared as a whole list, so their number, order and wording all count; an
// empty list means the line must pass silently.
struct WarningCase {
  const char* what;
  Args args;
  std::vector<std::string> warnings;
};

TEST(Parsing, WarnsOfWhatTheLineHoldsInVain) {
  // Names are counted after the options have taken their values: in "d --csv c r x y" the names
  // are d, r, x and y, so x and y each get a warning and c gets none. The paper warning shows the
  // stored name, a4 for a typed A4. Help or an error suppresses the warnings about extra names.
  const WarningCase cases[] = {
      {"two names", {"d", "r"}, {}},
      {"a third name",
       {"d", "r", "x"},
       {"the file name x is ignored: a run reads one deck and writes one report"}},
      {"a third and a fourth",
       {"d", "--csv", "c", "r", "x", "y"},
       {"the file name x is ignored: a run reads one deck and writes one report",
        "the file name y is ignored: a run reads one deck and writes one report"}},
      {"--paper without --pdf", {"--paper", "A4", "d", "r"}, {"--paper a4 has no effect without --pdf"}},
      {"--paper with --pdf", {"--paper", "a4", "--pdf", "p", "d", "r"}, {}},
      {"help says nothing of the names", {"-h", "d", "r", "x"}, {}},
      {"a refused line has its error only", {"--cvs", "d", "r", "x"}, {}},
  };
  for (const WarningCase& c : cases) {
    const Options o = parse_options(c.args);
    EXPECT_EQ(o.warnings, c.warnings) << c.what;
  }
}

// One export option is enough, with no deck named.
TEST(Parsing, ExportsOnlyWhenAnExportIsAskedFor) {
  EXPECT_FALSE(parse_options({"d", "r"}).exports());
  EXPECT_FALSE(parse_options({"--help"}).exports());
  EXPECT_TRUE(parse_options({"--charts", "dir"}).exports());
}

TEST(Texts, VersionAndUsage) {
  // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
  EXPECT_STREQ(version_text(), "designflood 1.0.0\n");
  const std::string usage = usage_text();
  // A search by rfind from position 0 can match only at the very start, so this demands that the
  // text begins with the usage line.
  EXPECT_EQ(usage.rfind("Usage: designflood [OPTION]... [DECK [REPORT]]\n", 0), 0u);
  for (const char* option :
       {"--csv FILE", "--pdf FILE", "--paper NAME", "--charts DIR", "-h, --help",
        "-v, --version", "--check=DECK", "./-h"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace df
