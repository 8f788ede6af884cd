// The area-routing unit hydrograph: the basin cut into strips (zones) along
// the flow path, zone 1 at the outlet; the travel time of each zone from its
// slope; the time-area diagram of the area reaching the outlet in each step
// DT; and the inflow of 1 mm routed through one linear reservoir whose
// storage constant is the total travel time.
#pragma once

#include <cstdint>

#include "arith/array.h"
#include "arith/real.h"
#include "unitgraph/unit_ordinates.h"

namespace df {

using ZoneColumn = Array<real, kMaxZones>;
using DiagramColumn = Array<real, kMaxDiagramSteps>;
using RoutingColumn = Array<real, kUnitOrdinates>;

struct Zones {
  std::int32_t NA = 0;
  ZoneColumn ZAREA, ZLEN, ZFALL;  // km2, km, m: from the zone cards
  ZoneColumn ZWID;                // km
  ZoneColumn ZACC;                // km2, zones 1..I
  ZoneColumn ZSLOPE;
  ZoneColumn ZTIME;               // h
  ZoneColumn ZCUMT, ZCUML;        // h, km: outlet to the top of zone I
  real ATOT, TTOT;                      // km2, h
};

struct TimeArea {
  std::int32_t NC = 0;
  DiagramColumn TK;     // h, end of step J
  DiagramColumn CONL;   // km from the outlet reached within TK(J)
  DiagramColumn CONA;   // km2 within TK(J) of the outlet
  DiagramColumn DAREA;  // km2 reaching the outlet during step J
};

// The routing columns (1), (2), (3) of the report and the inflow.
struct Routing {
  RoutingColumn QIN, QAV, QC1, QC2;
};

// Before the first zone: no area, no travel time.
void start_zones(Zones& zones);

// Width, accumulated area, slope and travel time of zone I, whose card has
// just been read; adds the zone to ATOT and TTOT.
void add_zone(Zones& zones, std::int32_t I);

// ZTIME, hours: steep zones by Rziha (velocity about 72 S^0.6 km/h), flat
// ones (slope 0.005 and below) by the gentler 0.444 / 0.515 form.
real zone_travel_time(real ZLEN, real ZSLOPE);

// C1 and C2 of the linear reservoir with storage constant TTOT.
void routing_coefficients(real DT, real TTOT, real& C1, real& C2);

// NC: TTOT / DT rounded up to whole steps.
std::int32_t step_count(real TTOT, real DT);

// TK(1..NC) as a running sum of DT.
void step_ends(TimeArea& diagram, real DT);

// ZCUMT and ZCUML of zones 1..NA.
void accumulate_zones(Zones& zones);

// CONL(1..NC).
void concentrated_lengths(TimeArea& diagram, const Zones& zones);

// CONA(1..NC): the last step always takes the whole basin.
void concentrated_areas(TimeArea& diagram, const Zones& zones);

// DAREA(1..50), zero after step NC.
void time_area_diagram(TimeArea& diagram);

// The whole diagram for the NC steps already set: step ends, the zones'
// running sums, concentrated length and area, DAREA.
void build_time_area_diagram(TimeArea& diagram, Zones& zones, real DT);

// FI, m3/s per km2: 1 mm falling on 1 km2 within DT hours.
real unit_inflow(real DT);

// The inflow of DAREA for 1 mm, averaged over each step and routed:
// UH(J) = C1 x QAV(J) + C2 x UH(J - 1), for J = 1..50.
void route(Routing& columns, Ordinates& UH, const DiagramColumn& DAREA,
           real DT, real C1, real C2);

}  // namespace df
