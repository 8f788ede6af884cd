/*
 * Turns an A1 basin card and its A2 zone cards into a unit hydrograph by area routing, prints each
 * stage and passes on to the flood hydrograph. AREA_ROUTING_UH holds the whole sequence: the zones
 * are summed as they are read, their total travel time fixes the routing coefficients and the
 * number of diagram steps, and the diagram is routed into run.UH. Zones, TimeArea and Routing are
 * locals of that one call, while run.UH and run.TUH keep the ordinates and their times. The
 * formulas themselves are called from area_routing_formula.
 */
#include "unitgraph/area_routing.h"

#include "flood/flood_hydrograph.h"
#include "recio/reader.h"
#include "recio/value_checks.h"
#include "recio/unit.h"
#include "recio/writer.h"
#include "run/card_inputs.h"
#include "unitgraph/area_routing_formula.h"
#include "unitgraph/deck_limits.h"

namespace df {

const Layout kAreaRoutingBasinData(
    "'1',/,/,8X,'( NA )',3X,'STRIP  NUMBER',18X,'=',I5,/,/,"
    "8X,'( DT )',3X,'UNIT TIME OF UNIT-GRAPH(HOUR)  =',F8.2,/,/,"
    "8X,'( XL )',3X,'BASIN-LENGTH(KM)',15X,'=',F8.2,/,/,"
    "8X,'(COFF)',3X,'RUNOFF COEFFICIENT',13X,'=',F8.2,/,/,"
    "8X,'(BET )',3X,'INITIAL CONCENTRATION TIME',5X,'=',F8.2",
    "the basin's data");

namespace {

// The keys of the area-routing cards' fields, in the order of their names.
namespace a1 { enum Key : std::size_t { NA, DT, XL, COFF, UNUSED, BET }; }
namespace a2 { enum Key : std::size_t { ZAREA, ZLEN, ZFALL }; }

void check_a1(const CardRecord& card, Findings& out) {
  check_least(card, {{a1::DT, 0.05f}, {a1::XL, 0.5f}, {a1::COFF, 0.1f}}, out);
  warn_if(given(card, a1::DT) && real_of(card, a1::DT) == 0.0f, card, a1::DT,
          is(card, a1::DT, "0") +
              ": a unit-hydrograph step of zero (the time-area diagram divides by it)",
          out);
  // XL and BET enter no calculation in this method, only the report and the results, so a negative
  // one is just warned of.
  warn_if(real_of(card, a1::XL) < 0.0f, card, a1::XL,
          is(card, a1::XL, shown(real_of(card, a1::XL))) + ": a negative basin length", out);
  warn_if(real_of(card, a1::BET) < 0.0f, card, a1::BET,
          is(card, a1::BET, shown(real_of(card, a1::BET))) + ": a negative concentration time",
          out);
  fraction(card, a1::COFF, out);
  unused_field(card, out);
}

void check_a2(const CardRecord& card, Findings& out) {
  // All three should be above zero because add_zone divides the area and the fall by ZLEN, and the
  // slope made from ZFALL is raised to a power that divides the travel time.
  positive(card, a2::ZAREA, "zone area", out);
  positive(card, a2::ZLEN, "zone length", out);
  positive(card, a2::ZFALL, "fall over the zone", out);
}

}  // namespace

// The format's one integer and five reals, the names, the keys in a1 and the pointers in
// read_strip_card follow one field order; a field moved in one must move in the others.
const DeckCard kAreaRoutingCard("A1", "area-routing basin card", "I5,5F10.2",
                                {{"NA", "", "number of zones"},
                                 {"DT", "h", "unit time and step of the unit hydrograph"},
                                 {"XL", "km", "basin length (printed only)"},
                                 {"COFF", "", "runoff coefficient"},
                                 {"-", "", "not used"},
                                 {"BET", "h", "initial concentration time (printed only)"}},
                                check_a1);
const DeckCard kZoneCard("A2", "zone card", "3F10.0",
                         {{"ZAREA", "km2", "area of the zone"},
                          {"ZLEN", "km", "length of the zone along the flow path"},
                          {"ZFALL", "m", "fall over the zone"}},
                         check_a2);

namespace {

const Layout kZoneHeading(
    "6(/),10X,'ZONING',9X,'LENGTH',8X,'AREA(I)',8X,'ACCUMU.',8X,'WIDTH',10X,'TIME',/,"
    "10X,'NUMBER',10X,'(KM)',9X,'(SQ.KM)',8X,'AREA(I)',9X,'(KM)',11X,'(HR)'");
const Layout kZoneRow("7X,I5,7X,F10.2,4(5X,F10.3),/",
    "the table of the zones");
const Layout kConcentrationHeading(
    "'1',/,/,17X,'CONCENTRATED  LENGTH  AND  AREA',/,/,/,"
    "18X,'TIME',10X,'LENGTH',7X,'AREA',/,17X,'(HOUR)',10X,'(KM)',7X,'(SQ.KM)',/");
const Layout kConcentrationRow("17X,F5.1,9X,F6.2,4X,F8.3,/",
    "the table of concentrated length and area");
const Layout kCoefficients("6(/),20X,'C1  =',F6.3,/,/,20X,'C2  =',F6.3",
    "the record of the routing coefficients C1 and C2");
const Layout kRoutingHeading(
    "'1',/,/,30X,'AREA-ROUTING  UNIT-HYDROGRAPH',/,/,/,"
    "17X,'TIME',5X,'AREA',7X,'I=',F6.4,4X,'(I1 + I2)/2',4X,'C1 * (1)',4X,'C2 * (4)',4X,'(2) + (3)',/,"
    "17X,'(HR.)',3X,'(KM**2)',6X,'* AREA',7X,'= (1)',9X,'= (2)',7X,'= (3)',8X,'= (4)',/,/",
    "the heading of the area-routing unit hydrograph");
const Layout kRoutingRow("17X,F5.1,2X,F8.3,4X,F8.3,7X,F8.3,5X,F8.3,4X,F8.3,5X,F8.4",
    "the table of the area-routing unit hydrograph");
const Layout kFloodTitle(
    "'1',/,10X,'FLOOD HYDROGRAPH BY AREA-ROUTING',/,10X,'UNIT-HYDROGRAPH   METHOD'");
const Layout kBasinSize(
    "/,10X,'BASIN  AREA    =',F8.2,'SQ.KM',/,10X,'BASIN  LENGTH  =',F8.2,'KM'",
    "the basin's size");

void write_zones(Run& run, const StripCard& card, const Zones& z) {
  LAYOUT_WRITE(run.out(), kAreaRoutingBasinData, {card.NA, card.DT, card.XL, card.COFF, card.BET});
  LAYOUT_WRITE(run.out(), kZoneHeading);
  for (std::int32_t I = 1; I <= z.NA; ++I)
    LAYOUT_WRITE(run.out(), kZoneRow,
                 {I, z.ZLEN(I), z.ZAREA(I), z.ZACC(I), z.ZWID(I), z.ZTIME(I)});
}

void write_time_area_diagram(Run& run, const TimeArea& d, real C1, real C2) {
  LAYOUT_WRITE(run.out(), kConcentrationHeading);
  for (std::int32_t J = 1; J <= d.NC; ++J)
    LAYOUT_WRITE(run.out(), kConcentrationRow, {d.TK(J), d.CONL(J), d.DAREA(J)});
  LAYOUT_WRITE(run.out(), kCoefficients, {C1, C2});
}

void write_routing(Run& run, const Routing& r, const DiagramColumn& DAREA, real DT) {
  // The rows go on past step NC, where DAREA is zero: from row NC + 2 each ordinate is C2 times
  // the one before. The loop is more than printing, as it also fills run.TUH.
  for (std::int32_t J = 1; J <= kUnitOrdinates; ++J) {
    run.TUH(J) = step_time(J, DT);
    LAYOUT_WRITE(run.out(), kRoutingRow,
                 {run.TUH(J), DAREA(J), r.QIN(J), r.QAV(J), r.QC1(J), r.QC2(J), run.UH(J)});
  }
}

}  // namespace

StripCard read_strip_card(CardSource& deck) {
  StripCard card;
  LAYOUT_READ(deck, kAreaRoutingCard,
              {&card.NA, &card.DT, &card.XL, &card.COFF, &card.UNUSED, &card.BET});
  keep_within(deck, kZonesCapacity, card.NA);
  refuse_negative_step(deck, card.DT);
  return card;
}

namespace {

void read_zone_card(CardSource& deck, Zones& zones, std::int32_t I) {
  LAYOUT_READ(deck, kZoneCard, {&zones.ZAREA(I), &zones.ZLEN(I), &zones.ZFALL(I)}, I);
}

}  // namespace

void read_zones(CardSource& deck, Zones& zones) {
  // start_zones clears the two sums but leaves NA, which the caller must have set.
  start_zones(zones);
  for (std::int32_t I = 1; I <= zones.NA; ++I) {
    read_zone_card(deck, zones, I);
    // Zones must be added in card order, since ZACC(I) is the running ATOT. For 6 km2, 3 km and a
    // fall of 30 m the width is 2 km, the slope 0.01 and the travel time about 0.66 h.
    add_zone(zones, I);
  }
}

void read_zone_cards(CardSource& deck, Zones& zones) {
  for (std::int32_t I = 1; I <= zones.NA; ++I) read_zone_card(deck, zones, I);
}

// NC steps must cover the total travel time within the 50 steps of the
// time-area diagram.
void plan_diagram(CardSource& deck, Zones& zones, real DT, TimeArea& diagram, real& C1,
                  real& C2) {
  // With TTOT = 2.5 h and DT = 1 h, C1 = 2 / 6 = 0.333 and C2 = 0.667, and the count below is 2
  // raised to 3 for the part step left over.
  routing_coefficients(DT, zones.TTOT, C1, C2);
  const std::int32_t NC = step_count(zones.TTOT, DT);
  if (NC < 1) raise_below_limit(deck, "NC", NC, 1, "steps of the time-area diagram");
  if (NC > kMaxDiagramSteps)
    raise_limit(deck, "NC", NC, kMaxDiagramSteps, "steps of the time-area diagram");
  // NC is stored only once it is known to fit, because build_time_area_diagram fills the columns
  // up to it without a check of its own.
  diagram.NC = NC;
  build_time_area_diagram(diagram, zones, DT);
}

void AREA_ROUTING_UH(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                     const Years& IYEAR) {
  const StripCard card = read_strip_card(run.in());
  // The place of A1 is taken now, as reading the zone cards moves last_card on.
  const CardPlace A1 = run.in().last_card();
  const real DT = card.DT;
  Zones zones;
  zones.NA = card.NA;
  read_zones(run.in(), zones);
  run.computing("the area-routing unit hydrograph", A1);
  report_card(run.results(), kAreaRoutingCard,
              {card.NA, card.DT, card.XL, card.COFF, card.UNUSED, card.BET});
  for (std::int32_t I = 1; I <= zones.NA; ++I)
    report_card(run.results(), kZoneCard, {zones.ZAREA(I), zones.ZLEN(I), zones.ZFALL(I)}, I);
  run.results().basin_area(zones.ATOT);
  write_zones(run, card, zones);

  real C1, C2;
  TimeArea diagram;
  plan_diagram(run.in(), zones, DT, diagram, C1, C2);
  write_time_area_diagram(run, diagram, C1, C2);

  // FI is for the heading alone; route works out the same factor from DT.
  const real FI = unit_inflow(DT);
  LAYOUT_WRITE(run.out(), kRoutingHeading, {FI});
  Routing columns;
  // With C1 = 0.333, C2 = 0.667, DT = 1 h and 36 km2 in each of the first two steps, QIN is 10,
  // QAV 5 then 10, and UH 1.67 then 3.33 + 1.11 = 4.44.
  route(columns, run.UH, diagram.DAREA, DT, C1, C2);
  write_routing(run, columns, diagram.DAREA, DT);

  LAYOUT_WRITE(run.out(), kFloodTitle);
  LAYOUT_WRITE(run.out(), kBasinSize, {zones.ATOT, card.XL});
  FLOOD_HYDROGRAPH(run, NYEAR, RAIN, IYEAR, card.COFF, DT);
}

}  // namespace df
