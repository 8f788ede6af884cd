// The results of one basin, gathered as the routines hand them on, for the
// exports that need the whole basin at once (the charts).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/method.h"
#include "run/results.h"

namespace df {

struct Series {
  std::int32_t years = 0;   // return period
  std::vector<float> time;  // hours (rainfall: the end of each step)
  std::vector<float> value;
};

struct PeakValue {
  std::int32_t years = 0;
  float coefficient = 0.0f;
  float value = 0.0f;  // m3/s
};

// A value of the basin's own cards (not the job's).
struct BasinInput {
  std::string_view name;  // "AREA"
  std::string_view unit;  // "km2"
  std::int32_t ordinal = 0;
  float value = 0.0f;
};

struct BasinResults {
  std::int32_t job = 0;
  std::int32_t basin = 0;
  std::int32_t method = 0;
  std::string title;            // without its surrounding blanks
  float rain_step = 0.0f;       // TSTEP, hours
  std::vector<Series> rain;     // effective rainfall, mm per step
  std::vector<Series> floods;   // m3/s
  std::vector<PeakValue> peaks; // Kajiyama or Rational
  std::vector<BasinInput> inputs;
};

// The basin's area as its card gives it (AREA, or the zones' ZAREA summed);
// none when no card gave one.
std::optional<float> basin_area(const BasinResults& b);

// The title's 80 bytes as UTF-8 (utf8_text: a character cut at the end of
// the field is left out), without the blanks around them.
std::string title_text(const Title& TITLE);

// The rainfall of REFF column by column as series, each step's time its end.
std::vector<Series> rain_series(std::int32_t NYEAR, const Years& IYEAR,
                                const RainfallTable& REFF, std::int32_t NRAIN,
                                float TSTEP);

// The 50 ordinates of a flood hydrograph as a series.
Series flood_series(std::int32_t years, const Ordinates& TUH,
                    const Hydrograph& QFL);

// The row of the highest value of a series, the latest of equal highs (as
// the plot's peak is found); 0 for an empty series.
std::size_t peak_row(const Series& s);

// The file name of a basin's chart: chart_<job>_<basin>.svg.
std::string chart_name(std::int32_t job, std::int32_t basin);

// Whether a file name is one that chart_name gives (job and basin from 1).
bool is_chart_name(std::string_view name);

// Gathers one basin: starts afresh at every basin.
class BasinGatherer : public ResultSink {
 public:
  void basin(std::int32_t job, std::int32_t basin, std::int32_t method,
             const Title& title) override;
  void input(const InputValue& value) override;
  void effective_rainfall(std::int32_t NYEAR, const Years& IYEAR, const RainfallTable& REFF,
                          std::int32_t NRAIN, const real& TSTEP) override;
  void flood(std::int32_t years, const Ordinates& TUH, const Hydrograph& QFL) override;
  void kajiyama_peak(std::int32_t years, const real& CK, const real& QPK) override;
  void rational_peak(std::int32_t years, const real& C, const real& QR) override;

  const BasinResults& current() const { return current_; }

 private:
  BasinResults current_;
};

}  // namespace df
