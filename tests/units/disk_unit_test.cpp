#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "units/disk_unit.h"
#include "errors/error.h"
#include "recio/writer.h"
#include "file_limit.h"
#include "temp_file.h"

namespace df {
namespace {

// Opens the file afresh, so it sees only what the unit has written out, not what is still in its
// buffer.
std::string read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string times(const std::string& s, int n) {
  std::string all;
  for (int k = 0; k < n; ++k) all += s;
  return all;
}

// The report's file, opened as the report is.
struct TempFile : test::TempFile {
  using test::TempFile::TempFile;
  // Without O_TRUNC the old contents survive the open, which leaves the cut to the unit's first
  // record.
  Fd open_for_report() const { return Fd(::open(path.c_str(), O_WRONLY)); }
};

const std::string kFullReport =
    "\r\nrun-time error F6420: WRITE(/dev/full)\r\n"
    "- the report could not be written: No space left on device\r\n";

TEST(DiskUnit, WritesEachRecordAsItsCharactersAndCrLf) {
  TempFile file;
  DiskUnit unit(file.open_for_report(), file.path);
  unit.put_record("1");
  unit.put_record("");
  unit.put_record("          TITLE   ");
  unit.put_record("0 A");
  unit.close();
  EXPECT_EQ(read_all(file.path), "1\r\n\r\n          TITLE   \r\n0 A\r\n");
}

TEST(DiskUnit, CutsAnOlderLongerFileAtTheFirstRecord) {
  TempFile file(std::string(5000, 'o'));
  DiskUnit unit(file.open_for_report(), file.path);
  EXPECT_EQ(read_all(file.path).size(), 5000u) << "nothing is cut before the first record";
  unit.put_record(" NEW");
  unit.close();
  EXPECT_EQ(read_all(file.path), " NEW\r\n");
}

TEST(DiskUnit, KeepsTheBytesInItsBufferUntilFullOrWrittenOut) {
  TempFile file;
  DiskUnit unit(file.open_for_report(), file.path, 8);
  // The first 8 bytes leave and "IJ\r\n" stays behind until write_out.
  unit.put_record("ABCDEFGHIJ");  // 12 bytes: one full buffer goes out
  EXPECT_EQ(read_all(file.path), "ABCDEFGH");
  unit.write_out();
  EXPECT_EQ(read_all(file.path), "ABCDEFGHIJ\r\n");
  unit.put_record("K");
  unit.close();
  EXPECT_EQ(read_all(file.path), "ABCDEFGHIJ\r\nK\r\n");
}

// Every write but the last fills whole blocks of the file, each where the
// last ended, though a record may be split between two writes.
TEST(DiskUnit, WritesTheFileInWholeBlocks) {
  TempFile file;
  DiskUnit unit(file.open_for_report(), file.path, 16);
  unit.put_record("ABCDEFGHIJ");  // 12 bytes: less than a block
  EXPECT_EQ(read_all(file.path), "");
  unit.put_record("KLM");  // 17 bytes: one block goes out
  EXPECT_EQ(read_all(file.path), "ABCDEFGHIJ\r\nKLM\r");
  for (int k = 0; k < 5; ++k) unit.put_record("nopq");  // 30 bytes in all: 47
  EXPECT_EQ(read_all(file.path).size(), 32u);
  unit.close();
  EXPECT_EQ(read_all(file.path), "ABCDEFGHIJ\r\nKLM\r\n" + times("nopq\r\n", 5));
}

TEST(DiskUnit, TheDefaultBufferHoldsASmallReportUntilTheClose) {
  TempFile file;
  DiskUnit unit(file.open_for_report(), file.path);
  // Each record takes 130 + 2 bytes, 13200 in all, which must fit the default buffer for the file
  // to stay empty.
  for (int k = 0; k < 100; ++k) unit.put_record(std::string(130, 'x'));
  EXPECT_EQ(read_all(file.path), "");
  unit.close();
  EXPECT_EQ(read_all(file.path).size(), 100u * 132u);
}

TEST(DiskUnit, AReportLargerThanTheBufferIsWrittenWhole) {
  TempFile file;
  std::string expected;
  {
    DiskUnit unit(file.open_for_report(), file.path);
    for (int k = 0; k < 20000; ++k) {
      const std::string r = " LINE " + std::to_string(k) + std::string(k % 120, '-');
      unit.put_record(r);
      expected += r + "\r\n";
    }
    unit.close();
  }
  EXPECT_GT(expected.size(), DiskUnit::kWidenAfter + DiskUnit::kBufferSize * DiskUnit::kWidening);
  EXPECT_EQ(read_all(file.path), expected);
}

// The writer builds each record in the unit's buffer; a buffer too small
// for a record lends no room and the record is handed over whole.  The
// file is the same bytes whatever the buffer.
TEST(DiskUnit, RecordsBuiltInItsBufferAreTheRecordsOfTheReport) {
  const Layout line("17X,106A1");
  const Layout labelled("9X,F7.1,'-',106A1");
  const Layout row("1X,F5.1,3(1X,F7.2)");
  const std::string cells = "I" + std::string(104, '*') + "I";
  const CharRun grid{cells.data(), static_cast<std::uint32_t>(cells.size())};
  std::string expected;
  for (int k = 0; k < 40; ++k) {
    expected += std::string(17, ' ') + cells + "\r\n";
    expected += std::string(9, ' ') + "  150.0-" + cells + "\r\n";
    expected += "   2.5    1.25     .00  100.00\r\n";
  }
  for (const std::size_t buffer : {std::size_t{16}, std::size_t{200}, std::size_t{1100},
                                   std::size_t{4096}, DiskUnit::kBufferSize}) {
    TempFile file;
    DiskUnit unit(file.open_for_report(), file.path, buffer);
    for (int k = 0; k < 40; ++k) {
      LAYOUT_WRITE(unit, line, {grid});
      LAYOUT_WRITE(unit, labelled, {150.0f, grid});
      LAYOUT_WRITE(unit, row, {2.5f, 1.25f, 0.0f, 100.0f});
    }
    unit.close();
    EXPECT_EQ(read_all(file.path), expected) << "a buffer of " << buffer << " bytes";
  }
}

// A record that the writer gives up while building it (a fault of the
// program's own layout) is not sent: the report holds the records before
// it and goes on with the next.
TEST(DiskUnit, ARecordLeftUnfinishedIsNotSent) {
  TempFile file;
  DiskUnit unit(file.open_for_report(), file.path);
  const Layout two_records("I3,/,I3,'-IS-A-LONG-TEXT'");
  EXPECT_THROW(LAYOUT_WRITE(unit, two_records, {1, 2.5f}), RunError);
  LAYOUT_WRITE(unit, two_records, {7});  // and an empty record: no item for the second I3
  unit.close();
  EXPECT_EQ(read_all(file.path), "  1\r\n  7\r\n\r\n");
}

TEST(DiskUnit, AFailingWriteWhenTheBufferIsFullIsAWriteReport) {
  // The 42 bytes of the record overflow a buffer of 16, so the error comes from put_record, before
  // any close.
  DiskUnit unit(Fd(::open("/dev/full", O_WRONLY)), "/dev/full", 16);
  try {
    unit.put_record(std::string(40, 'x'));
    FAIL() << "no report";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, kFullReport);
    EXPECT_EQ(e.status, 1);
  }
  // The unit is finished: its close neither writes again nor reports again.
  EXPECT_NO_THROW(unit.close());
}

TEST(DiskUnit, AFailingWriteAtTheCloseIsAWriteReportOnlyOnce) {
  // With the default buffer the 4 bytes wait, and the error comes from the close instead.
  DiskUnit unit(Fd(::open("/dev/full", O_WRONLY)), "/dev/full");
  unit.put_record(" A");
  try {
    unit.close();
    FAIL() << "no report";
  } catch (const RunError& e) {
    EXPECT_EQ(e.text, kFullReport);
  }
  EXPECT_NO_THROW(unit.close());
  unit.close_quietly();
}

// ---- a write that fails partway ----

// The text of the report that `body` raises, under a file-size limit.
std::string report_under_limit(rlim_t limit, const std::function<void()>& body) {
  // A body that ends without a RunError gives "no report", which then fails the caller's
  // comparison.
  return test::under_file_limit(limit, [&] {
    try {
      body();
    } catch (const RunError& e) {
      return e.text;
    }
    return std::string("no report");
  });
}

// Records of many lengths, some longer than the smaller buffers.
std::vector<std::string> varied_records() {
  // Every seventh record is empty and the longest has 68 characters. The list is the same on each
  // call, so the expected text and the written records agree.
  std::vector<std::string> records;
  for (int k = 0; k < 400; ++k)
    records.push_back(k % 7 == 0 ? "" : " LINE " + std::to_string(k) + std::string(k % 60, '-'));
  return records;
}

std::string report_text(const std::string& name, const std::string& description) {
  return "\r\nrun-time error F6420: WRITE(" + name + ")\r\n- " + description + "\r\n";
}

// Whatever the limit and the buffer, the file keeps every record that
// reached it whole and nothing of the record the limit cut.
TEST(DiskUnit, AWriteThatFailsPartwayIsCutBackToTheLastCompleteRecord) {
  std::string whole;
  for (const std::string& r : varied_records()) whole += r + "\r\n";
  for (const std::size_t buffer : {std::size_t{16}, std::size_t{64}, DiskUnit::kBufferSize}) {
    for (const rlim_t limit : {1, 2, 3, 17, 100, 1000, 4097, 10000}) {
      // A limit at or above the full size would cut nothing and raise no report.
      ASSERT_LT(limit, whole.size());
      TempFile file;
      const std::string text = report_under_limit(limit, [&] {
        DiskUnit unit(file.open_for_report(), "report.txt", buffer);
        for (const std::string& r : varied_records()) unit.put_record(r);
        unit.close();
      });
      // Bytes 0 to limit - 1 reach the file, so the last LF among them ends the last whole record.
      // The text starts with records of 2 and 10 bytes: limit 1 keeps nothing, 2 and 3 keep 2
      // bytes, and 17 keeps 12.
      const std::size_t last_end = whole.rfind('\n', limit - 1);
      const std::string kept = last_end == std::string::npos ? "" : whole.substr(0, last_end + 1);
      EXPECT_EQ(read_all(file.path), kept) << "buffer " << buffer << ", limit " << limit;
      EXPECT_EQ(text, report_text("report.txt", "the report could not be written: File too large"))
          << "buffer " << buffer << ", limit " << limit;
    }
  }
}

// The record that passes the limit stops the run, not one before it nor one
// after, and the file keeps the records before it.  Records of 12 bytes end
// at 12, 24, 36, 48: under 24 and 35 the third passes it, under 36 the
// fourth.  A record longer than the buffer (2102 bytes after one of 12, so
// ending at 2114) passes 2113 by its line end alone.
TEST(DiskUnit, TheRecordThatPassesTheLimitIsTheOneReported) {
  const std::vector<std::string> short_ones(6, "ABCDEFGHIJ");
  const std::vector<std::string> a_long_one = {"ABCDEFGHIJ", std::string(2100, 'x'), "K", "L"};
  const struct {
    std::size_t buffer;
    rlim_t limit;
    const std::vector<std::string>& records;
    std::size_t passes;  // the record, from 1
  } cases[] = {{16, 24, short_ones, 3},
               {16, 35, short_ones, 3},
               {16, 36, short_ones, 4},
               {DiskUnit::kBufferSize, 24, short_ones, 3},
               {DiskUnit::kBufferSize, 35, short_ones, 3},
               {DiskUnit::kBufferSize, 36, short_ones, 4},
               {16, 2113, a_long_one, 2},
               {16, 2114, a_long_one, 3}};
  for (const auto& c : cases) {
    TempFile file;
    const std::string put = test::under_file_limit(c.limit, [&] {
      DiskUnit unit(file.open_for_report(), "report.txt", c.buffer);
      for (std::size_t k = 0; k < c.records.size(); ++k) {
        try {
          unit.put_record(c.records[k]);
        } catch (const RunError&) {
          return std::to_string(k + 1);
        }
      }
      return std::string("none");
    });
    std::string kept;
    for (std::size_t k = 0; k + 1 < c.passes; ++k) kept += c.records[k] + "\r\n";
    EXPECT_EQ(put, std::to_string(c.passes)) << "buffer " << c.buffer << ", limit " << c.limit;
    EXPECT_EQ(read_all(file.path), kept) << "buffer " << c.buffer << ", limit " << c.limit;
  }
}

// A file that may grow but not shrink (a sealed memory file): the cut back
// fails, and the report says so.
TEST(DiskUnit, ACutThatFailsIsSaidInTheReport) {
  const std::string text = report_under_limit(100, [] {
    const int fd = ::memfd_create("report", MFD_ALLOW_SEALING);
    // Leaves the body as a RunError so that its text comes back as the result and the test can
    // skip itself below. Only shrinking is sealed, so writes may still extend the file.
    if (fd < 0 || ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK) != 0) throw RunError{"no memfd", 0};
    DiskUnit unit(Fd(fd), "report.txt", 64);
    // A record takes 23 bytes: four make 92, and the limit of 100 stops the fifth after 8. Cutting
    // back to 92 would shrink the file, which the seal refuses.
    for (int k = 0; k < 20; ++k) unit.put_record(" RECORD OF THE REPORT");
    unit.close();
  });
  if (text == "no memfd") GTEST_SKIP() << "this host has no sealed memory files";
  EXPECT_EQ(text, report_text("report.txt",
                              "the report could not be written: File too large; its last record, "
                              "written in part, could not be cut off: Operation not permitted"));
}

}  // namespace
}  // namespace df
