// The results of a run as typed columns, one entry a row, in the order of
// the run: what a data frame is built from, number for number, and what the
// CSV is written from when it is asked for after the run (csv_text).  The
// texts of a row (title, quantity, name, unit) are kept once each and named
// by their index; a real that a row leaves empty (its time, its coefficient)
// is a NaN, which no stored result can be, since a store that makes one ends
// the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/result_rows.h"

namespace df {

struct ResultTable {
  std::vector<std::int32_t> job, basin, method, return_period_years, step;
  std::vector<std::uint32_t> title, quantity, name, unit;  // indices into texts
  std::vector<float> time_h, coefficient, value;           // NaN: none
  std::vector<float> francou_rodier_k;                     // NaN: none
  std::vector<std::string> texts;

  std::size_t size() const { return value.size(); }
  void add(const ResultRow& row);
  // Row k as the CSV writes it; its texts are views of `texts`.
  ResultRow row(std::size_t k) const;
  // The index of a text, added the first time it is met.
  std::uint32_t text_index(std::string_view text);

 private:
  // A run's rows come in long stretches of one title, quantity, name and
  // unit: each column asks the index only when its text changes.
  std::uint32_t column_text(std::size_t column, std::string_view text);

  std::unordered_map<std::string, std::uint32_t> index_;
  std::uint32_t last_[4] = {kNoText, kNoText, kNoText, kNoText};
  static constexpr std::uint32_t kNoText = 0xFFFFFFFFu;
};

// The sink that keeps a run's rows in a table.
class ResultColumns final : public ResultRows {
 public:
  const ResultTable& table() const { return table_; }
  ResultTable take() { return std::move(table_); }

 private:
  void row(const ResultRow& row) override { table_.add(row); }

  ResultTable table_;
};

}  // namespace df
