// The connection of the deck (unit 1), the report (unit 2) and the screen
// (unit 6), and the end of the run.
//
// Names come from the command line in the order in which the units are first
// used, or are asked for on the screen.  A name may be a device (CON, PRN,
// NUL, ...); the report on a disk file gets CR LF line ends, on a device the
// carriage-control prefixes.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "errors/error.h"
#include "recio/unit.h"
#include "units/output_files.h"

namespace df {

// What the program is started with: its arguments (file names, program name
// excluded) and its three standard streams.
struct DeckInput;

struct Host {
  std::vector<std::string> args;
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  // A deck that is not typed as cards (a JSON deck) is turned into its
  // cards here once it is opened, before its first card is read: the
  // function may read the whole input and hold the cards in its place, or
  // leave it as it is.  It ends the run with a RunError for a deck it cannot
  // turn.  The deck keeps its name and its file's identity for the outputs.
  std::function<void(DeckInput&)> translate_deck;
};

class Units {
 public:
  explicit Units(Host host);
  ~Units();
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;

  CardSource& deck();  // unit 1, connected by its first read
  Unit& report();      // unit 2, connected by its first write
  Unit& screen();      // unit 6, the standard output as a character device

  // Every file the run writes beside the report is claimed here before it
  // is made; the deck and the report are compared with the claims as soon
  // as their names are known (from the command line, or from a prompt),
  // before the report file is opened.
  OutputFiles& outputs();
  // Connects the report now, as its first record would.
  void connect_report();

  // Normal end: the stop message, every unit closed (the report written out
  // completely), the screen closed.
  void end_normally();
  // End on an error: the report on standard error, then every unit closed.
  // Returns the exit status of the error.
  int end_on_error(const RunError& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace df
