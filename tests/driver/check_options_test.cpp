// --check and --explain on the command line: one deck, no report, no exports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/options.h"
#include "program.h"

namespace df {
namespace {

// One command line and all that parse_options must make of it: both flags, the file names in order
// and the exact error text, empty where the line is accepted. Refused lines fill the other fields
// too, so a row also pins what had been recorded when the error was set.
struct CheckOptionCase {
  const char* what;
  std::vector<std::string> args;
  bool check, explain;
  std::vector<std::string> files;
  std::string error;
};

TEST(CheckOptions, TakeOneDeckAndNothingToWrite) {
  // A deck joined by = counts as a file like any other: --check=d.dat with e.dat gives two files
  // and so fails the one-deck rule. An empty --check= still sets the flag, but the d.dat after it
  // is not collected.
  const CheckOptionCase cases[] = {
      {"--check before the deck", {"--check", "d.dat"}, true, false, {"d.dat"}, ""},
      {"--check after the deck", {"d.dat", "--check"}, true, false, {"d.dat"}, ""},
      {"--explain", {"--explain", "d.dat"}, false, true, {"d.dat"}, ""},
      {"--check=DECK", {"--check=d.dat"}, true, false, {"d.dat"}, ""},
      {"--explain=DECK", {"--explain=d.dat"}, false, true, {"d.dat"}, ""},
      {"--check= with nothing after it", {"--check=", "d.dat"}, true, false, {},
       "--check needs a value"},
      {"--check=DECK and another deck", {"--check=d.dat", "e.dat"}, true, false,
       {"d.dat", "e.dat"}, "--check needs exactly one deck: designflood --check DECK"},
      {"--check with --explain", {"--check", "--explain", "d.dat"}, true, true, {"d.dat"},
       "--check and --explain exclude each other: give one of them"},
      {"--explain=DECK with --check", {"--explain=d.dat", "--check"}, true, true, {"d.dat"},
       "--check and --explain exclude each other: give one of them"},
      {"--check given twice", {"--check=d.dat", "--check"}, true, false, {"d.dat"},
       "--check is given twice"},
      {"no deck", {"--check"}, true, false, {}, "--check needs exactly one deck: designflood --check DECK"},
      {"a report name as well", {"--explain", "d.dat", "r.txt"}, false, true, {"d.dat", "r.txt"},
       "--explain needs exactly one deck: designflood --explain DECK"},
      {"an export as well", {"--check", "--csv", "r.csv", "d.dat"}, true, false, {"d.dat"},
       "--check writes no report: --csv, --pdf, --paper and --charts do not go with it"},
  };
  // The checks are EXPECTs, so one wrong row still lets the later rows run; its label tells which
  // line failed.
  for (const CheckOptionCase& c : cases) {
    const Options o = parse_options(c.args);
    EXPECT_EQ(o.check, c.check) << c.what;
    EXPECT_EQ(o.explain, c.explain) << c.what;
    EXPECT_EQ(o.files, c.files) << c.what;
    EXPECT_EQ(o.error, c.error) << c.what;
  }
}

TEST(CheckOptions, HelpListsThem) {
  const std::string usage = usage_text();
  // The two leading blanks and the one after DECK are part of the match, so an error text or a
  // =DECK spelling elsewhere in the help cannot satisfy it.
  EXPECT_NE(usage.find("  --check DECK "), std::string::npos);
  EXPECT_NE(usage.find("  --explain DECK "), std::string::npos);
  EXPECT_NE(usage.find("--check=DECK, --explain=DECK"), std::string::npos);
  // The column spacing is matched exactly: realigning the status list means changing this text as
  // well.
  EXPECT_NE(usage.find("  3              warnings only\n"), std::string::npos);
}

TEST(CheckOptions, AWrongLineEndsWithStatus2) {
  const std::string dir = test::temp_dir();
  // Here the parser's message passes through the program, which adds its name in front and the
  // --help hint below.
  const test::ProgramResult r = test::run_executable_args(dir, {"--check"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "designflood: --check needs exactly one deck: designflood --check DECK\n"
            "Try 'designflood --help' for more information.\n");
}

TEST(CheckOptions, CheckWithExplainEndsWithStatus2AndReadsNothing) {
  const std::string dir = test::temp_dir();
  // The mirror of the table's --explain=DECK row: here --check carries the deck. No missing.dat is
  // written to the directory, so opening it first would show as a different message.
  const test::ProgramResult r =
      test::run_executable_args(dir, {"--explain", "--check=missing.dat"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "designflood: --check and --explain exclude each other: give one of them\n"
            "Try 'designflood --help' for more information.\n");
}

}  // namespace
}  // namespace df
