// A table of reals written row by row with one call is, record for record,
// the table written with one LAYOUT_WRITE_GROUPS call a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recio/writer.h"
#include "records.h"

namespace df {
namespace {

using test::RecordLog;

const Layout kRow("1X,F5.1,1X,F8.4,4(1X,F7.2),T112,2(1X,F8.2)");
const Layout kTimeAndYears("2X,F5.1,12(1X,F9.2)");

// A time column of its own and a row-major table of eight columns, of
// which a row takes some: the time, the ordinate, `steps` responses, the
// two discharges.
struct Table {
  static constexpr std::size_t kRows = 60;
  static constexpr std::size_t kWidth = 8;
  std::vector<real> times;
  std::vector<real> cells;

  Table() : times(kRows), cells(kRows * kWidth) {
    for (std::size_t r = 0; r < kRows; ++r) {
      times[r] = real(0.5f * static_cast<float>(r));
      for (std::size_t c = 0; c < kWidth; ++c)
        cells[r * kWidth + c] =
            real(static_cast<float>((r + 1) * (c + 3)) * 1.37f - static_cast<float>(c) * 11.0f);
    }
  }

  std::vector<RealColumn> columns(std::size_t steps) const {
    std::vector<RealColumn> list{{times.data(), 1}, {&cells[0], kWidth}};
    for (std::size_t s = 0; s < steps; ++s) list.push_back({&cells[1 + s], kWidth});
    list.push_back({&cells[6], kWidth});
    list.push_back({&cells[7], kWidth});
    return list;
  }
};

// The reference: one LAYOUT_WRITE_GROUPS a row, the items taken by hand.
std::vector<std::string> row_by_row(const std::vector<RealColumn>& columns, std::size_t rows,
                                    const std::vector<int>& groups) {
  RecordLog log;
  for (std::size_t r = 0; r < rows; ++r) {
    std::vector<Item> items;
    for (const RealColumn& column : columns) items.emplace_back(column.first[r * column.stride]);
    LAYOUT_WRITE_GROUPS(log, kRow, Items(items), std::span<const int>(groups));
  }
  return log.records;
}

struct Shape {
  std::size_t steps;
  std::vector<int> groups;
};

const std::vector<Shape> kShapes = {{4, {}}, {4, {4}}, {2, {2}}, {0, {0}}, {4, {5}}};

TEST(WriteRows, OneCallGivesTheRecordsOfOneCallARow) {
  const Table table;
  for (const Shape& shape : kShapes) {
    const std::vector<RealColumn> columns = table.columns(shape.steps);
    RecordLog log;
    LAYOUT_WRITE_ROWS(log, kRow, columns, Table::kRows, shape.groups);
    EXPECT_EQ(log.records, row_by_row(columns, Table::kRows, shape.groups))
        << shape.steps << " steps";
    EXPECT_EQ(log.records.size(), Table::kRows);
  }
}

TEST(WriteRows, NoRowsWriteNothing) {
  const Table table;
  RecordLog log;
  LAYOUT_WRITE_ROWS(log, kRow, table.columns(4), 0, {});
  EXPECT_TRUE(log.records.empty());
}

// A table of twelve return periods beside the time, as the summary table.
TEST(WriteRows, RowsAmongOtherCallsKeepTheirPlace) {
  const Table table;
  std::vector<RealColumn> years{{table.times.data(), 1}};
  for (std::size_t c = 0; c < 8; ++c) years.push_back({&table.cells[c], Table::kWidth});
  RecordLog expected;
  LAYOUT_WRITE(expected, kTimeAndYears, {real(1.5f)});
  for (std::size_t r = 0; r < Table::kRows; ++r) {
    std::vector<Item> items;
    for (const RealColumn& column : years) items.emplace_back(column.first[r * column.stride]);
    LAYOUT_WRITE(expected, kTimeAndYears, Items(items));
  }
  LAYOUT_WRITE(expected, kTimeAndYears, {real(2.5f)});

  RecordLog log;
  LAYOUT_WRITE(log, kTimeAndYears, {real(1.5f)});
  LAYOUT_WRITE_ROWS(log, kTimeAndYears, years, Table::kRows, {});
  LAYOUT_WRITE(log, kTimeAndYears, {real(2.5f)});
  EXPECT_EQ(log.records, expected.records);
}

}  // namespace
}  // namespace df
