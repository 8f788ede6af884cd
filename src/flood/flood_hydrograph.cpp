#include "flood/flood_hydrograph.h"

#include <charconv>
#include <string>

#include "flood/convolution.h"
#include "flood/flood_tables.h"
#include "flood/hydrograph_plot.h"
#include "errors/error.h"
#include "recio/reader.h"
#include "recio/unit.h"

namespace df {
namespace {

// The option card: 1 asks for the convolution tables and the plots.
const Layout kOptionCard("I5");

constexpr std::int32_t kMaxYears = 12;      // columns of QHYD
constexpr std::int32_t kMaxRainSteps = 50;  // rows of REFF, columns of QBLK

void check_storage_limits(Run& run, const std::int32_t& NYEAR) {
  if (NYEAR > kMaxYears) raise_limit(run.in(), "NYEAR", NYEAR, kMaxYears, "return periods");
  if (run.STORM.NRAIN > kMaxRainSteps)
    raise_limit(run.in(), "NRAIN", run.STORM.NRAIN, kMaxRainSteps, "rainfall steps");
}

// A negative step would start the responses of later rainfall steps before
// the first row of the hydrograph.  Refused in the shape of the limit
// report, naming the option card's line (the last card read).
void refuse_negative_step(Run& run, const real& DT) {
  char value[32];
  const auto end = std::to_chars(value, value + sizeof value, static_cast<float>(DT)).ptr;
  raise_io(fnum::kLimit, Statement::Read, run.in().name(),
           "DT = " + std::string(value, end) +
               " is below the limit of 0 (unit-hydrograph time step, hours), deck line " +
               std::to_string(run.in().line_number()));
}

}  // namespace

void FLOOD_HYDROGRAPH(Run& run, const std::int32_t& NYEAR, const Rains& /*RAIN*/,
                      const Years& IYEAR, const real& C, const real& DT) {
  std::int32_t IPRINT = 0;
  LAYOUT_READ(run.in(), kOptionCard, {&IPRINT});
  check_storage_limits(run, NYEAR);
  const bool full_report = IPRINT == 1;
  run.results().effective_rainfall(NYEAR, IYEAR, run.REFF, run.STORM.NRAIN, run.STORM.TSTEP);
  run.results().unit_hydrograph(run.UH, run.TUH);

  for (std::int32_t IYR = 1; IYR <= NYEAR; ++IYR) {
    // DT = 0 ends the run here with the division by zero.
    const std::int32_t NS = steps_per_rain_step(DT, run.STORM.TSTEP);
    if (DT < real(0.0f)) refuse_negative_step(run, DT);
    convolve_rain_steps(run, IYR, NS);
    sum_responses(run, C, DT);
    if (full_report) write_convolution_table(run, IYR, IYEAR, C);
    keep_hydrograph(run, IYR);
    run.results().flood(IYEAR(IYR), run.TUH, run.QFL);
  }

  write_summary_table(run, NYEAR, IYEAR, full_report);
  if (full_report)
    for (std::int32_t IYR = 1; IYR <= NYEAR; ++IYR) HYDROGRAPH_PLOT(run, IYR, DT, C, IYEAR);
}

}  // namespace df
