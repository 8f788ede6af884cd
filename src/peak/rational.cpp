#include "peak/rational.h"

#include "peak/rational_formula.h"
#include "recio/reader.h"
#include "recio/writer.h"

namespace df {
namespace {

const Layout kBasinCard("I5,2F10.2,I5");  // NR, AREA, C, KF
const Layout kReachCard("2F10.0");        // DELL(I), DELH(I)

const Layout kTravelHeading(
    "'1',/,/,/,/,10X,'** TRAVELING TIME CAL. RESULT IN RATION      AL FORMULA "
    "**',/,/,19X,'N',11X,'DEL.L (M)',11X,'DEL.H (M)',11X,'DEL.T (HR)'");
const Layout kReachRow("'0',14X,I5,3F20.2");
const Layout kTotalRow("'0',14X,'TOTAL',3F20.2");
const Layout kBasinSize(
    "/,/,14X,'BASIN    AREA  =',F8.2,'(SQ,KM)',/,14X,'BASIN  LENGTH  =',F8.2,"
    "'(KM)'");
const Layout kPeakHeading(
    "'1',/,/,/,15X,'PEAK BY RATIONAL',/,15X,'FORMULA (C=',F4.2,')',/,/,/,12X,"
    "'REYEAR',9X,'PEAK',/,/");
const Layout kPeakRow("/,/,13X,I5,4X,F10.2");

struct Basin {
  std::int32_t NR = 0;
  real AREA;
  real C;
  std::int32_t KF = 0;
  Reaches DELL;  // m
  Reaches DELH;  // m
};

struct Results {
  Reaches DELT;  // h
  ChannelSums sums;
  real BL;   // km
  Rains RI;  // mm/h
  Rains QR;  // m3/s
};

// The reach arrays hold kMaxReaches reaches: a longer channel is refused at its
// basin card, before any reach card is read.
void read_basin(Run& run, Basin& b) {
  LAYOUT_READ(run.in(), kBasinCard, {&b.NR, &b.AREA, &b.C, &b.KF});
  if (b.NR > kMaxReaches) raise_limit(run.in(), "NR", b.NR, kMaxReaches, "reaches");
  for (std::int32_t I = 1; I <= b.NR; ++I)
    LAYOUT_READ(run.in(), kReachCard, {&b.DELL(I), &b.DELH(I)});
}

void compute(std::int32_t NYEAR, const Rains& RAIN, const Basin& b, Results& r) {
  r.sums = travel_times(b.NR, b.KF, b.DELL, b.DELH, r.DELT);
  rational_peaks(NYEAR, RAIN, r.sums.TC, b.C, b.AREA, r.RI, r.QR);
  r.BL = basin_length(r.sums.SUML);
}

void write_travel_table(Run& run, const Basin& b, const Results& r) {
  LAYOUT_WRITE(run.out(), kTravelHeading);
  for (std::int32_t I = 1; I <= b.NR; ++I)
    LAYOUT_WRITE(run.out(), kReachRow, {I, b.DELL(I), b.DELH(I), r.DELT(I)});
  LAYOUT_WRITE(run.out(), kTotalRow, {r.sums.SUML, r.sums.SUMH, r.sums.TC});
  LAYOUT_WRITE(run.out(), kBasinSize, {b.AREA, r.BL});
}

void write_peak_table(Run& run, std::int32_t NYEAR, const Years& IYEAR,
                      const Basin& b, const Results& r) {
  LAYOUT_WRITE(run.out(), kPeakHeading, {b.C});
  for (std::int32_t J = 1; J <= NYEAR; ++J)
    LAYOUT_WRITE(run.out(), kPeakRow, {IYEAR(J), r.QR(J)});
}

}  // namespace

// Everything is computed before the first record: a reach that ends the run
// (no length, no fall) leaves nothing of the basin in the report.
void RATIONAL_PEAK(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                   const Years& IYEAR) {
  Basin b;
  read_basin(run, b);
  Results r;
  compute(NYEAR, RAIN, b, r);
  write_travel_table(run, b, r);
  write_peak_table(run, NYEAR, IYEAR, b, r);
  for (std::int32_t J = 1; J <= NYEAR; ++J) run.results().rational_peak(IYEAR(J), b.C, r.QR(J));
}

}  // namespace df
