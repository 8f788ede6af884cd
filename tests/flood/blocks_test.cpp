/*
 * Checks how rain_blocks divides NRAIN rainfall steps into one to four blocks, each with its first
 * step, its count and its kind. In these cases the blocks begin at steps 1, 15, 30 and 45, and
 * their counts add up to NRAIN, or to 0 if it is negative. One test body runs once for each case
 * of the list at the end.
 */
#include "flood/flood_tables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace df {
namespace {

struct BlockCase {
  std::int32_t NRAIN;
  // Its length is also the expected number of blocks. A count of 0 is a block without steps, as
  // the second one for NRAIN 13.
  std::vector<std::pair<std::int32_t, std::int32_t>> steps;  // first, count
};

// GoogleTest finds this by the argument's namespace and uses it to show the case in its messages.
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << "NRAIN " << c.NRAIN << ", " << c.steps.size() << " block(s)";
}

class Blocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(Blocks, StepsOfEachBlock) {
  const BlockCase& c = GetParam();
  RainBlock b[4];
  const int n = rain_blocks(c.NRAIN, b);
  // Must hold before the loop, which indexes both b and c.steps up to n.
  ASSERT_EQ(static_cast<std::size_t>(n), c.steps.size()) << c.NRAIN;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(b[i].first, c.steps[i].first) << c.NRAIN << " block " << i;
    // For NRAIN 36 the blocks cover steps 1 to 14, 15 to 29 and 30 to 36: 14 + 15 + 7.
    EXPECT_EQ(b[i].count, c.steps[i].second) << c.NRAIN << " block " << i;
  }
  using Kind = RainBlock::Kind;
  // A lone block is both first and last and has a kind of its own, so the checks below don't
  // apply.
  if (n == 1) {
    EXPECT_EQ(b[0].kind, Kind::Single);
    return;
  }
  EXPECT_EQ(b[0].kind, Kind::First);
  // With two blocks this loop does not run, and Last follows First directly; with four, blocks 1
  // and 2 are Middle.
  for (int i = 1; i < n - 1; ++i) EXPECT_EQ(b[i].kind, Kind::Middle);
  EXPECT_EQ(b[n - 1].kind, Kind::Last);
}

// No block ever shows a step beyond NRAIN (13, 28, 43); the last block shows
// all that is left (25 to 27, 37 to 42, 49, 50).
INSTANTIATE_TEST_SUITE_P(
    Cases, Blocks,
    ::testing::Values(BlockCase{0, {{1, 0}}}, BlockCase{-3, {{1, 0}}}, BlockCase{2, {{1, 2}}},
                      BlockCase{12, {{1, 12}}}, BlockCase{13, {{1, 13}, {15, 0}}},
                      BlockCase{14, {{1, 14}, {15, 0}}}, BlockCase{20, {{1, 14}, {15, 6}}},
                      BlockCase{24, {{1, 14}, {15, 10}}}, BlockCase{27, {{1, 14}, {15, 13}}},
                      BlockCase{28, {{1, 14}, {15, 14}, {30, 0}}},
                      BlockCase{36, {{1, 14}, {15, 15}, {30, 7}}},
                      BlockCase{42, {{1, 14}, {15, 15}, {30, 13}}},
                      BlockCase{43, {{1, 14}, {15, 15}, {30, 14}, {45, 0}}},
                      BlockCase{48, {{1, 14}, {15, 15}, {30, 15}, {45, 4}}},
                      BlockCase{50, {{1, 14}, {15, 15}, {30, 15}, {45, 6}}}));

}  // namespace
}  // namespace df
