/*
 * Runs the Nakayasu method for one N1 card, from reading it to the flood hydrograph. NAKAYASU_UH
 * gets the shape of the curve from the formulas, prints the ordinates, then lets hand_on rework
 * them and prints their depth as a check. These steps share run.UH and rewrite it along the way,
 * so their order decides which ordinates are printed and which are left there for the flood
 * hydrograph.
 */
#include "unitgraph/nakayasu.h"

#include "flood/flood_hydrograph.h"
#include "recio/reader.h"
#include "recio/value_checks.h"
#include "recio/writer.h"
#include "run/card_inputs.h"
#include "unitgraph/deck_limits.h"
#include "unitgraph/nakayasu_formula.h"

namespace df {

const Layout kNakayasuOrdinateRow("15X,F8.4",
    "the table of the Nakayasu unit hydrograph");
const Layout kNakayasuVolumeCheck("/,/,15X,F10.6",
    "the volume check of the unit hydrograph");
const Layout kNakayasuFloodTitle(
    "'1',/,10X,'FLOOD  HYDROGRAPH  BY  NAKAYASU',/,10X,"
    "'UNIT-HYDROGRAPH  METHOD(C=',F4.2,')'",
    "the title of the flood hydrographs");
const Layout kNakayasuBasinSize(
    "/,10X,'BASIN  AREA     =',F8.2,'SQ,KM',/,10X,'BASIN  LENTH   =',F8.2,'KM'",
    "the basin's size");

namespace {

// The keys of N1's fields, in the order of its names.
namespace n1 { enum Key : std::size_t { XL, AREA, DT, C }; }

void check_n1(const CardRecord& card, Findings& out) {
  check_least(card, {{n1::XL, 0.5f}, {n1::AREA, 0.5f}, {n1::DT, 0.05f}, {n1::C, 0.1f}}, out);
  // XL and AREA must be above zero for the formulas: their product gives T03, which divides in the
  // falling limbs, and AREA also divides the runoff depth.
  positive(card, n1::XL, "basin length", out);
  positive(card, n1::AREA, "basin area", out);
  warn_if(given(card, n1::DT) && real_of(card, n1::DT) == 0.0f, card, n1::DT,
          is(card, n1::DT, "0") +
              ": a unit-hydrograph step of zero (the flood hydrograph divides by it)",
          out);
  fraction(card, n1::C, out);
}

}  // namespace

const DeckCard kNakayasuCard("N1", "Nakayasu basin card", "4F10.3",
                             {{"XL", "km", "length of the main channel"},
                              {"AREA", "km2", "basin area"},
                              {"DT", "h", "time step of the unit hydrograph"},
                              {"C", "", "runoff coefficient"}},
                             check_n1);

namespace {

const Layout kOrdinateHeading("'1',/,/,10X,'NAKAYASU UNIT HYDROGRAPH',/,/");

// The report shows the ordinates at the step DT, before any S-curve
// conversion: the hydrograph of the method itself.  (UR is at most 1, so no
// ordinate can fail once QP is stored.)
void write_ordinates(Run& run, const NakayasuShape& shape) {
  // UR holds fractions of the peak, so a ratio of 0.3 with QP = 20 becomes an ordinate of 6.
  scale_to_peak(run.UH, shape.UR, shape.QP);
  LAYOUT_WRITE(run.out(), kOrdinateHeading);
  for (std::int32_t I = 1; I <= kUnitOrdinates; ++I)
    LAYOUT_WRITE(run.out(), kNakayasuOrdinateRow, {run.UH(I)});
}

}  // namespace

NakayasuCard read_nakayasu_card(CardSource& deck) {
  NakayasuCard card;
  LAYOUT_READ(deck, kNakayasuCard, {&card.XL, &card.AREA, &card.DT, &card.C});
  refuse_negative_step(deck, card.DT);
  return card;
}

void NAKAYASU_UH(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                 const Years& IYEAR) {
  const NakayasuCard card = read_nakayasu_card(run.in());
  run.computing("the Nakayasu unit hydrograph", run.in().last_card());
  report_card(run.results(), kNakayasuCard, {card.XL, card.AREA, card.DT, card.C});
  run.results().basin_area(card.AREA);
  const real DT = card.DT;
  NakayasuShape shape;
  // This also fills run.TUH with the ordinate times, and must come first, since write_ordinates
  // needs UR and QP.
  nakayasu_shape(card.XL, card.AREA, DT, run.TUH, shape);
  write_ordinates(run, shape);
  run.trace().printed_ordinates(run.UH);
  // Below DT = 0.5 h hand_on replaces run.UH in place by S-curve differences, so printing and
  // tracing the plain ordinates has to come before it. VOL is then the depth of the replaced
  // ordinates.
  const real VOL = hand_on(run.UH, DT, card.AREA);
  run.trace().handed_on(run.UH, VOL);
  LAYOUT_WRITE(run.out(), kNakayasuVolumeCheck, {VOL});
  LAYOUT_WRITE(run.out(), kNakayasuFloodTitle, {card.C});
  LAYOUT_WRITE(run.out(), kNakayasuBasinSize, {card.AREA, card.XL});
  FLOOD_HYDROGRAPH(run, NYEAR, RAIN, IYEAR, card.C, DT);
}

}  // namespace df
