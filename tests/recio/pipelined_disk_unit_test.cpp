// The report formatted and written behind the run gives the file the plain
// disk unit gives, byte for byte, whatever the batches and the formatters;
// a failure behind the run reaches the run with its own report, and the
// file keeps everything written before it.
#include "recio/pipelined_disk_unit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "recio/disk_unit.h"
#include "recio/error.h"
#include "report_calls.h"
#include "temp_file.h"

namespace df {
namespace {

using test::read_all;
using test::ReportCall;

Fd open_for_report(const std::string& path) { return Fd(::open(path.c_str(), O_WRONLY)); }

std::unique_ptr<PipelinedDiskUnit> start_on(Fd fd, const std::string& name, int formatters,
                                            std::size_t batch_bytes, std::size_t plain_bytes = 0) {
  auto unit = PipelinedDiskUnit::start(fd, name, formatters, batch_bytes, plain_bytes);
  EXPECT_NE(unit, nullptr) << "the threads could not be started";
  return unit;
}

// The file the plain disk unit makes of the calls.
std::string plain_file(const std::vector<ReportCall>& calls) {
  test::TempFile file;
  DiskUnit unit(open_for_report(file.path), file.path);
  for (const ReportCall& call : calls) test::write_call(unit, call);
  unit.close();
  return read_all(file.path);
}

// The batches, the formatters, and the report that the run formats itself
// before the threads take over.
struct Pipeline {
  std::size_t batch_bytes;
  int formatters;
  std::size_t plain_bytes = 0;
};

void PrintTo(const Pipeline& p, std::ostream* os) {
  *os << p.batch_bytes << " bytes, " << p.formatters << " formatter(s), " << p.plain_bytes
      << " bytes plain";
}

std::unique_ptr<PipelinedDiskUnit> start_on(const std::string& path, const Pipeline& p) {
  return start_on(open_for_report(path), path, p.formatters, p.batch_bytes, p.plain_bytes);
}

class PipelinedReport : public testing::TestWithParam<Pipeline> {};

TEST_P(PipelinedReport, TheFileIsTheFileOfThePlainDiskUnit) {
  const std::vector<ReportCall> calls = test::rounds_of_calls(200);
  const std::string expected = plain_file(calls);
  ASSERT_GT(expected.size(), 200000u);
  test::TempFile file(std::string(expected.size() + 5000, 'o'));
  auto unit = start_on(file.path, GetParam());
  ASSERT_NE(unit, nullptr);
  for (const ReportCall& call : calls) test::write_call(*unit, call);
  unit->close();
  EXPECT_EQ(read_all(file.path), expected);
}

// What the run has written is in the file once write_out returns, and the
// run goes on after it.
TEST_P(PipelinedReport, WriteOutPutsEverythingSoFarInTheFile) {
  const std::vector<ReportCall> first = test::rounds_of_calls(3);
  const std::vector<ReportCall> second = test::report_calls(7);
  std::vector<ReportCall> both = first;
  both.insert(both.end(), second.begin(), second.end());
  test::TempFile file;
  auto unit = start_on(file.path, GetParam());
  ASSERT_NE(unit, nullptr);
  for (const ReportCall& call : first) test::write_call(*unit, call);
  unit->write_out();
  EXPECT_EQ(read_all(file.path), plain_file(first));
  for (const ReportCall& call : second) test::write_call(*unit, call);
  EXPECT_EQ(unit->settle(), std::nullopt);
  unit->write_out();
  EXPECT_EQ(read_all(file.path), plain_file(both));
  unit->close();
  EXPECT_EQ(read_all(file.path), plain_file(both));
}

INSTANTIATE_TEST_SUITE_P(
    Batches, PipelinedReport,
    testing::Values(Pipeline{16, 2}, Pipeline{256, 1}, Pipeline{256, 2}, Pipeline{256, 3},
                    Pipeline{1000, 2}, Pipeline{4096, 1}, Pipeline{4096, 3},
                    Pipeline{256, 2, 1}, Pipeline{1000, 3, 5000}, Pipeline{4096, 2, 100000},
                    Pipeline{256, 1, 1u << 30}),
    [](const auto& info) {
      return std::to_string(info.param.batch_bytes) + "_bytes_" +
             std::to_string(info.param.formatters) + "_formatters_" +
             std::to_string(info.param.plain_bytes) + "_plain";
    });

template <class Action>
std::optional<RunError> failure_of(Action action) {
  try {
    action();
  } catch (const RunError& e) {
    return e;
  }
  return std::nullopt;
}

// With the plain part, without it, and with the threads taking over after
// the first records.
const Pipeline kCutOffPipelines[] = {{256, 2, 0}, {256, 2, 1}, {256, 2, 1u << 30}};

TEST(PipelinedDiskUnit, AnOlderLongerFileIsCutAtTheFirstRecord) {
  const std::vector<ReportCall> calls = test::rounds_of_calls(5);
  const std::string expected = plain_file(calls);
  for (const Pipeline& p : kCutOffPipelines) {
    test::TempFile file(std::string(5000, 'o'));
    auto unit = start_on(file.path, p);
    ASSERT_NE(unit, nullptr);
    unit->put_record(" NEW");
    for (const ReportCall& call : calls) test::write_call(*unit, call);
    unit->close();
    EXPECT_EQ(read_all(file.path), " NEW\r\n" + expected) << testing::PrintToString(p);
    EXPECT_NO_THROW(unit->close());
    EXPECT_EQ(read_all(file.path), " NEW\r\n" + expected);
  }
}

// No record, or only a call that failed before its first record: the older
// file stays as it was, as the plain disk unit leaves it.
TEST(PipelinedDiskUnit, AnOlderFileIsLeftAsItIsWhenNoRecordIsWritten) {
  const std::vector<ReportCall> cases[] = {
      {},
      {{&test::kIntRow, {1, 2.5f}, {}, ""}},
  };
  const std::string older(5000, 'o');
  for (const Pipeline& p : kCutOffPipelines) {
    for (const std::vector<ReportCall>& calls : cases) {
      test::TempFile file(older);
      auto unit = start_on(file.path, p);
      ASSERT_NE(unit, nullptr);
      const std::optional<RunError> error = failure_of([&] {
        for (const ReportCall& call : calls) test::write_call(*unit, call);
        if (auto e = unit->settle()) throw *e;
      });
      EXPECT_EQ(error.has_value(), !calls.empty()) << testing::PrintToString(p);
      unit->close_quietly();
      EXPECT_EQ(read_all(file.path), older) << calls.size() << " call(s)";
    }
  }
}

// ---- failures behind the run ----

const std::string kFullReport =
    "\r\nrun-time error F6420: WRITE(/dev/full)\r\n"
    "- the report could not be written: No space left on device\r\n";
const std::string kPipeReport =
    "\r\nrun-time error F6420: WRITE(pipe)\r\n"
    "- the report could not be written: Broken pipe\r\n";

// A descriptor whose writes fail: /dev/full, or a pipe whose reader has
// closed (the program ignores SIGPIPE, and so does this test).
struct FailingTarget {
  const char* name;
  std::string report;
};

void PrintTo(const FailingTarget& t, std::ostream* os) { *os << t.name; }

Fd open_failing(const FailingTarget& t) {
  if (std::string(t.name) == "/dev/full") return Fd(::open("/dev/full", O_WRONLY));
  ::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  if (::pipe(fds) != 0) return Fd();
  ::close(fds[0]);
  return Fd(fds[1]);
}

class FailingWrite : public testing::TestWithParam<FailingTarget> {};

void expect_report(const std::optional<RunError>& error, const std::string& text) {
  ASSERT_TRUE(error.has_value()) << "no report";
  EXPECT_EQ(error->text, text);
  EXPECT_EQ(error->status, 1);
}


TEST_P(FailingWrite, IsAWriteReportFromWriteOut) {
  auto unit = start_on(open_failing(GetParam()), GetParam().name, 2, 256);
  ASSERT_NE(unit, nullptr);
  unit->put_record(" A");
  expect_report(failure_of([&] { unit->write_out(); }), GetParam().report);
  expect_report(unit->settle(), GetParam().report);
  unit->close_quietly();
}

TEST_P(FailingWrite, IsAWriteReportFromTheClose) {
  auto unit = start_on(open_failing(GetParam()), GetParam().name, 3, 4096);
  ASSERT_NE(unit, nullptr);
  unit->put_record(" A");
  expect_report(failure_of([&] { unit->close(); }), GetParam().report);
  EXPECT_NO_THROW(unit->close());
  unit->close_quietly();
}

TEST_P(FailingWrite, IsAWriteReportFromSettle) {
  auto unit = start_on(open_failing(GetParam()), GetParam().name, 1, 4096);
  ASSERT_NE(unit, nullptr);
  for (const ReportCall& call : test::report_calls(0)) test::write_call(*unit, call);
  expect_report(unit->settle(), GetParam().report);
  unit->close_quietly();
}

// The run goes on writing while the first batch fails behind it; it learns of
// the failure at a later hand-over of a batch, at the latest once the ring of
// batches has gone round.
TEST_P(FailingWrite, IsAWriteReportFromALaterWrite) {
  auto unit = start_on(open_failing(GetParam()), GetParam().name, 2, 256);
  ASSERT_NE(unit, nullptr);
  const std::optional<RunError> error = failure_of([&] {
    for (int k = 0; k < 10000; ++k) unit->put_record(std::string(100, 'x'));
  });
  expect_report(error, GetParam().report);
  unit->close_quietly();
}

INSTANTIATE_TEST_SUITE_P(Targets, FailingWrite,
                         testing::Values(FailingTarget{"/dev/full", kFullReport},
                                         FailingTarget{"pipe", kPipeReport}),
                         [](const auto& info) {
                           return std::string(info.param.name) == "pipe" ? "ClosedPipe"
                                                                         : "DevFull";
                         });

// In the part the run formats itself a failing write ends the run as it
// comes, as the plain disk unit's does; at the hand-over to the threads the
// plain part is written out, and its failure is the same report.
TEST(PipelinedDiskUnit, AFailingWriteInThePlainPartIsAWriteReport) {
  for (const std::size_t plain_bytes : {std::size_t{1000}, std::size_t{1} << 30}) {
    auto unit = start_on(open_failing({"/dev/full", kFullReport}), "/dev/full", 2, 256,
                         plain_bytes);
    ASSERT_NE(unit, nullptr);
    expect_report(failure_of([&] {
                    for (const ReportCall& call : test::rounds_of_calls(2))
                      test::write_call(*unit, call);
                    unit->close();
                  }),
                  kFullReport);
    unit->close_quietly();
  }
}

// An item of the wrong kind for its field, found by a formatter: the run
// ends with the writer's fault report, and the file holds the records of
// every call before it and the records of the call made before the fault,
// as the plain disk unit leaves them.
TEST(PipelinedDiskUnit, ALayoutFaultOnAFormatterIsTheWritersReport) {
  const std::vector<ReportCall> before = test::rounds_of_calls(20);
  const ReportCall fault{&test::kHeadThenInt, {2.5f}, {}, ""};
  const std::string expected_text =
      "\r\nrun-time error F6903: WRITE(internal)\r\n"
      "- item 1 is a real, which I5 cannot write in layout \"'HEAD',/,I5\"\r\n";
  test::TempFile expected_file;
  {
    DiskUnit plain(open_for_report(expected_file.path), expected_file.path);
    for (const ReportCall& call : before) test::write_call(plain, call);
    expect_report(failure_of([&] { test::write_call(plain, fault); }), expected_text);
    plain.close();
  }
  const std::string expected = read_all(expected_file.path);
  ASSERT_TRUE(expected.ends_with("\r\nHEAD\r\n"));

  for (const Pipeline p : {Pipeline{256, 1}, Pipeline{256, 3}, Pipeline{4096, 2},
                           Pipeline{256, 2, 5000}, Pipeline{256, 2, 1u << 30}}) {
    test::TempFile file;
    auto unit = start_on(file.path, p);
    ASSERT_NE(unit, nullptr);
    const std::optional<RunError> error = failure_of([&] {
      for (const ReportCall& call : before) test::write_call(*unit, call);
      test::write_call(*unit, fault);
      // The run does not know yet: it goes on until the next hand-over.
      for (const ReportCall& call : test::rounds_of_calls(20)) test::write_call(*unit, call);
      unit->close();
    });
    expect_report(error, expected_text);
    unit->close_quietly();
    EXPECT_EQ(read_all(file.path), expected) << testing::PrintToString(p);
  }
}

TEST(PipelinedDiskUnit, ALayoutFaultIsReturnedBySettle) {
  test::TempFile file;
  auto unit = start_on(open_for_report(file.path), file.path, 2, 4096);
  ASSERT_NE(unit, nullptr);
  test::write_call(*unit, {&test::kIntRow, {1, 2, 'c'}, {}, ""});
  expect_report(unit->settle(),
                "\r\nrun-time error F6903: WRITE(internal)\r\n"
                "- item 3 is a character, which I4 cannot write in layout \"25X,20I4\"\r\n");
  unit->close_quietly();
  EXPECT_EQ(read_all(file.path), "");
}

// A run that ends without closing its units (a test, an error on the way
// out) lets the threads go.
TEST(PipelinedDiskUnit, CanBeDestroyedWithoutAClose) {
  for (const Pipeline& p : {Pipeline{256, 1}, Pipeline{256, 2}, Pipeline{256, 3},
                            Pipeline{256, 2, 1000}, Pipeline{256, 2, 1u << 30}}) {
    test::TempFile file;
    { auto idle = start_on(file.path, p); }
    {
      auto busy = start_on(file.path, p);
      for (const ReportCall& call : test::rounds_of_calls(10)) test::write_call(*busy, call);
    }
    {
      auto failed = start_on(open_failing({"/dev/full", kFullReport}), "/dev/full",
                             p.formatters, p.batch_bytes, p.plain_bytes);
      failure_of([&] {
        for (int k = 0; k < 20; ++k) failed->put_record(std::string(100, 'x'));
      });
    }
  }
}

}  // namespace
}  // namespace df
