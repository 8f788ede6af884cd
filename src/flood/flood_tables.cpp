#include "flood/flood_tables.h"

#include <algorithm>
#include <iterator>

#include "recio/writer.h"

namespace df {

const Layout kFloodSummaryRow("2X,F5.1,12(1X,F9.2)",
    "the summary table of the flood hydrographs");

namespace {

const Layout kNewPage("'1'");
const Layout kReturnPeriodTitle("/,10X,'FLOOD HYDROGRAPH(',I5,'-YR )'",
    "the title of the convolution table");

// A storm of up to 12 steps: one block with the time, the unit hydrograph,
// the responses and the two discharge columns.
const Layout kSingleBlockHeading(
    "/,T3,127('-'),/,T3,'TIME UNIT-HYD',T60,'HOURLY RAINFALL',T114,'FLOOD DISCHARGE',/,"
    "T8,'RO GRAPH',3X,93('-'),T114,'TOTAL  (C=',F4.2,')'",
    "the heading of the convolution table");
const Layout kSingleBlockValues("15X,12(2X,F6.2),/,T3,127('-')",
    "the rainfall row of the convolution table");
const Layout kSingleBlockRow("1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)",
    "the convolution table");

// Longer storms: the first block has the time and the unit hydrograph,
// middle blocks only responses, the last block the discharge columns; every
// block after the first on a page of its own.
const Layout kFirstBlockHeading(
    "/,T3,127('-'),/,T3,'TIME UNIT-HYD',T60,'HOURLY RAINFALL',/,T8,'RO GRAPH',3X,111('-')");
const Layout kFirstBlockValues("15X,14(2X,F6.2),/,T3,127('-')",
    "the rainfall row of the convolution table's first block");
const Layout kFirstBlockRow("1X,F5.1,1X,F8.4,14(1X,F7.2)",
    "the first block of the convolution table");

const Layout kMiddleBlockHeading("'1',10(/),T3,127('-'),/,T60,'HOURLY RAINFALL',/,T3,127('-')");
const Layout kMiddleBlockValues("3X,15(2X,F6.2),/,T3,127('-')",
    "the rainfall row of a middle block of the convolution table");
const Layout kMiddleBlockRow("3X,15(1X,F7.2)",
    "a middle block of the convolution table");

const Layout kLastBlockHeading(
    "'1',10(/),T3,127('-'),/,T50,'HOURLY RAINFALL',T114,'FLOOD DISCHARGE',/,"
    "T3,109('-'),T114,'TOTAL (C=',F4.2,')'",
    "the heading of the convolution table's last block");
// The last block's group count matches NRAIN = 24, 36 and 48 exactly.
const Layout kLastOfTwoValues("3X,10(2X,F6.2),/,T3,127('-')",
    "the rainfall row of the convolution table's last block");
const Layout kLastOfTwoRow("3X,10(1X,F7.2),T112,2(1X,F8.2)",
    "the last block of the convolution table");
const Layout kLastOfThreeValues("3X,7(2X,F6.2),/,T3,127('-')",
    "the rainfall row of the convolution table's last block");
const Layout kLastOfThreeRow("3X,7(1X,F7.2),T112,2(1X,F8.2)",
    "the last block of the convolution table");
const Layout kLastOfFourValues("3X,4(2X,F6.2),/,T3,127('-')",
    "the rainfall row of the convolution table's last block");
const Layout kLastOfFourRow("3X,4(1X,F7.2),T112,2(1X,F8.2)",
    "the last block of the convolution table");

const Layout kSummaryHeading("/,/,T4,'TIME',12(I7,'-YR'),/",
    "the heading of the flood summary table");

constexpr std::int32_t kRows = kUnitOrdinates;
constexpr std::int32_t kSingleBlockSteps = 12;
constexpr std::int32_t kFirstBlockSteps = 14;
constexpr std::int32_t kMiddleBlockSteps = 15;

// The most rainfall fields a block shows: 15 in a middle block.
constexpr std::size_t kMostFields = 15;

// Every table row of the report lies within the arrays it is taken from.
static_assert(kRows <= decltype(RunTables::TUH)::size() &&
              kRows <= decltype(RunTables::UH)::size() &&
              kRows <= decltype(RunTables::QSUM)::size() &&
              kRows <= decltype(RunTables::QFL)::size() &&
              kRows <= decltype(RunTables::QBLK)::rows() &&
              kRows <= decltype(RunTables::QHYD)::rows());

// From one row of a table to the next.
template <class Table>
constexpr std::ptrdiff_t kRowStride = static_cast<std::ptrdiff_t>(Table::columns());

// The columns of a table's rows: the time and ordinate, up to 15 responses
// and two discharges, or the time and 12 return periods.
class ColumnList {
 public:
  void push(RealColumn column) {
    if (size_ == std::size(columns_)) raise_item_list_full(std::size(columns_));
    columns_[size_++] = column;
  }
  std::span<const RealColumn> view() const { return {columns_, size_}; }

