/*
 * Resolves a file name to a character device through one fixed table, trying the whole name before
 * the part ahead of its last full stop. The device found then selects a host path or a report word
 * in two separate switches.
 */
#include "units/device_names.h"

#include <array>
#include <cctype>

namespace df {
namespace {

struct Entry {
  std::string_view name;
  Device device;
};

// Keep names in capitals, since same_letters raises only its first argument. The count must match
// the rows: a spare one would hold an empty name, which an empty stem matches.
constexpr std::array<Entry, 12> kDevices{{
    {"CON", Device::Con},   {"USER", Device::Con},  {"PRN", Device::Prn},
    {"LPT1", Device::Prn},  {"LPT2", Device::Lpt2}, {"LPT3", Device::Lpt3},
    {"LPT4", Device::Lpt4}, {"COM1", Device::Com1}, {"AUX", Device::Com1},
    {"LINE", Device::Com1}, {"NUL", Device::Nul},   {"ERR", Device::Err},
}};

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters because toupper is undefined for negative char values other than EOF.
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(a[k])) != b[k]) return false;
  return true;
}

std::optional<Device> lookup(std::string_view stem) {
  for (const Entry& e : kDevices)
    if (same_letters(stem, e.name)) return e.device;
  return std::nullopt;
}

// The unit's name: the device name as given, but USER counts as CON.
DeviceName named(Device device, std::string_view stem) {
  return DeviceName{device, same_letters(stem, "USER") ? "CON" : std::string(stem)};
}

}  // namespace

std::optional<DeviceName> find_device(std::string_view name) {
  if (const auto d = lookup(name)) return named(*d, name);
  // For "prn.lst" the stop is at 3 and the stem "prn" matches; for "prn.a.b" it is at 5, so no
  // device is found.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (dot != 3 && dot != 4)) return std::nullopt;
  const std::string_view stem = name.substr(0, dot);
  if (const auto d = lookup(stem)) return named(*d, stem);
  return std::nullopt;
}

const char* device_path(Device device) {
  switch (device) {
    case Device::Prn: return "/dev/lp0";
    case Device::Lpt2: return "/dev/lp1";
    case Device::Lpt3: return "/dev/lp2";
    case Device::Lpt4: return "/dev/lp3";
    case Device::Com1: return "/dev/ttyS0";
    // Without a default label, compilers can warn when a new Device is not handled here.
    case Device::Con:
    case Device::Nul:
    case Device::Err: break;
  }
  return nullptr;
}

const char* device_kind(Device device) {
  switch (device) {
    case Device::Con: return "console";
    case Device::Prn:
    case Device::Lpt2:
    case Device::Lpt3:
    case Device::Lpt4: return "printer";
    case Device::Com1: return "serial port";
    case Device::Nul: return "null device";
    case Device::Err: return "standard error output";
  }
  return "device";
}

}  // namespace df
