// examples/table: a table of basins made into JSON decks, their cards and
// their runs, all at once.
#include <gtest/gtest.h>

#include "deck_support.h"
#include "shell.h"

namespace df::test {
namespace {

TEST(Table, EveryRowRunsAsItsOwnDeck) {
  if (shell("command -v parallel").status != 0) GTEST_SKIP() << "GNU parallel is not installed";
  if (shell("test -x /usr/bin/python3").status != 0) GTEST_SKIP() << "no /usr/bin/python3";
  const std::string dir = temp_dir();
  const Shell r = shell("cd " + dir + " && DESIGNFLOOD=" + DF_EXE + " PYTHON=/usr/bin/python3 " +
                        source("examples/table/run_table.sh") + " " +
                        source("examples/table/basins.csv") + " out");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("5 basin(s) run"), std::string::npos) << r.out;
  // Each report shows its row's area as the Nakayasu basin size line does.
  const struct {
    const char* id;
    const char* area;
  } rows[] = {{"asa", "48.00"}, {"kita", "32.50"}, {"minami", "14.20"},
              {"higashi", "75.30"}, {"nishi", "21.00"}};
  for (const auto& row : rows) {
    const std::string report = read_file(dir + "/out/" + row.id + ".txt");
    EXPECT_NE(report.find(std::string("BASIN  AREA     =   ") + row.area + "SQ,KM"),
              std::string::npos)
        << row.id;
    EXPECT_EQ(read_file(dir + "/out/" + row.id + ".err"), "") << row.id;
  }
  // The first row is the METHOD 1 example of the deck reference without its
  // charts and convolution tables (IPLOT and IPRINT 0): the same report.
  std::string example_deck = example("methods/method1.dat");
  example_deck.replace(example_deck.find("    1     2.000"), 15, "    0     2.000");
  example_deck.replace(example_deck.rfind("    1\n"), 6, "    0\n");
  write_file(dir + "/example.dat", example_deck);
  const ProgramResult alone = run_executable_args(dir, {"example.dat", "example.txt"});
  EXPECT_EQ(alone.status, 0);
  EXPECT_EQ(read_file(dir + "/out/asa.txt"), read_file(dir + "/example.txt"));
}

}  // namespace
}  // namespace df::test
