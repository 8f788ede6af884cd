/*
 * Turns the tables a run hands over into plain series, titles and peaks for one basin.
 * BasinGatherer holds that basin in current_: basin() starts it afresh, and the later calls fill
 * it through rain_series and flood_series. A reader must therefore take current() before the next
 * basin() call. The free functions keep no state, and chart_name and is_chart_name must agree on
 * one pattern.
 */
#include "export/basin_results.h"

#include "arith/kept_flags.h"
#include "export/utf8_text.h"

namespace df {

// Joins 20 words of 4 bytes, counted from 1, before decoding, since a character may straddle two
// words. A title of blanks gives an empty string.
std::string title_text(const Title& TITLE) {
  std::string bytes;
  for (int k = 1; k <= 20; ++k) bytes.append(TITLE(k).c, 4);
  const std::string text = utf8_text(bytes, true);
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<Series> rain_series(std::int32_t NYEAR, const Years& IYEAR,
                                const RainfallTable& REFF, std::int32_t NRAIN,
                                float TSTEP) {
  KeptFlags kept;
  std::vector<Series> all;
  for (std::int32_t I = 1; I <= NYEAR; ++I) {
    Series s;
    s.years = IYEAR(I);
    for (std::int32_t J = 1; J <= NRAIN; ++J) {
      s.time.push_back(static_cast<float>(J) * TSTEP);
      s.value.push_back(REFF(J, I).v);
    }
    all.push_back(std::move(s));
  }
  return all;
}

Series flood_series(std::int32_t years, const Ordinates& TUH,
                    const Hydrograph& QFL) {
  Series s;
  s.years = years;
  for (int K = 1; K <= 50; ++K) {
    s.time.push_back(TUH(K).v);
    s.value.push_back(QFL(K).v);
  }
  return s;
}

// Rows count from 1, so 0 can mean that there is none. The >= lets a later equal value win: 3, 7,
// 7 gives row 3.
std::size_t peak_row(const Series& s) {
  std::size_t best = 0;
  for (std::size_t k = 0; k < s.value.size(); ++k)
    if (best == 0 || s.value[k] >= s.value[best - 1]) best = k + 1;
  return best;
}

std::string chart_name(std::int32_t job, std::int32_t basin) {
  return "chart_" + std::to_string(job) + "_" + std::to_string(basin) + ".svg";
}

namespace {

// A number as std::to_string writes one from 1 up: digits, no leading zero.
bool counted_from_one(std::string_view digits) {
  // Ten digits are enough for the largest job or basin number, 2147483647.
  if (digits.empty() || digits.size() > 10 || digits.front() == '0') return false;
  for (const char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool is_chart_name(std::string_view name) {
  constexpr std::string_view kHead = "chart_", kTail = ".svg";
  if (!name.starts_with(kHead) || !name.ends_with(kTail)) return false;
  // The head ends in an underscore and the tail begins with a dot, so they cannot overlap and this
  // length cannot wrap below zero.
  name = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  const std::size_t underscore = name.find('_');
  // A second underscore falls into the basin part and fails the digit test, so chart_1_2_3.svg is
  // refused.
  return underscore != std::string_view::npos && counted_from_one(name.substr(0, underscore)) &&
         counted_from_one(name.substr(underscore + 1));
}

void BasinGatherer::basin(std::int32_t job, std::int32_t basin, std::int32_t method,
                          const Title& title) {
  current_ = BasinResults{};
  current_.job = job;
  current_.basin = basin;
  current_.method = method;
  current_.title = title_text(title);
}

// AREA wins wherever it stands among the inputs; otherwise zones of 2.0 and 3.5 give 5.5. An empty
// result stays distinct from an area of zero.
std::optional<float> basin_area(const BasinResults& b) {
  KeptFlags kept;
  std::optional<float> zones;
  for (const BasinInput& in : b.inputs) {
    if (in.name == "AREA") return in.value;
    if (in.name == "ZAREA") zones = zones.value_or(0.0f) + in.value;
  }
  return zones;
}

// The job's inputs come before its basin begins, and are left behind when
// it does.
void BasinGatherer::input(const InputValue& value) {
  // The name and unit are stored as views, so the field's text must outlive the gathered results.
  current_.inputs.push_back({value.field->name, value.field->unit, value.ordinal, value.value});
}

void BasinGatherer::effective_rainfall(std::int32_t NYEAR, const Years& IYEAR,
                                       const RainfallTable& REFF, std::int32_t NRAIN,
                                       const real& TSTEP) {
  current_.rain_step = TSTEP.v;
  // Assigned, so a second call replaces the rainfall, while floods and peaks add up until the next
  // basin.
  current_.rain = rain_series(NYEAR, IYEAR, REFF, NRAIN, TSTEP.v);
}

void BasinGatherer::flood(std::int32_t years, const Ordinates& TUH, const Hydrograph& QFL) {
  current_.floods.push_back(flood_series(years, TUH, QFL));
}

void BasinGatherer::kajiyama_peak(std::int32_t years, const real& CK, const real& QPK) {
  current_.peaks.push_back({years, CK.v, QPK.v});
}

void BasinGatherer::rational_peak(std::int32_t years, const real& C, const real& QR) {
  current_.peaks.push_back({years, C.v, QR.v});
}

}  // namespace df
