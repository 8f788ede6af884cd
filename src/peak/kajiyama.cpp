#include "peak/kajiyama.h"

#include "peak/kajiyama_formula.h"
#include "recio/reader.h"
#include "recio/writer.h"

namespace df {
namespace {

const Layout kBasinCard("2F10.0");  // XL, AREA

const Layout kBasinSize(
    "'1',/,20X,'BASIN LENGTH =',F9.3,'(KM)',/,20X,'BASIN   AREA =',F9.3,"
    "'(SQ.KM)'");
const Layout kPeakHeading(
    "'1',/,/,/,34X,'** PEAK BY KAJIYAMA METHOD **',/,/,/,9X,'REYEAR      "
    "C(0.0072)      C(0.0080)',6X,'C(0.0088)      C(0.0096)      "
    "C(0.0104)',/,/");
const Layout kPeakRow("/,/,10X,I5,5X,5(F10.2,5X)");

void write_peak_table(Run& run, std::int32_t NYEAR, const Years& IYEAR,
                      const KajiyamaTable& QPK) {
  LAYOUT_WRITE(run.out(), kPeakHeading);
  for (std::int32_t I = 1; I <= NYEAR; ++I) {
    ItemList<1 + NCK> row;
    row.push(IYEAR(I));
    for (std::int32_t J = 1; J <= NCK; ++J) row.push(QPK(I, J));
    LAYOUT_WRITE(run.out(), kPeakRow, row);
  }
}

}  // namespace

// The basin's size goes out before anything is computed, so that a basin
// whose card ends the run (XL of zero, AREA not positive) is still named in
// the report.
void KAJIYAMA_PEAK(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                   const Years& IYEAR) {
  real XL;
  real AREA;
  LAYOUT_READ(run.in(), kBasinCard, {&XL, &AREA});
  LAYOUT_WRITE(run.out(), kBasinSize, {XL, AREA});

  KajiyamaTable QPK;
  kajiyama_peaks(NYEAR, RAIN, XL, AREA, QPK);
  write_peak_table(run, NYEAR, IYEAR, QPK);
  for (std::int32_t I = 1; I <= NYEAR; ++I)
    for (std::int32_t J = 1; J <= NCK; ++J) run.results().kajiyama_peak(IYEAR(I), CK(J), QPK(I, J));
}

}  // namespace df
