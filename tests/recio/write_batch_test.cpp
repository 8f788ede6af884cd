// A batch keeps report writes for later: replayed, it gives the records the
// calls would have given when made at once, whatever the source of the items
// does in between.
#include "recio/write_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records.h"
#include "report_calls.h"

namespace df {
namespace {

using test::RecordLog;
using test::ReportCall;

std::vector<std::string> direct_records(const std::vector<ReportCall>& calls) {
  RecordLog log;
  for (const ReportCall& call : calls) test::write_call(log, call);
  return log.records;
}

bool add_call(WriteBatch& batch, const ReportCall& call) {
  if (call.layout == nullptr) return batch.add(call.record);
  return batch.add(*call.layout, Items(call.items),
                   std::span<const int>(call.group_counts.data(), call.group_counts.size()));
}

std::vector<std::string> replayed(const WriteBatch& batch) {
  RecordLog log;
  std::vector<Item> scratch;
  batch.replay(log, scratch);
  return log.records;
}

TEST(WriteBatch, EachCallReplaysToTheRecordsOfTheDirectCall) {
  const std::vector<ReportCall> calls = test::report_calls(3);
  for (std::size_t k = 0; k < calls.size(); ++k) {
    WriteBatch batch(4096);
    ASSERT_TRUE(add_call(batch, calls[k])) << "call " << k;
    EXPECT_EQ(replayed(batch), direct_records({calls[k]})) << "call " << k;
  }
}

TEST(WriteBatch, ABatchOfManyCallsReplaysThemInOrder) {
  const std::vector<ReportCall> calls = test::rounds_of_calls(4);
  WriteBatch batch(1 << 20);
  for (const ReportCall& call : calls) ASSERT_TRUE(add_call(batch, call));
  EXPECT_EQ(replayed(batch), direct_records(calls));
}

// Whatever the capacity, a refused call goes into the next batch, and the
// batches replayed one after another give the records of the calls in order.
TEST(WriteBatch, CallsSpreadOverBatchesOfAnySize) {
  const std::vector<ReportCall> calls = test::rounds_of_calls(10);
  const std::vector<std::string> expected = direct_records(calls);
  for (const std::size_t capacity : {8u, 64u, 200u, 256u, 1000u, 4096u}) {
    WriteBatch batch(capacity);
    RecordLog log;
    std::vector<Item> scratch;
    int refused = 0;
    for (const ReportCall& call : calls) {
      if (add_call(batch, call)) continue;
      ++refused;
      batch.replay(log, scratch);
      batch.clear();
      ASSERT_TRUE(add_call(batch, call)) << "an empty batch takes every call";
    }
    batch.replay(log, scratch);
    EXPECT_EQ(log.records, expected) << "capacity " << capacity;
    EXPECT_GT(refused, 0) << "capacity " << capacity;
  }
}

// A refused call leaves the batch as it was: the same bytes used, the same
// records replayed.
TEST(WriteBatch, AFullBatchRefusesACallAndKeepsWhatItHad) {
  const std::vector<ReportCall> calls = test::report_calls(1);
  const ReportCall& plot_line = calls[17];  // 106 characters of a run
  ASSERT_EQ(plot_line.layout, &test::kPlotLine);
  const ReportCall heading = calls[0];
  const ReportCall record{nullptr, {}, {}, std::string(100, 'r')};
  for (const ReportCall& refused : {plot_line, heading, record}) {
    WriteBatch batch(160);
    std::vector<ReportCall> taken;
    while (add_call(batch, heading)) taken.push_back(heading);
    ASSERT_FALSE(taken.empty());
    const std::size_t used = batch.used();
    EXPECT_FALSE(add_call(batch, refused));
    EXPECT_EQ(batch.used(), used);
    EXPECT_EQ(replayed(batch), direct_records(taken));
  }
}

// The fixed part of the call fits, its characters (or its padding after
// them) do not: the call is refused whole, and a smaller one still fits.
TEST(WriteBatch, ACallWhoseCharactersDoNotFitIsRefusedWhole) {
  const std::vector<ReportCall> calls = test::report_calls(2);
  // A call lies in the batch as a head of 16 bytes, 5 bytes an item, its
  // characters, padded to 8: the heading takes 32 bytes, an empty record 16.
  const ReportCall& heading = calls[0];
  const ReportCall& empty_record = calls[15];
  struct Case {
    std::size_t capacity;
    const ReportCall& refused;
  };
  const Case cases[] = {
      {100, calls[17]},  // 106 characters, 47 bytes left after the fixed part
      {63, calls[4]},    // 10 characters fit the 31 bytes left, the padding to 32 not
  };
  for (const Case& c : cases) {
    WriteBatch batch(c.capacity);
    ASSERT_TRUE(add_call(batch, heading));
    const std::size_t used = batch.used();
    EXPECT_FALSE(add_call(batch, c.refused)) << c.capacity;
    EXPECT_EQ(batch.used(), used);
    EXPECT_TRUE(add_call(batch, empty_record)) << c.capacity;
    EXPECT_EQ(replayed(batch), direct_records({heading, empty_record})) << c.capacity;
  }
}

TEST(WriteBatch, AnEmptySmallBatchTakesACallLargerThanItself) {
  const std::vector<ReportCall> calls = test::report_calls(5);
  const ReportCall& plot_line = calls[17];
  const ReportCall record{nullptr, {}, {}, std::string(500, 'r')};
  for (const ReportCall& large : {plot_line, record}) {
    WriteBatch batch(16);
    ASSERT_TRUE(batch.empty());
    EXPECT_TRUE(add_call(batch, large));
    EXPECT_GT(batch.used(), 16u);
    EXPECT_EQ(replayed(batch), direct_records({large}));
    // The grown batch is as good as any other after it is cleared.
    batch.clear();
    EXPECT_TRUE(batch.empty());
    EXPECT_TRUE(add_call(batch, calls[0]));
    EXPECT_EQ(replayed(batch), direct_records({calls[0]}));
  }
}

// The run goes on with its grid and its item lists as soon as the call is
// taken: the batch keeps the characters, words and values themselves.
TEST(WriteBatch, TheCallsValuesAreCopiedNotReferred) {
  std::string row = "ABCDEFGHIJ";
  std::vector<Item> items = {CharRun{row.data(), 10}};
  WriteBatch batch(4096);
  ASSERT_TRUE(batch.add(test::kTwoCellGroups, Items(items), {}));
  std::vector<Item> fields = {static_cast<std::int32_t>(42), 1.5f, -2.25f, test::word("WORD"),
                              test::word("TEXT")};
  ASSERT_TRUE(batch.add(test::kMixedFields, Items(fields), {}));
  std::string record = " KEPT";
  ASSERT_TRUE(batch.add(record));
  std::vector<int> counts = {2};
  std::vector<Item> rain = {1.0f, 0.5f, 2.0f, 3.0f, 4.0f, 5.0f};
  ASSERT_TRUE(batch.add(test::kRainRow, Items(rain), counts));

  const std::vector<std::string> expected = replayed(batch);
  row.assign(10, '#');
  items.assign(1, Item(CharRun{row.data(), 3}));
  fields.assign(5, Item(static_cast<std::int32_t>(0)));
  record.assign(5, '?');
  counts[0] = 0;
  rain.assign(6, Item(9.0f));
  EXPECT_EQ(replayed(batch), expected);
  EXPECT_EQ(expected.front(), "   ABCDE  FGHIJ");
  EXPECT_EQ(expected[2], " KEPT");
}

TEST(WriteBatch, ClearedItIsEmptyAndReplaysNothing) {
  WriteBatch batch(256);
  EXPECT_TRUE(batch.empty());
  EXPECT_TRUE(batch.add("1"));
  EXPECT_FALSE(batch.empty());
  batch.clear();
  EXPECT_TRUE(batch.empty());
  EXPECT_TRUE(replayed(batch).empty());
}

}  // namespace
}  // namespace df
