#include "flood/flood_hydrograph.h"

#include "flood/convolution.h"
#include "flood/flood_tables.h"
#include "flood/hydrograph_plot.h"
#include "recio/reader.h"
#include "recio/unit.h"
#include "run/card_inputs.h"

namespace df {

// The option card: 1 asks for the convolution tables and the plots.
const DeckCard kOptionCard("P1", "print option", "I5",
                           {{"IPRINT", "",
                             "1 convolution tables, summary and plots; any other value: summary"}});

std::int32_t read_option_card(CardSource& deck) {
  std::int32_t IPRINT = 0;
  LAYOUT_READ(deck, kOptionCard, {&IPRINT});
  return IPRINT;
}

void FLOOD_HYDROGRAPH(Run& run, const std::int32_t& NYEAR, const Rains& /*RAIN*/,
                      const Years& IYEAR, const real& C, const real& DT) {
  // The values come from the basin card the unit hydrograph was computed
  // from, not from the option card.
  const CardPlace basin_card = run.computed_from();
  const std::int32_t IPRINT = read_option_card(run.in());
  report_card(run.results(), kOptionCard, {IPRINT});
  const bool full_report = IPRINT == 1;
  run.results().effective_rainfall(NYEAR, IYEAR, run.REFF, run.STORM.NRAIN, run.STORM.TSTEP);
  run.results().unit_hydrograph(run.UH, run.TUH);

  for (std::int32_t IYR = 1; IYR <= NYEAR; ++IYR) {
    run.computing("the flood hydrograph", IYEAR(IYR), basin_card);
    // DT = 0 ends the run here with the division by zero.
    const std::int32_t NS = steps_per_rain_step(DT, run.STORM.TSTEP);
    if (IYR == 1) run.trace().flood_steps(run, C, DT, NS, full_report);
    convolve_rain_steps(run, IYR, NS);
    sum_responses(run, C, DT);
    if (full_report) write_convolution_table(run, IYR, IYEAR, C);
    keep_hydrograph(run, IYR);
    run.results().flood(IYEAR(IYR), run.TUH, run.QFL);
  }

  write_summary_table(run, NYEAR, IYEAR, full_report);
  if (full_report)
    for (std::int32_t IYR = 1; IYR <= NYEAR; ++IYR) {
      run.computing("the hydrograph plot", IYEAR(IYR), basin_card);
      HYDROGRAPH_PLOT(run, IYR, DT, C, IYEAR);
    }
}

}  // namespace df
