// Expected values were worked out apart from this code, in Python: every
// stored quantity rounded to float32 (struct pack/unpack 'f'), constants
// rounded to float32 as the float literals are, intermediates in double.
// Values that come out of a power are compared to within 4 ulps, since the
// program evaluates between stores in extended precision.
#include "unitgraph/area_routing_formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace df {
namespace {

struct ZoneCard {
  float ZAREA, ZLEN, ZFALL;
};

class AreaRoutingFormula : public ::testing::Test {
 protected:
  void SetUp() override { clear_fp(); }
  void TearDown() override { clear_fp(); }

  // The zones as the routine builds them, card by card.
  void read(std::initializer_list<ZoneCard> cards) {
    start_zones(zones);
    zones.NA = 0;
    for (const auto& c : cards) {
      ++zones.NA;
      zones.ZAREA(zones.NA) = c.ZAREA;
      zones.ZLEN(zones.NA) = c.ZLEN;
      zones.ZFALL(zones.NA) = c.ZFALL;
      add_zone(zones, zones.NA);
    }
  }

  void diagram_for(real DT) {
    diagram.NC = step_count(zones.TTOT, DT);
    build_time_area_diagram(diagram, zones, DT);
  }

  Zones zones;
  TimeArea diagram;
};

TEST_F(AreaRoutingFormula, SlopeOfExactlyFiveInAThousandTakesTheFlatForm) {
  read({{1.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 5.01f}});
  EXPECT_EQ(zones.ZSLOPE(1).v, 0.005f);
  EXPECT_FLOAT_EQ(zones.ZTIME(1).v, 0.113308407f);  // 0.444 / 0.515
  EXPECT_FLOAT_EQ(zones.ZTIME(2).v, 0.333112657f);  // 0.833 / 0.6
  EXPECT_FLOAT_EQ(zone_travel_time(1.0f, std::nextafter(0.005f, 1.0f)).v, 0.333512247f);
}

TEST_F(AreaRoutingFormula, ZonesAccumulateAreaAndTime) {
  read({{4.0f, 2.0f, 10.0f}, {9.0f, 3.0f, 30.0f}, {5.0f, 2.5f, 5.0f}});
  EXPECT_EQ(zones.ZWID(1).v, 2.0f);
  EXPECT_EQ(zones.ZWID(2).v, 3.0f);
  EXPECT_EQ(zones.ZWID(3).v, 2.0f);
  EXPECT_EQ(zones.ZACC(2).v, 13.0f);
  EXPECT_EQ(zones.ATOT.v, 18.0f);
  EXPECT_FLOAT_EQ(zones.ZTIME(1).v, 0.226616815f);
  EXPECT_FLOAT_EQ(zones.ZTIME(2).v, 0.660108089f);
  EXPECT_FLOAT_EQ(zones.ZTIME(3).v, 0.454089254f);
  EXPECT_FLOAT_EQ(zones.TTOT.v, 1.34081411f);
}

struct StepCountCase {
  float TTOT, DT;
  std::int32_t NC;
};

TEST_F(AreaRoutingFormula, StepCountRoundsUp) {
  const StepCountCase cases[] = {
      {3.0f, 1.0f, 3}, {3.01f, 1.0f, 4}, {0.5f, 1.0f, 1},
      {2.5f, 0.5f, 5}, {1.34081411f, 0.25f, 6}, {50.0f, 1.0f, 50},
  };
  for (const auto& c : cases)
    EXPECT_EQ(step_count(c.TTOT, c.DT), c.NC) << c.TTOT << " / " << c.DT;
}

TEST_F(AreaRoutingFormula, CoefficientsAddUpToOne) {
  const float pairs[][2] = {{1.0f, 3.0f}, {0.25f, 1.34081411f}, {0.1f, 7.0f}, {2.0f, 0.3f}};
  for (const auto& p : pairs) {
    real C1, C2;
    routing_coefficients(p[0], p[1], C1, C2);
    EXPECT_EQ(real(C1 + C2).v, 1.0f) << "DT " << p[0] << " TTOT " << p[1];
  }
  real C1, C2;
  routing_coefficients(1.0f, 3.0f, C1, C2);
  EXPECT_FLOAT_EQ(C1.v, 2.0f / 7.0f);
}

// One zone of 12 km2, 6 km and 60 m fall (travel time 1.3202 h), DT = 0.5.
TEST_F(AreaRoutingFormula, SingleZoneGivesEqualIncrementsButTheLast) {
  read({{12.0f, 6.0f, 60.0f}});
  diagram_for(0.5f);
  ASSERT_EQ(diagram.NC, 3);
  EXPECT_EQ(diagram.TK(3).v, 1.5f);
  EXPECT_FLOAT_EQ(diagram.CONL(1).v, 2.27235508f);  // ZLEN x TK / ZTIME
  EXPECT_FLOAT_EQ(diagram.CONL(2).v, 4.54471016f);
  EXPECT_EQ(diagram.CONL(3).v, 6.0f);               // beyond ZTIME: the zone length
  EXPECT_EQ(diagram.DAREA(1).v, diagram.DAREA(2).v);
  EXPECT_FLOAT_EQ(diagram.DAREA(1).v, 4.54471016f);
  EXPECT_FLOAT_EQ(diagram.DAREA(3).v, 2.91057968f);  // the remainder of ATOT
  for (std::int32_t J = 4; J <= 50; ++J) EXPECT_EQ(diagram.DAREA(J).v, 0.0f) << J;
}

TEST_F(AreaRoutingFormula, WholeQuotientNeedsNoExtraStep) {
  zones.NA = 1;
  zones.ZLEN(1) = 6.0f;
  zones.ZWID(1) = 2.0f;
  zones.ZACC(1) = 12.0f;
  zones.ATOT = 12.0f;
  zones.ZTIME(1) = zones.TTOT = 3.0f;
  diagram_for(1.0f);
  ASSERT_EQ(diagram.NC, 3);
  EXPECT_EQ(diagram.CONL(3).v, 6.0f);
  EXPECT_EQ(diagram.DAREA(3).v, 4.0f);

  zones.ZTIME(1) = zones.TTOT = 3.01f;
  diagram_for(1.0f);
  ASSERT_EQ(diagram.NC, 4);
  EXPECT_FLOAT_EQ(diagram.CONL(3).v, 6.0f * 3.0f / 3.01f);
  EXPECT_EQ(diagram.CONL(4).v, 6.0f);  // no zone reaches 4 h: the total length
}

// Three zones of widths 2, 3 and 2 km, DT = 0.25: the point reached moves
// through every zone, each at its own velocity.
TEST_F(AreaRoutingFormula, ConcentratedLengthAndAreaWalkTheZones) {
  read({{4.0f, 2.0f, 10.0f}, {9.0f, 3.0f, 30.0f}, {5.0f, 2.5f, 5.0f}});
  diagram_for(0.25f);
  ASSERT_EQ(diagram.NC, 6);
  const float CONL[] = {2.10626984f, 3.24244738f, 4.37862492f, 5.62363911f, 7.0000205f, 7.5f};
  const float CONA[] = {4.31880951f, 7.72734213f, 11.1358747f, 14.2472782f, 17.000042f, 18.0f};
  real sum = 0.0f;
  for (std::int32_t J = 1; J <= 6; ++J) {
    EXPECT_FLOAT_EQ(diagram.CONL(J).v, CONL[J - 1]) << J;
    EXPECT_FLOAT_EQ(diagram.CONA(J).v, CONA[J - 1]) << J;
    sum = sum + diagram.DAREA(J);
  }
  EXPECT_FLOAT_EQ(sum.v, zones.ATOT.v);
}

struct HoldingCase {
  float CONL, CONA;
};

// A point within 1 m of a zone's upper end belongs to that zone.
TEST_F(AreaRoutingFormula, PointAtAZoneEndStaysInTheZoneWithinOneMetre) {
  zones.NA = 2;
  zones.ZLEN(1) = 1.0f;
  zones.ZLEN(2) = 1.0f;
  zones.ZWID(1) = 2.0f;
  zones.ZWID(2) = 3.0f;
  zones.ZACC(1) = 2.0f;
  zones.ZACC(2) = 5.0f;
  zones.ATOT = 5.0f;
  const HoldingCase cases[] = {
      {0.5f, 1.0f},       // zone 1
      {1.0005f, 2.001f},  // just past zone 1's end: still zone 1's width
      {1.002f, 2.006f},   // zone 2
      {2.0f, 5.0f},       // the end of the last zone
      {2.5f, 5.0f},       // beyond every zone: the whole basin
  };
  for (const auto& c : cases) {
    diagram.NC = 2;
    diagram.CONL(1) = c.CONL;
    concentrated_areas(diagram, zones);
    EXPECT_FLOAT_EQ(diagram.CONA(1).v, c.CONA) << c.CONL;
    EXPECT_EQ(diagram.CONA(2).v, 5.0f);
  }
}

TEST_F(AreaRoutingFormula, RoutingColumnsOfTheSingleZone) {
  read({{12.0f, 6.0f, 60.0f}});
  diagram_for(0.5f);
  real C1, C2;
  routing_coefficients(0.5f, zones.TTOT, C1, C2);
  Routing r;
  Ordinates UH;
  route(r, UH, diagram.DAREA, 0.5f, C1, C2);
  EXPECT_FLOAT_EQ(unit_inflow(0.5f).v, 0.5556f);
  EXPECT_FLOAT_EQ(r.QIN(1).v, 2.52504086f);
  EXPECT_FLOAT_EQ(r.QAV(1).v, 1.26252043f);  // half the first inflow
  EXPECT_EQ(r.QC2(1).v, 0.0f);
  EXPECT_FLOAT_EQ(UH(1).v, 0.402021229f);
  EXPECT_FLOAT_EQ(r.QAV(3).v, 2.07107949f);
  EXPECT_FLOAT_EQ(r.QC1(3).v, 0.659488678f);
  EXPECT_FLOAT_EQ(r.QC2(3).v, 0.734768569f);
  EXPECT_FLOAT_EQ(UH(3).v, 1.39425731f);
  EXPECT_FLOAT_EQ(r.QAV(4).v, 0.808559f);  // the inflow has stopped
  EXPECT_FLOAT_EQ(UH(4).v, 1.20775485f);
}

TEST_F(AreaRoutingFormula, AfterTheInflowEachOrdinateIsC2TimesThePrevious) {
  read({{4.0f, 2.0f, 10.0f}, {9.0f, 3.0f, 30.0f}, {5.0f, 2.5f, 5.0f}});
  const real DT = 0.25f;
  diagram_for(DT);
  real C1, C2;
  routing_coefficients(DT, zones.TTOT, C1, C2);
  Routing r;
  Ordinates UH;
  route(r, UH, diagram.DAREA, DT, C1, C2);
  const std::int32_t NC = diagram.NC;
  EXPECT_GT(r.QAV(NC + 1).v, 0.0f);
  for (std::int32_t J = NC + 2; J <= 50; ++J)
    EXPECT_EQ(UH(J).v, real(C2 * UH(J - 1)).v) << J;

  // The inflow is 1 mm over the basin, to the precision of 0.2778 = 1/3.6.
  real inflow = 0.0f;
  for (std::int32_t J = 1; J <= 50; ++J) inflow = inflow + r.QIN(J);
  EXPECT_NEAR(real(inflow * DT * 3.6f / zones.ATOT).v, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace df
