// The names that reach a character device instead of a disk file, and what
// they are on this host.
//
// A name is a device name as a whole or by the part before its last full
// stop when that part has 3 or 4 characters (PRN and prn.lst both name the
// printer), in any letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace df {

enum class Device { Con, Prn, Lpt2, Lpt3, Lpt4, Com1, Nul, Err };

struct DeviceName {
  Device device;
  std::string name;  // the name without the part after the full stop; CON for USER
};

// The device a name reaches, if any.  USER counts as CON, LPT1 as PRN, AUX
// and LINE as COM1.
std::optional<DeviceName> find_device(std::string_view name);

// The host's device file of a printer or the serial port; nullptr for the
// devices that are streams of the program (CON, ERR) or nothing at all (NUL).
const char* device_path(Device device);

// How the device is called in a report: "printer", "serial port", ...
const char* device_kind(Device device);

}  // namespace df
