#include "rain/design_storm.h"

#include "rain/rain_report.h"
#include "rain/rainfall_table.h"
#include "rain/storm_formula.h"
#include "recio/reader.h"

namespace df {
namespace {

// Storm cards S2 to S4 (S1 is a free list).
const Layout kDurationCard("2I5,F10.2,I5,F10.3");  // -, IDUR, TSTEP, IPLOT, RLOSS
const Layout kRatioCountCard("I5");                // NRATIO
const Layout kRatioCards("5F8.2");                 // RATIO(1..NRATIO)

// What the cards give besides STORM and the S1 values in Run.
struct StormRequest {
  std::int32_t IPLOT = 0;
  std::int32_t NRATIO = 0;
  Ratios RATIO;
  Losses loss;
};

void read_scs_card(Run& run, StormRequest& request) {
  StormCard& s1 = run.S1;
  LIST_READ(run.in(), {&s1.ISCS, &s1.CN});
  request.loss.ISCS = s1.ISCS;
  if (s1.ISCS != 0) request.loss.S = retention(s1.CN);
}

// The rainfall period is charted and convolved over NRAIN steps, whatever
// the number of ratios, so NRAIN may not pass the rows of REFF.
void read_duration_card(Run& run, StormRequest& request) {
  Storm& storm = run.STORM;
  std::int32_t unused = 0;
  LAYOUT_READ(run.in(), kDurationCard,
              {&unused, &storm.IDUR, &storm.TSTEP, &request.IPLOT, &request.loss.RLOSS});
  storm.NRAIN = rain_steps(storm.IDUR, storm.TSTEP);
  if (storm.NRAIN > kMaxRainSteps)
    raise_limit(run.in(), "NRAIN", storm.NRAIN, kMaxRainSteps,
                "rainfall steps, IDUR / TSTEP");
}

// With no ratio the read still takes one card: every read starts a new card.
void read_ratio_cards(Run& run, StormRequest& request) {
  LAYOUT_READ(run.in(), kRatioCountCard, {&request.NRATIO});
  if (request.NRATIO > kMaxRatios)
    raise_limit(run.in(), "NRATIO", request.NRATIO, kMaxRatios, "intensity ratios");
  Target ratios[kMaxRatios];
  std::size_t count = 0;
  for (std::int32_t I = 1; I <= request.NRATIO; ++I)
    ratios[count++] = Target(&request.RATIO(I));
  LAYOUT_READ(run.in(), kRatioCards, Targets(ratios, count));
}

}  // namespace

void DESIGN_STORM(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                  const Years& IYEAR) {
  StormRequest request;
  read_scs_card(run, request);
  read_duration_card(run, request);
  read_ratio_cards(run, request);

  StormDepths PCUM;
  StormDepths PSTEP;
  storm_depths(request.RATIO, request.NRATIO, run.STORM.TSTEP, RAIN(1), PCUM, PSTEP);
  effective_rainfall(run.REFF, NYEAR, request.NRATIO, RAIN, PSTEP, request.loss);

  write_rainfall_table(run.out(), {run.S1.ISCS, run.S1.CN, NYEAR, IYEAR,
                                   request.NRATIO, run.STORM.TSTEP, run.REFF});
  if (request.IPLOT == 1)
    for (std::int32_t J = 1; J <= NYEAR; ++J) RAIN_REPORT(run, J, RAIN, IYEAR);
}

}  // namespace df
