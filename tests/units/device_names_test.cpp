/*
 * Looks names up with find_device and checks which device each one means, if any, and the name the
 * unit keeps afterwards. The match ignores case and takes either the whole name or the part before
 * its last full stop. A second test checks the host path that device_path gives for each device,
 * or null for those without one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "units/device_names.h"

namespace df {
namespace {

struct Case {
  const char* name;
  std::optional<Device> device;
  // Compared only when a device is expected, so the cases without one leave it empty.
  const char* kept = "";  // the unit's name once connected
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << '"' << c.name << '"';
  if (c.device)
    *os << ", kept as \"" << c.kept << '"';
  else
    *os << ", no device";
}

class DeviceNames : public testing::TestWithParam<Case> {};

TEST_P(DeviceNames, RecognisesTheWholeNameOrTheStemBeforeTheLastFullStop) {
  const Case& c = GetParam();
  const auto found = find_device(c.name);
  // Stops the test on a mismatch, so both optionals hold a value inside the if below.
  ASSERT_EQ(found.has_value(), c.device.has_value()) << c.name;
  if (found) {
    EXPECT_EQ(found->device, *c.device) << c.name;
    EXPECT_EQ(found->name, c.kept) << c.name;
  }
}

// The kept name is the stem as typed, "prn" for "prn.lst", except that USER in any case becomes
// CON. "prn.a.b" fails because its stem is "prn.a", and "PRN " because the blank is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceNames,
    testing::Values(
        Case{"CON", Device::Con, "CON"}, Case{"con", Device::Con, "con"},
        // USER counts as CON, and the unit is then named CON
        Case{"USER", Device::Con, "CON"}, Case{"User.dat", Device::Con, "CON"},
        Case{"user", Device::Con, "CON"},
        Case{"PRN", Device::Prn, "PRN"}, Case{"prn.lst", Device::Prn, "prn"},
        Case{"LPT1", Device::Prn, "LPT1"}, Case{"lpt2", Device::Lpt2, "lpt2"},
        Case{"LPT3.out", Device::Lpt3, "LPT3"}, Case{"Lpt4", Device::Lpt4, "Lpt4"},
        Case{"COM1", Device::Com1, "COM1"}, Case{"aux", Device::Com1, "aux"},
        Case{"LINE.x", Device::Com1, "LINE"}, Case{"NUL", Device::Nul, "NUL"},
        Case{"nul.txt", Device::Nul, "nul"}, Case{"ERR", Device::Err, "ERR"},
        Case{"err.log", Device::Err, "err"},
        // the stem before the LAST full stop, of 3 or 4 characters
        Case{"prn.a.b", std::nullopt}, Case{"a.prn", std::nullopt},
        Case{"/tmp/con.dat", std::nullopt}, Case{"dir/NUL", std::nullopt},
        Case{"CONX", std::nullopt}, Case{"CO", std::nullopt},
        Case{"LPT5", std::nullopt}, Case{"COM2", std::nullopt},
        Case{"report.txt", std::nullopt}, Case{".con", std::nullopt},
        Case{"CON.", Device::Con, "CON"}, Case{"PRN ", std::nullopt}),
    [](const testing::TestParamInfo<Case>& info) {
      return "case" + std::to_string(info.index);
    });

TEST(DevicePaths, PrintersAndTheSerialPortAreTheHostsDeviceFiles) {
  // Host numbers start at 0, so LPT2 is lp1; PRN and LPT1 are one device and share lp0.
  EXPECT_STREQ(device_path(Device::Prn), "/dev/lp0");
  EXPECT_STREQ(device_path(Device::Lpt2), "/dev/lp1");
  EXPECT_STREQ(device_path(Device::Lpt3), "/dev/lp2");
  EXPECT_STREQ(device_path(Device::Lpt4), "/dev/lp3");
  EXPECT_STREQ(device_path(Device::Com1), "/dev/ttyS0");
  EXPECT_EQ(device_path(Device::Con), nullptr);
  EXPECT_EQ(device_path(Device::Nul), nullptr);
  EXPECT_EQ(device_path(Device::Err), nullptr);
}

}  // namespace
}  // namespace df
