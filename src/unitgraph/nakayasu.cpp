#include "unitgraph/nakayasu.h"

#include "flood/flood_hydrograph.h"
#include "recio/reader.h"
#include "recio/writer.h"
#include "unitgraph/deck_limits.h"
#include "unitgraph/nakayasu_formula.h"

namespace df {
namespace {

const Layout kBasinCard("4F10.3");  // XL, AREA, DT, C
const Layout kOrdinateHeading("'1',/,/,10X,'NAKAYASU UNIT HYDROGRAPH',/,/");
const Layout kOrdinateRow("15X,F8.4");
const Layout kVolumeCheck("/,/,15X,F10.6");
const Layout kFloodTitle(
    "'1',/,10X,'FLOOD  HYDROGRAPH  BY  NAKAYASU',/,10X,"
    "'UNIT-HYDROGRAPH  METHOD(C=',F4.2,')'");
const Layout kBasinSize(
    "/,10X,'BASIN  AREA     =',F8.2,'SQ,KM',/,10X,'BASIN  LENTH   =',F8.2,'KM'");

struct NakayasuCard {
  real XL, AREA, DT, C;
};

NakayasuCard read_basin_card(Run& run) {
  NakayasuCard card;
  LAYOUT_READ(run.in(), kBasinCard, {&card.XL, &card.AREA, &card.DT, &card.C});
  refuse_negative_step(run.in(), card.DT);
  return card;
}

void set_ordinate_times(Run& run, real DT) {
  for (std::int32_t I = 1; I <= kUnitOrdinates; ++I) run.TUH(I) = step_time(I, DT);
}

// The report shows the ordinates at the step DT, before any S-curve
// conversion: the hydrograph of the method itself.
void write_ordinates(Run& run, const OrdinateRatios& UR, real QP) {
  LAYOUT_WRITE(run.out(), kOrdinateHeading);
  for (std::int32_t I = 1; I <= kUnitOrdinates; ++I) {
    run.UH(I) = UR(I) * QP;
    LAYOUT_WRITE(run.out(), kOrdinateRow, {run.UH(I)});
  }
}

}  // namespace

void NAKAYASU_UH(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                 const Years& IYEAR) {
  const NakayasuCard card = read_basin_card(run);
  const real DT = card.DT;
  set_ordinate_times(run, DT);
  const real TG = lag_time(card.XL);
  const real T03 = recession_time(card.AREA, card.XL);
  const real TP = time_to_peak(TG, DT);
  OrdinateRatios UR;
  ordinate_ratios(UR, DT, TP, T03);
  const real QP = peak_discharge(card.AREA, TP, T03);
  write_ordinates(run, UR, QP);
  if (takes_s_curve(DT)) convert_by_s_curve(run.UH);
  const real VOL = runoff_depth(run.UH, DT, card.AREA);
  LAYOUT_WRITE(run.out(), kVolumeCheck, {VOL});
  LAYOUT_WRITE(run.out(), kFloodTitle, {card.C});
  LAYOUT_WRITE(run.out(), kBasinSize, {card.AREA, card.XL});
  FLOOD_HYDROGRAPH(run, NYEAR, RAIN, IYEAR, card.C, DT);
}

}  // namespace df
