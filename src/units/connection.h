// Opening the deck and the report by name: a device name reaches its
// device, any other name a disk file.  Each connection keeps what it
// reached, so that the report can never be put over the deck.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "units/deck_file.h"
#include "units/device_names.h"
#include "units/output_files.h"
#include "units/output_unit.h"

namespace df {

// What a unit reached: its device, and for a regular file (also one behind
// a standard stream) the file itself.
struct Reached {
  std::optional<Device> device;
  FileIdentity file;  // File for a regular file, None otherwise
};

// The same device (the null device excepted: it holds nothing), or the same
// regular file by whatever spelling, folder or link.
bool same_target(const Reached& a, const Reached& b);

struct DeckConnection {
  DeckInput input;
  Reached reached;
};

struct ReportConnection {
  std::string name;
  std::unique_ptr<OutputUnit> unit;
  Reached reached;
};

// The deck must exist (F6416 otherwise); CON reads the host's standard
// input, NUL is empty.  A deck that cannot be opened is F6417.
DeckConnection open_deck(const std::string& name, std::FILE* in);

// A missing report file is created; CON and ERR are the host's standard
// output and standard error, NUL discards.  A report that cannot be opened
// is F6417.
ReportConnection open_report(const std::string& name, std::FILE* out, std::FILE* err);

}  // namespace df
