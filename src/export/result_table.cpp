/*
 * Packs result rows into records of numbers, their texts held as indices into one shared run of
 * bytes. row() turns a record back into what add() was given. whole() checks that the indices and
 * extents stay inside the table.
 */
#include "export/result_table.h"

#include <cmath>
#include <limits>
#include <optional>

namespace df {
namespace {

// Stands for an absent optional in a float column, so a NaN given there reads back as absent.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// A one-basin run makes a few hundred rows: room for them at once.
constexpr std::size_t kFirstRows = 512;

std::optional<float> present(float v) {
  return std::isnan(v) ? std::nullopt : std::optional<float>(v);
}

}  // namespace

// Only the last row's text in the same column is compared: a run of rows named QHYD shares one
// entry, while a name that returns after another is stored again.
std::uint32_t ResultTable::text_of(std::uint32_t Row::*column, std::string_view given) {
  if (!rows.empty()) {
    const std::uint32_t last = rows.back().*column;
    if (text(last) == given) return last;
  }
  texts.push_back(Text{static_cast<std::uint32_t>(text_bytes.size()),
                       static_cast<std::uint32_t>(given.size())});
  text_bytes.append(given);
  return static_cast<std::uint32_t>(texts.size() - 1);
}

void ResultTable::add(const ResultRow& r) {
  if (rows.empty()) rows.reserve(kFirstRows);
  Row row;
  row.job = r.job;
  row.basin = r.basin;
  row.method = r.method;
  row.return_period_years = r.return_period_years;
  row.step = r.step;
  // text_of() compares with rows.back(), which must still be the row before, so this row is pushed
  // last.
  row.title = text_of(&Row::title, r.title);
  row.quantity = text_of(&Row::quantity, r.quantity);
  row.name = text_of(&Row::name, r.name);
  row.unit = text_of(&Row::unit, r.unit);
  row.time_h = r.time_h.value_or(kNone);
  row.coefficient = r.coefficient.value_or(kNone);
  row.value = r.value;
  row.francou_rodier_k = r.francou_rodier_k.value_or(kNone);
  rows.push_back(row);
}

ResultRow ResultTable::row(std::size_t k) const {
  const Row& t = rows[k];
  ResultRow r;
  r.job = t.job;
  r.basin = t.basin;
  r.title = text(t.title);
  r.method = t.method;
  r.quantity = text(t.quantity);
  r.name = std::string(text(t.name));
  r.unit = text(t.unit);
  r.return_period_years = t.return_period_years;
  r.step = t.step;
  r.time_h = present(t.time_h);
  r.coefficient = present(t.coefficient);
  r.value = t.value;
  r.francou_rodier_k = present(t.francou_rodier_k);
  return r;
}

bool ResultTable::whole() const {
  // The first test keeps the subtraction from wrapping: offset 10 and size 5 in 12 bytes fail, as
  // 5 > 2.
  for (const Text& t : texts)
    if (t.offset > text_bytes.size() || t.size > text_bytes.size() - t.offset) return false;
  for (const Row& r : rows)
    for (const std::uint32_t k : {r.title, r.quantity, r.name, r.unit})
      if (k >= texts.size()) return false;
  return true;
}

}  // namespace df
