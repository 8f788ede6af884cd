// The results of a run as rows of one value each, in the order of the run:
// what the CSV writes one a line, and what a data frame is built from.
// The job's inputs (the rainfall of its return periods, its storm cards)
// come once for every basin of the job, before the basin's own cards, and
// the results after them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/results.h"

namespace df {

// The quantity of the rows that hold the deck's own values, its inputs.
inline constexpr std::string_view kInputQuantity = "input";

struct ResultRow {
  std::int32_t job = 0;
  std::int32_t basin = 0;
  std::string_view title;    // UTF-8, without its surrounding blanks
  std::int32_t method = 0;   // the job's METHOD as the deck gives it
  std::string_view quantity; // "input", "effective_rainfall", "unit_hydrograph", ...
  std::string name;          // the deck's or the report's name: "AREA", "ZAREA(3)", "QHYD"
  std::string_view unit;     // "mm", "m3/s", "km2"; empty for counts, codes and ratios
  std::int32_t return_period_years = 0;  // 0: the row belongs to no return period
  std::int32_t step = 0;     // the rainfall step or the ordinate, from 1; 0: none
  std::optional<float> time_h;
  std::optional<float> coefficient;
  float value = 0.0f;
  // A peak's K on the Francou-Rodier scale, from the basin's area; none on
  // other rows and where K is undefined.
  std::optional<float> francou_rodier_k;
};

// Turns the results into rows and hands each to row(); rows_done() when a
// basin's rows are all out.
class ResultRows : public ResultSink {
 public:
  void basin(std::int32_t job, std::int32_t basin, std::int32_t method,
             const Title& title) override;
  void input(const InputValue& value) override;
  void effective_rainfall(std::int32_t NYEAR, const Years& IYEAR, const RainfallTable& REFF,
                          std::int32_t NRAIN, const real& TSTEP) override;
  void unit_hydrograph(const Ordinates& UH, const Ordinates& TUH) override;
  void basin_area(const real& AREA) override { AREA_ = AREA.v; }
  void flood(std::int32_t years, const Ordinates& TUH, const Hydrograph& QFL) override;
  void kajiyama_peak(std::int32_t years, const real& CK, const real& QPK) override;
  void rational_peak(std::int32_t years, const real& C, const real& QR) override;
  void basin_end() override;

 protected:
  virtual void row(const ResultRow& row) = 0;
  virtual void rows_done() {}

 private:
  ResultRow start(std::string_view quantity, std::string_view name, std::string_view unit) const;
  ResultRow input_row(const InputValue& value) const;
  std::optional<float> peak_k(float Q) const;
  ResultRow peak(std::string_view quantity, std::string_view name, std::int32_t years,
                 float coefficient, float value) const;

  std::int32_t job_ = 0, basin_ = 0, method_ = 0;
  std::string title_;
  std::optional<float> AREA_;  // the basin's, once its routine handed it on
  bool in_basin_ = false;
  std::int32_t inputs_job_ = 0;      // the job that job_inputs_ belong to
  std::vector<ResultRow> job_inputs_;  // the job's inputs, for each of its basins
  std::vector<ResultRow> waiting_;     // inputs read since the last basin ended
};

// The name of a field of a repeated card: ZAREA(3) for zone 3.
std::string input_name(std::string_view name, std::int32_t ordinal);

}  // namespace df
