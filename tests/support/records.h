// Test helpers: a unit that keeps the records written to it, and a fresh run
// whose deck is held in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "run/run.h"
#include "recio/unit.h"

namespace df::test {

// Keeps every record exactly as the writer built it (no line ends).
class RecordLog : public Unit {
 public:
  void put_record(std::string_view record) override { records.emplace_back(record); }
  std::vector<std::string> records;
};

// A run reading `deck` from memory and writing into two record logs.
struct MemoryRun {
  explicit MemoryRun(std::string deck) : cards(std::move(deck)), run(std::make_unique<Run>()) {
    run->attach(cards, report, screen);
  }
  TextDeck cards;
  RecordLog report;
  RecordLog screen;
  std::unique_ptr<Run> run;
};

}  // namespace df::test