 private:
  RealColumn columns_[kMostFields + 4];
  std::size_t size_ = 0;
};

struct BlockLayouts {
  const Layout& heading;
  const Layout& values;
  const Layout& rows;
};

BlockLayouts layouts_of(RainBlock::Kind kind, int blocks) {
  switch (kind) {
    case RainBlock::Kind::Single: return {kSingleBlockHeading, kSingleBlockValues, kSingleBlockRow};
    case RainBlock::Kind::First: return {kFirstBlockHeading, kFirstBlockValues, kFirstBlockRow};
    case RainBlock::Kind::Middle: return {kMiddleBlockHeading, kMiddleBlockValues, kMiddleBlockRow};
    case RainBlock::Kind::Last: break;
  }
  if (blocks == 2) return {kLastBlockHeading, kLastOfTwoValues, kLastOfTwoRow};
  if (blocks == 3) return {kLastBlockHeading, kLastOfThreeValues, kLastOfThreeRow};
  return {kLastBlockHeading, kLastOfFourValues, kLastOfFourRow};
}

bool has_time_columns(RainBlock::Kind kind) {
  return kind == RainBlock::Kind::Single || kind == RainBlock::Kind::First;
}

bool has_discharge_columns(RainBlock::Kind kind) {
  return kind == RainBlock::Kind::Single || kind == RainBlock::Kind::Last;
}

std::int32_t steps_from(std::int32_t first, std::int32_t NRAIN, std::int32_t most) {
  return std::clamp(NRAIN - first + 1, 0, most);
}

void write_heading(Run& run, const RainBlock& block, const Layout& heading, const real& C) {
  if (has_discharge_columns(block.kind))
    LAYOUT_WRITE(run.out(), heading, {C});
  else
    LAYOUT_WRITE(run.out(), heading);
}

void write_block(Run& run, const RainBlock& block, int blocks, const std::int32_t& IYR,
                 const real& C) {
  const BlockLayouts layouts = layouts_of(block.kind, blocks);
  // The group of rainfall fields runs once per step of the block, whatever
  // its own count, so that the rule line and the discharge columns keep
  // their places.
  const int fields[] = {block.count};
  const std::int32_t last = block.first + block.count - 1;
  write_heading(run, block, layouts.heading, C);

  ItemList<kMostFields> values;
  for (std::int32_t J = block.first; J <= last; ++J) values.push(run.REFF(J, IYR));
  LAYOUT_WRITE_GROUPS(run.out(), layouts.values, values, fields);

  // Row K: the time and the ordinate, the responses to the block's steps,
  // the two discharges.  The columns are taken from row 1 in the order the
  // items are, so a step outside the table ends the run where the first
  // row's item would have.
  ColumnList columns;
  if (has_time_columns(block.kind)) {
    columns.push({&run.TUH(1), 1});
    columns.push({&run.UH(1), 1});
  }
  for (std::int32_t J = block.first; J <= last; ++J)
    columns.push({&run.QBLK(1, J), kRowStride<decltype(RunTables::QBLK)>});
  if (has_discharge_columns(block.kind)) {
    columns.push({&run.QSUM(1), 1});
    columns.push({&run.QFL(1), 1});
  }
  LAYOUT_WRITE_ROWS(run.out(), layouts.rows, columns.view(), kRows, fields);
}

}  // namespace

int rain_blocks(std::int32_t NRAIN, RainBlock (&blocks)[4]) {
  using Kind = RainBlock::Kind;
  if (NRAIN <= kSingleBlockSteps) {
    blocks[0] = {Kind::Single, 1, std::max(NRAIN, 0)};
    return 1;
  }
  const int n = NRAIN <= 27 ? 2 : NRAIN <= 42 ? 3 : 4;
  blocks[0] = {Kind::First, 1, std::min(NRAIN, kFirstBlockSteps)};
  for (int b = 1; b < n; ++b) {
    // Blocks after the first begin at steps 15, 30 and 45.
    const std::int32_t first = kMiddleBlockSteps * b;
    if (b < n - 1)
      blocks[b] = {Kind::Middle, first, steps_from(first, NRAIN, kMiddleBlockSteps)};
    else
      blocks[b] = {Kind::Last, first, steps_from(first, NRAIN, NRAIN)};
  }
  return n;
}

void write_convolution_table(Run& run, const std::int32_t& IYR, const Years& IYEAR,
                             const real& C) {
  if (IYR != 1) LAYOUT_WRITE(run.out(), kNewPage);
  LAYOUT_WRITE(run.out(), kReturnPeriodTitle, {IYEAR(IYR)});
  RainBlock blocks[4];
  const int n = rain_blocks(run.STORM.NRAIN, blocks);
  for (int b = 0; b < n; ++b) write_block(run, blocks[b], n, IYR, C);
}

void write_summary_table(Run& run, const std::int32_t& NYEAR, const Years& IYEAR,
                         bool new_page) {
  if (new_page) LAYOUT_WRITE(run.out(), kNewPage);
  ItemList<12> years;
  for (std::int32_t IYR = 1; IYR <= NYEAR; ++IYR) years.push(IYEAR(IYR));
  LAYOUT_WRITE(run.out(), kSummaryHeading, years);
  ColumnList columns;
  columns.push({&run.TUH(1), 1});
  for (std::int32_t IYR = 1; IYR <= NYEAR; ++IYR)
    columns.push({&run.QHYD(1, IYR), kRowStride<decltype(RunTables::QHYD)>});
  LAYOUT_WRITE_ROWS(run.out(), kFloodSummaryRow, columns.view(), kRows, {});
}

}  // namespace df
