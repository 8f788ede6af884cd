/*
 * Takes a job's storm from its cards to the printed table; the order matters, as the storm is
 * built from the request and the table is printed from what run then holds.
 */
#include "rain/design_storm.h"

#include "rain/rain_report.h"
#include "rain/rainfall_table.h"
#include "rain/storm_cards.h"

namespace df {

void DESIGN_STORM(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                  const Years& IYEAR) {
  StormRequest request;
  read_storm_cards(run, request);
  report_storm_cards(run, request);

  StormDepths PCUM;
  StormDepths PSTEP;
  build_storm(run, request, NYEAR, RAIN, PCUM, PSTEP);
  // Any IPLOT other than 1 leaves the charts out.
  const bool charts = request.IPLOT == 1;
  run.trace().storm(run, request.NRATIO, request.RATIO, charts, PCUM, PSTEP);

  write_rainfall_table(run.out(), {run.S1.ISCS, run.S1.CN, NYEAR, IYEAR,
                                   request.NRATIO, run.STORM.TSTEP, run.REFF});
  if (charts)
    for (std::int32_t J = 1; J <= NYEAR; ++J) RAIN_REPORT(run, J, RAIN, IYEAR);
}

}  // namespace df
