/*
 * Turns each result of a run into rows of one value and hands them to row(). basin() sets the job,
 * basin, method and title that start() puts into the rows after it, and basin_end() closes the
 * basin through rows_done(). Inputs that come outside a basin wait for the next basin(); those
 * that come inside one go out at once.
 */
#include "export/result_rows.h"

#include "export/basin_results.h"
#include "arith/kept_flags.h"
#include "run/envelopes.h"

namespace df {

std::string input_name(std::string_view name, std::int32_t ordinal) {
  std::string text(name);
  if (ordinal > 0) text += "(" + std::to_string(ordinal) + ")";
  return text;
}

// The title is a view of title_, so a row is good only until the next basin() changes it; a
// receiver that keeps rows must copy the text.
ResultRow ResultRows::start(std::string_view quantity, std::string_view name,
                            std::string_view unit) const {
  ResultRow r;
  r.job = job_;
  r.basin = basin_;
  r.title = title_;
  r.method = method_;
  r.quantity = quantity;
  r.name = std::string(name);
  r.unit = unit;
  return r;
}

ResultRow ResultRows::input_row(const InputValue& value) const {
  ResultRow r = start(kInputQuantity, input_name(value.field->name, value.ordinal), value.field->unit);
  r.return_period_years = value.years;
  r.value = value.value;
  return r;
}

// A job's inputs are read before its first basin begins: they are the
// inputs of every basin until another job begins.
void ResultRows::basin(std::int32_t job, std::int32_t basin, std::int32_t method,
                       const Title& title) {
  job_ = job;
  basin_ = basin;
  method_ = method;
  title_ = title_text(title);
  // Without this, a peak that comes before basin_area() would take its K from the area of the
  // basin before.
  AREA_.reset();
  in_basin_ = true;
  if (job != inputs_job_) {
    job_inputs_ = std::move(waiting_);
    inputs_job_ = job;
  }
  // A vector that was moved from has unspecified contents, so it is emptied here before new inputs
  // are gathered.
  waiting_.clear();
  // Each row is a copy, as job_inputs_ serves the job's later basins too; its job, basin, title
  // and method were filled in before this basin was known and are overwritten.
  for (ResultRow r : job_inputs_) {
    r.job = job_;
    r.basin = basin_;
    r.title = title_;
    r.method = method_;
    row(r);
  }
}

void ResultRows::input(const InputValue& value) {
  if (in_basin_) row(input_row(value));
  else waiting_.push_back(input_row(value));
}

void ResultRows::effective_rainfall(std::int32_t NYEAR, const Years& IYEAR,
                                    const RainfallTable& REFF, std::int32_t NRAIN,
                                    const real& TSTEP) {
  for (const Series& s : rain_series(NYEAR, IYEAR, REFF, NRAIN, TSTEP.v)) {
    for (std::size_t k = 0; k < s.value.size(); ++k) {
      ResultRow r = start("effective_rainfall", "REFF", "mm");
      r.return_period_years = s.years;
      r.step = static_cast<std::int32_t>(k + 1);
      r.time_h = s.time[k];
      r.value = s.value[k];
      row(r);
    }
  }
}

void ResultRows::unit_hydrograph(const Ordinates& UH, const Ordinates& TUH) {
  for (int K = 1; K <= 50; ++K) {
    ResultRow r = start("unit_hydrograph", "UH", "m3/s/mm");
    r.step = K;
    r.time_h = TUH(K).v;
    r.value = UH(K).v;
    row(r);
  }
}

void ResultRows::flood(std::int32_t years, const Ordinates& TUH, const Hydrograph& QFL) {
  const Series s = flood_series(years, TUH, QFL);
  const auto ordinate = [&](std::string_view quantity, std::string_view name, std::size_t k) {
    ResultRow r = start(quantity, name, "m3/s");
    r.return_period_years = years;
    r.step = static_cast<std::int32_t>(k + 1);
    r.time_h = s.time[k];
    r.value = s.value[k];
    return r;
  };
  for (std::size_t k = 0; k < s.value.size(); ++k) row(ordinate("flood_discharge", "QHYD", k));
  // peak_row() counts from 1 and ordinate() from 0: for peak row 7, k is 6 and the step comes out
  // as 7 again.
  ResultRow peak = ordinate("flood_peak", "QMAX", peak_row(s) - 1);
  peak.francou_rodier_k = peak_k(peak.value);
  row(peak);
}

std::optional<float> ResultRows::peak_k(float Q) const {
  // Without an area there is no K, but the peak still gets its row.
  if (!AREA_) return std::nullopt;
  return francou_rodier_k(*AREA_, Q);
}

ResultRow ResultRows::peak(std::string_view quantity, std::string_view name,
                           std::int32_t years, float coefficient, float value) const {
  ResultRow r = start(quantity, name, "m3/s");
  r.return_period_years = years;
  r.coefficient = coefficient;
  r.value = value;
  r.francou_rodier_k = peak_k(value);
  return r;
}

void ResultRows::kajiyama_peak(std::int32_t years, const real& CK, const real& QPK) {
  row(peak("kajiyama_peak", "QPK", years, CK.v, QPK.v));
}

void ResultRows::rational_peak(std::int32_t years, const real& C, const real& QR) {
  row(peak("rational_peak", "QR", years, C.v, QR.v));
}

void ResultRows::basin_end() {
  in_basin_ = false;
  rows_done();
}

}  // namespace df
