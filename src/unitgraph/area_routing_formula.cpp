#include "unitgraph/area_routing_formula.h"

#include "arith/stored_power.h"

namespace df {
namespace {

// The first zone whose upper end is reached no sooner than time t; 0 when the
// zones are all crossed before it.  The times are stored values, checked
// when stored: their comparisons read no flags.
std::int32_t zone_reaching(const Zones& zones, real t) {
  for (std::int32_t K = 1; K <= zones.NA; ++K)
    if (stored_at_least(zones.ZCUMT(K), t)) return K;
  return 0;
}

// The zone that holds the point at distance L from the outlet, walking the
// zone lengths with a single-precision running sum; 0 when none does.  LSUM
// is that sum at the zone's upper end.  The 1 m tolerance keeps the running
// sum's rounding from pushing a point at a zone's upper end into the next.
// Each sum is stored checked; its comparisons with L then read no flags.
std::int32_t zone_holding(const Zones& zones, real L, real& LSUM) {
  LSUM = 0.0f;
  for (std::int32_t I = 1; I <= zones.NA; ++I) {
    LSUM = LSUM + zones.ZLEN(I);
    if (stored_above(LSUM, L) || stored_within(LSUM, L, 0.001f)) return I;
  }
  return 0;
}

}  // namespace

void start_zones(Zones& zones) {
  zones.ATOT = 0.0f;
  zones.TTOT = 0.0f;
}

real zone_travel_time(real ZLEN, real ZSLOPE) {
  real ZTIME;
  if (ZSLOPE > 0.005f)
    ZTIME = stored_from_power(ZSLOPE, 0.6f, [&](X P) { return ZLEN * 0.833f / (P * 60.0f); });
  else
    ZTIME = stored_from_power(ZSLOPE, 0.515f, [&](X P) { return ZLEN * 0.444f / (P * 60.0f); });
  return ZTIME;
}

void add_zone(Zones& z, std::int32_t I) {
  z.ZWID(I) = z.ZAREA(I) / z.ZLEN(I);
  z.ATOT = z.ATOT + z.ZAREA(I);
  z.ZACC(I) = z.ATOT;
  z.ZSLOPE(I) = z.ZFALL(I) / (z.ZLEN(I) * 1000.0f);
  z.ZTIME(I) = zone_travel_time(z.ZLEN(I), z.ZSLOPE(I));
  z.TTOT = z.TTOT + z.ZTIME(I);
}

void routing_coefficients(real DT, real TTOT, real& C1, real& C2) {
  C1 = 2.0f * DT / (2.0f * TTOT + DT);
  C2 = 1.0f - C1;
}

std::int32_t step_count(real TTOT, real DT) {
  std::int32_t NC = to_int(TTOT / DT);
  if (TTOT / DT > X(NC)) NC = NC + 1;
  return NC;
}

void step_ends(TimeArea& d, real DT) {
  real T = 0.0f;
  for (std::int32_t J = 1; J <= d.NC; ++J) {
    T = T + DT;
    d.TK(J) = T;
  }
}

void accumulate_zones(Zones& z) {
  real T = 0.0f;
  real L = 0.0f;
  for (std::int32_t I = 1; I <= z.NA; ++I) {
    T = T + z.ZTIME(I);
    L = L + z.ZLEN(I);
    z.ZCUMT(I) = T;
    z.ZCUML(I) = L;
  }
}

void concentrated_lengths(TimeArea& d, const Zones& z) {
  for (std::int32_t J = 1; J <= d.NC; ++J) {
    const std::int32_t K = zone_reaching(z, d.TK(J));
    if (K == 1)
      d.CONL(J) = z.ZLEN(1) / z.ZTIME(1) * d.TK(J);
    else if (K > 1)
      d.CONL(J) = (d.TK(J) - z.ZCUMT(K - 1)) * z.ZLEN(K) / z.ZTIME(K) + z.ZCUML(K - 1);
    else
      d.CONL(J) = z.ZCUML(z.NA);
  }
}

void concentrated_areas(TimeArea& d, const Zones& z) {
  for (std::int32_t J = 1; J <= d.NC - 1; ++J) {
    real LSUM;
    const std::int32_t I = zone_holding(z, d.CONL(J), LSUM);
    if (I == 1)
      d.CONA(J) = z.ZWID(1) * d.CONL(J);
    else if (I > 1)
      d.CONA(J) = (z.ZLEN(I) + d.CONL(J) - LSUM) * z.ZWID(I) + z.ZACC(I - 1);
    else
      d.CONA(J) = z.ATOT;
  }
  d.CONA(d.NC) = z.ATOT;
}

void time_area_diagram(TimeArea& d) {
  d.DAREA.fill(0.0f);
  d.DAREA(1) = d.CONA(1);
  for (std::int32_t J = 2; J <= d.NC; ++J) d.DAREA(J) = d.CONA(J) - d.CONA(J - 1);
}

void build_time_area_diagram(TimeArea& d, Zones& zones, real DT) {
  step_ends(d, DT);
  accumulate_zones(zones);
  concentrated_lengths(d, zones);
  concentrated_areas(d, zones);
  time_area_diagram(d);
}

real unit_inflow(real DT) {
  const real FI(0.2778f / DT);
  return FI;
}

void route(Routing& r, Ordinates& UH, const DiagramColumn& DAREA, real DT,
           real C1, real C2) {
  real QIN_before = 0.0f;
  real UH_before = 0.0f;
  for (std::int32_t J = 1; J <= kUnitOrdinates; ++J) {
    r.QIN(J) = DAREA(J) * 0.2778f / DT;
    r.QAV(J) = (QIN_before + r.QIN(J)) / 2.0f;
    r.QC1(J) = r.QAV(J) * C1;
    r.QC2(J) = C2 * UH_before;
    UH(J) = r.QC1(J) + r.QC2(J);
    QIN_before = r.QIN(J);
    UH_before = UH(J);
  }
}

}  // namespace df
