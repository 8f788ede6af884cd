#include "export/result_table.h"

#include <cmath>
#include <limits>
#include <optional>

namespace df {
namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

std::optional<float> present(float v) {
  return std::isnan(v) ? std::nullopt : std::optional<float>(v);
}

}  // namespace

std::uint32_t ResultTable::text_index(std::string_view text) {
  if (index_.empty() && !texts.empty())  // a table put back together from its parts
    for (std::uint32_t k = 0; k < texts.size(); ++k) index_.emplace(texts[k], k);
  const auto [at, added] = index_.emplace(std::string(text), static_cast<std::uint32_t>(texts.size()));
  if (added) texts.emplace_back(text);
  return at->second;
}

std::uint32_t ResultTable::column_text(std::size_t column, std::string_view text) {
  std::uint32_t& last = last_[column];
  if (last == kNoText || texts[last] != text) last = text_index(text);
  return last;
}

void ResultTable::add(const ResultRow& r) {
  job.push_back(r.job);
  basin.push_back(r.basin);
  method.push_back(r.method);
  return_period_years.push_back(r.return_period_years);
  step.push_back(r.step);
  title.push_back(column_text(0, r.title));
  quantity.push_back(column_text(1, r.quantity));
  name.push_back(column_text(2, r.name));
  unit.push_back(column_text(3, r.unit));
  time_h.push_back(r.time_h.value_or(kNone));
  coefficient.push_back(r.coefficient.value_or(kNone));
  value.push_back(r.value);
  francou_rodier_k.push_back(r.francou_rodier_k.value_or(kNone));
}

ResultRow ResultTable::row(std::size_t k) const {
  ResultRow r;
  r.job = job[k];
  r.basin = basin[k];
  r.title = texts[title[k]];
  r.method = method[k];
  r.quantity = texts[quantity[k]];
  r.name = texts[name[k]];
  r.unit = texts[unit[k]];
  r.return_period_years = return_period_years[k];
  r.step = step[k];
  r.time_h = present(time_h[k]);
  r.coefficient = present(coefficient[k]);
  r.value = value[k];
  r.francou_rodier_k = present(francou_rodier_k[k]);
  return r;
}

}  // namespace df
