/*
 * Feeds print records to a DeviceUnit and compares the bytes that reach its sink. The first
 * character of a record is a control that chooses what is sent before the rest, and the line end
 * is held back until the next record or the close. The sink writes into a string and a flag that
 * the test owns, so both can be read while the unit holds the sink.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "units/device_unit.h"

namespace df {
namespace {

// Keeps the device's bytes and whether it was finished.
class CaptureSink : public ByteSink {
 public:
  CaptureSink(std::string& bytes, bool& finished) : bytes_(bytes), finished_(finished) {}
  void send(std::string_view b) override { bytes_.append(b); }
  void finish() override { finished_ = true; }

 private:
  std::string& bytes_;
  bool& finished_;
};

struct Device {
  std::string bytes;
  bool finished = false;
  // Must stay the last member: the sink refers to the two above, which are thus made before the
  // unit and destroyed after it.
  DeviceUnit unit{std::make_unique<CaptureSink>(bytes, finished)};
};

struct Case {
  const char* what;
  std::vector<std::string> records;
  std::string bytes;  // before the close
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class DevicePrefixes : public testing::TestWithParam<Case> {};

TEST_P(DevicePrefixes, SendsThePrefixThenTheRecordFromItsSecondCharacter) {
  Device d;
  for (const std::string& r : GetParam().records) d.unit.put_record(r);
  EXPECT_EQ(d.bytes, GetParam().bytes);
  // Holds even for a single empty record, which sends no bytes but still leaves a line pending.
  EXPECT_TRUE(d.unit.line_pending());
}

// In the title case, "1" sends CR LF, form feed, backspace, blank and CR. The empty record then
// adds only the CR LF for the line before it, and the last record adds another CR LF and its text
// less the first of its ten blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevicePrefixes,
    testing::Values(
        Case{"blank first, nothing pending: no prefix", {" ABC"}, "ABC"},
        Case{"blank after a record: the line ends", {" A", " B"}, "A\r\nB"},
        Case{"new page, nothing pending", {"1X"}, "\r\n\f\b \rX"},
        Case{"new page, line pending", {" A", "1X"}, "A\r\n\f\b \rX"},
        Case{"overprint", {" A", "+B"}, "A\rB"},
        Case{"overprint, nothing pending", {"+B"}, "\rB"},
        Case{"blank line before, pending", {" A", "0B"}, "A\r\n\r\nB"},
        Case{"blank line before, nothing pending", {"0B"}, "\r\nB"},
        Case{"empty record is one blank", {" A", "", " B"}, "A\r\n\r\nB"},
        Case{"empty first record sends nothing", {""}, ""},
        Case{"other control characters act as blank", {" A", "2B"}, "A\r\nB"},
        Case{"the basin title on the screen",
             {"1", "", "          TITLE"},
             "\r\n\f\b \r\r\n\r\n         TITLE"}),
    [](const testing::TestParamInfo<Case>& info) {
      return "case" + std::to_string(info.index);
    });

TEST(DeviceUnit, CloseEndsAPendingLineOnceAndFinishesTheDevice) {
  Device d;
  d.unit.put_record(" LAST");
  d.unit.close();
  // The second close must add no further CR LF.
  d.unit.close();
  EXPECT_EQ(d.bytes, "LAST\r\n");
  EXPECT_TRUE(d.finished);
}

TEST(DeviceUnit, CloseWithNothingPendingSendsNothing) {
  Device d;
  d.unit.close();
  EXPECT_EQ(d.bytes, "");
  EXPECT_TRUE(d.finished);
}

// The stop message follows the pending line's CR LF, and the close still
// gives one more: the screen ends with an empty line.
TEST(DeviceUnit, EndingAPendingLineKeepsItPendingForTheClose) {
  Device d;
  d.unit.put_record(" TITLE");
  d.unit.end_pending_line();
  d.unit.close();
  EXPECT_EQ(d.bytes, "TITLE\r\n\r\n");
}

TEST(DeviceUnit, ALongRecordGoesOutWhole) {
  Device d;
  // The leading blank is the control character, so 200 of the 201 characters are sent.
  const std::string record = " " + std::string(200, 'x');
  d.unit.put_record(record);
  EXPECT_EQ(d.bytes, std::string(200, 'x'));
}

}  // namespace
}  // namespace df
