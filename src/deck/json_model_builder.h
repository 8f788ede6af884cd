// The values of a JSON deck's parse taken into the deck model, job by job
// as the parse hands them on: every value checked against its card's
// columns, the counts against their lists, the basins against their job's
// METHOD, each error at its place.
#pragma once

#include <cstdint>
#include <string_view>
#include <string>
#include <vector>

#include "deck/deck_json.h"
#include "deck/deck_model.h"
#include "deck/json_line_index.h"
#include "deck/json_raw.h"

namespace df {

class ModelBuilder {
 public:
  // `places`, when given, receives the place of every value.
  ModelBuilder(std::vector<JsonPlace>* places, const LineIndex& lines)
      : places_(places), lines_(lines) {}

  // A job of the deck, as soon as its object ends; `path` is jobs[K].
  void add_job(const RawJob& raw, const std::string& path);
  // The deck, once the document ends: its own fields, its jobs, and what
  // the jobs must agree on (the return periods of every job).
  Deck finish(const RawDeck& raw);

 private:
  [[noreturn]] void fail(Span at, std::string path, std::string message) const {
    throw JsonFailure{at, std::move(path), std::move(message)};
  }
  void place(const void* value, std::int32_t field, Span at) {
    if (places_) places_->push_back({value, field, at.begin, at.end});
  }

  // The value of field f; its path (for an error) is the parent's and the
  // field's name, with the index of a list's entry when `index` is given.
  FieldValue value(const ModelField& f, const RawValue& v, const std::string& parent,
                   long index = -1) const;
  void fill(Record& r, const RawObject& o, const std::string& path,
            const std::vector<std::string_view>& counts);
  void count(Record& r, const RawObject& o, std::string_view name, std::size_t size,
             std::size_t least, const std::string& path, std::string_view list);
  std::vector<Record> records(RecordKind kind, const std::vector<RawObject>& raw,
                              const std::string& path);
  DeckStorm storm(const RawStorm& raw, const std::string& path);
  DeckBasin basin(const RawBasin& raw, std::int32_t METHOD, const std::string& path);
  DeckJob job(const RawJob& raw, const std::string& path);
  void agree_on_periods(std::int32_t NYEAR, bool nyear_given) const;

  std::vector<JsonPlace>* places_;
  const LineIndex& lines_;
  Deck deck_;
  // The return periods of each job, checked against NYEAR at the end.
  struct Periods {
    std::size_t size;
    Span at;
    std::string path;
  };
  std::vector<Periods> periods_;
};

}  // namespace df
