// The results of a run as typed rows of numbers, one a result, in the order
// of the run: what a data frame's columns are built from, number for
// number, and what the CSV is written from when it is asked for after the
// run (csv_text).  The texts of a row (title, quantity, name, unit) are
// kept one after another in one buffer and named by their index; a row
// takes the text of the row before it where it is the same, so that a
// run's thousand rows make a few dozen texts and no allocation of their
// own.  A real that a row leaves empty (its time, its coefficient, a
// peak's K) is a NaN, which no stored result can be, since a store that
// makes one ends the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/result_rows.h"

namespace df {

struct ResultTable {
  struct Row {
    std::int32_t job, basin, method, return_period_years, step;
    std::uint32_t title, quantity, name, unit;  // indices of texts
    float time_h, coefficient, value;           // NaN: none
    float francou_rodier_k;                     // a peak's K; NaN: none
  };
  struct Text {
    std::uint32_t offset, size;  // in text_bytes
  };

  std::vector<Row> rows;
  std::string text_bytes;
  std::vector<Text> texts;

  std::size_t size() const { return rows.size(); }
  std::string_view text(std::uint32_t k) const {
    return std::string_view(text_bytes).substr(texts[k].offset, texts[k].size);
  }
  void add(const ResultRow& row);
  // Row k as the CSV writes it; its texts are views of text_bytes.
  ResultRow row(std::size_t k) const;
  // Whether every index and every text lies within the table (one put
  // back together from its parts).
  bool whole() const;

 private:
  std::uint32_t text_of(std::uint32_t Row::*column, std::string_view given);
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
