#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "units/disk_unit.h"
#include "errors/error.h"
#include "temp_file.h"

namespace df {
namespace {

std::string read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The report's file, opened as the report is.
struct TempFile : test::TempFile {
  using test::TempFile::TempFile;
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
  unit.put_record("ABCDEFGHIJ");  // 12 bytes: one full buffer goes out
  EXPECT_EQ(read_all(file.path), "ABCDEFGH");
  unit.write_out();
  EXPECT_EQ(read_all(file.path), "ABCDEFGHIJ\r\n");
  unit.put_record("K");
  unit.close();
  EXPECT_EQ(read_all(file.path), "ABCDEFGHIJ\r\nK\r\n");
}

TEST(DiskUnit, TheDefaultBufferHoldsASmallReportUntilTheClose) {
  TempFile file;
  DiskUnit unit(file.open_for_report(), file.path);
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
    for (int k = 0; k < 3000; ++k) {
      const std::string r = " LINE " + std::to_string(k) + std::string(k % 120, '-');
      unit.put_record(r);
      expected += r + "\r\n";
    }
    unit.close();
  }
  EXPECT_GT(expected.size(), DiskUnit::kBufferSize);
  EXPECT_EQ(read_all(file.path), expected);
}

TEST(DiskUnit, AFailingWriteWhenTheBufferIsFullIsAWriteReport) {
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

}  // namespace
}  // namespace df
