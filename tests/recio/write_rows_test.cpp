// A table of reals written row by row with one call is, record for record,
// the table written with one LAYOUT_WRITE_GROUPS call a row: on a unit that
// takes records at once, through a batch split anywhere between rows, and
// through the report formatted behind the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "recio/disk_unit.h"
#include "recio/pipelined_disk_unit.h"
#include "recio/write_batch.h"
#include "recio/writer.h"
#include "records.h"
#include "temp_file.h"

namespace df {
namespace {

using test::read_all;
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

// A batch takes the rows that fit and says how many; the next batch takes
// the rest, and the batches replayed in turn give every row in order.
TEST(WriteRows, ABatchTakesTheRowsThatFit) {
  const Table table;
  const std::vector<RealColumn> columns = table.columns(4);
  const std::vector<int> groups = {4};
  const std::vector<std::string> expected = row_by_row(columns, Table::kRows, groups);
  for (const std::size_t capacity : {40u, 64u, 100u, 256u, 1000u, 4096u}) {
    std::vector<std::string> records;
    std::size_t row = 0;
    int batches = 0;
    while (row < Table::kRows) {
      WriteBatch batch(capacity);
      const std::size_t taken = batch.add_rows(kRow, columns, row, Table::kRows - row, groups);
      ASSERT_GT(taken, 0u) << "an empty batch takes a row at least";
      row += taken;
      ++batches;
      RecordLog log;
      std::vector<Item> scratch;
      batch.replay(log, scratch);
      records.insert(records.end(), log.records.begin(), log.records.end());
    }
    EXPECT_EQ(records, expected) << capacity << " bytes";
    if (capacity < 1000) {
      EXPECT_GT(batches, 1) << capacity << " bytes";
    }
  }
}

TEST(WriteRows, AFullBatchRefusesTheRowsAndKeepsWhatItHas) {
  const Table table;
  const std::vector<RealColumn> columns = table.columns(4);
  WriteBatch batch(64);
  ASSERT_EQ(batch.add_rows(kRow, columns, 0, 1, {}), 1u);
  const std::size_t used = batch.used();
  EXPECT_EQ(batch.add_rows(kRow, columns, 1, 5, {}), 0u);
  EXPECT_EQ(batch.used(), used);
  RecordLog log;
  std::vector<Item> scratch;
  batch.replay(log, scratch);
  EXPECT_EQ(log.records, row_by_row(columns, 1, {}));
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

// Tables and single calls in turn, on a unit: many times over, so that the
// batches end within tables and between them.
void write_tables(Unit& unit, const Table& table) {
  for (int round = 0; round < 40; ++round) {
    LAYOUT_WRITE(unit, kTimeAndYears, {real(static_cast<float>(round))});
    const Shape& shape = kShapes[static_cast<std::size_t>(round) % kShapes.size()];
    LAYOUT_WRITE_ROWS(unit, kRow, table.columns(shape.steps), Table::kRows, shape.groups);
  }
}

TEST(WriteRows, TheReportBehindTheRunIsThePlainReport) {
  const Table table;
  test::TempFile plain;
  {
    DiskUnit unit(Fd(::open(plain.path.c_str(), O_WRONLY)), plain.path);
    write_tables(unit, table);
    unit.close();
  }
  const std::string expected = read_all(plain.path);
  ASSERT_GT(expected.size(), 100000u);
  struct Setting {
    std::size_t batch_bytes;
    int formatters;
    std::size_t plain_bytes;
  };
  for (const Setting s : {Setting{64, 1, 0}, Setting{300, 2, 0}, Setting{4096, 3, 0},
                          Setting{1024, 2, 5000}}) {
    test::TempFile file;
    Fd fd(::open(file.path.c_str(), O_WRONLY));
    auto unit = PipelinedDiskUnit::start(fd, file.path, s.formatters, s.batch_bytes, s.plain_bytes);
    ASSERT_NE(unit, nullptr);
    write_tables(*unit, table);
    unit->close();
    EXPECT_EQ(read_all(file.path), expected)
        << s.batch_bytes << " bytes, " << s.formatters << " formatter(s), " << s.plain_bytes
        << " plain";
  }
}

}  // namespace
}  // namespace df
