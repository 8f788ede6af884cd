#include "rain/storm_formula.h"

namespace df {
namespace {

// The first return period's step depth scaled to return period J by the
// ratio of the daily rainfalls, less the loss; a loss larger than the step
// leaves nothing, never a negative depth.  The depth is compared as stored
// (checked by its store), without reading the flags again.
void net_rainfall(RainfallTable& REFF, std::int32_t I, std::int32_t J,
                  const Rains& RAIN, const StormDepths& PSTEP, real RLOSS) {
  REFF(I, J) = RAIN(J) * PSTEP(I) / RAIN(1) - RLOSS;
  if (stored_above(0.0f, REFF(I, J))) REFF(I, J) = 0.0f;
}

// The SCS curve-number excess replaces the net rainfall of step I: the
// cumulative excess of the cumulative net rainfall P, less the excess already
// given to the earlier steps.  Nothing runs off before the initial
// abstraction is filled.  The products 0.2 x S and 0.8 x S are formed anew in
// the expression, not taken from AINIT, as the old program did.
void scs_excess(RainfallTable& REFF, std::int32_t I, std::int32_t J, real S,
                real& PACC, real& QACC) {
  PACC = PACC + REFF(I, J);
  const real P = PACC;
  const real AINIT(0.2f * S);
  REFF(I, J) = (P - 0.2f * S) * (P - 0.2f * S) / (P + 0.8f * S);
  if (stored_above(AINIT, P)) REFF(I, J) = 0.0f;
  if (I > 1) QACC = QACC + REFF(I - 1, J);
  REFF(I, J) = REFF(I, J) - QACC;
}

}  // namespace

std::int32_t rain_steps(std::int32_t IDUR, real TSTEP) {
  return to_int(X(IDUR) / TSTEP);
}

real retention(real CN) { return real(X(25400.0f) / CN - 254.0f); }

void storm_depths(const Ratios& RATIO, std::int32_t NRATIO, real TSTEP,
                  real RAIN1, StormDepths& PCUM, StormDepths& PSTEP) {
  // The hours to the end of step I are summed step by step, never stored.
  X t = TSTEP;
  for (std::int32_t I = 1; I <= NRATIO; ++I) {
    if (I > 1) t = t + TSTEP;
    PCUM(I) = RATIO(I) * t * RAIN1 / 100.0f;
  }
  for (std::int32_t I = 1; I <= NRATIO; ++I)
    PSTEP(I) = I == 1 ? X(PCUM(1)) : PCUM(I) - PCUM(I - 1);
}

void effective_rainfall(RainfallTable& REFF, std::int32_t NYEAR,
                        std::int32_t NRATIO, const Rains& RAIN,
                        const StormDepths& PSTEP, const Losses& loss) {
  for (std::int32_t J = 1; J <= NYEAR; ++J) {
    real PACC = 0.0f;  // cumulative net rainfall of return period J
    real QACC = 0.0f;  // excess already given to the earlier steps
    for (std::int32_t I = 1; I <= NRATIO; ++I) {
      net_rainfall(REFF, I, J, RAIN, PSTEP, loss.RLOSS);
      if (loss.ISCS != 0) scs_excess(REFF, I, J, loss.S, PACC, QACC);
    }
  }
}

}  // namespace df
