#include "peak/kajiyama.h"

#include "peak/kajiyama_formula.h"
#include "recio/reader.h"
#include "recio/value_checks.h"
#include "recio/writer.h"
#include "run/card_inputs.h"

namespace df {

const Layout kKajiyamaBasinSize(
    "'1',/,20X,'BASIN LENGTH =',F9.3,'(KM)',/,20X,'BASIN   AREA =',F9.3,"
    "'(SQ.KM)'",
    "the basin's size");

namespace {

// The keys of K1's fields, in the order of its names.
namespace k1 { enum Key : std::size_t { XL, AREA }; }

void check_k1(const CardRecord& card, Findings& out) {
  positive(card, k1::XL, "basin length", out);
  positive(card, k1::AREA, "basin area", out);
}

}  // namespace

const DeckCard kKajiyamaCard("K1", "Kajiyama basin card", "2F10.0",
                             {{"XL", "km", "basin length"}, {"AREA", "km2", "basin area"}},
                             check_k1);

namespace {

const Layout kPeakHeading(
    "'1',/,/,/,34X,'** PEAK BY KAJIYAMA METHOD **',/,/,/,9X,'REYEAR      "
    "C(0.0072)      C(0.0080)',6X,'C(0.0088)      C(0.0096)      "
    "C(0.0104)',/,/");
const Layout kPeakRow("/,/,10X,I5,5X,5(F10.2,5X)",
    "the table of the Kajiyama peaks");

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

KajiyamaCard read_kajiyama_card(CardSource& deck) {
  KajiyamaCard card;
  LAYOUT_READ(deck, kKajiyamaCard, {&card.XL, &card.AREA});
  return card;
}

// The basin's size goes out before anything is computed, so that a basin
// whose card ends the run (XL of zero, AREA not positive) is still named in
// the report.
void KAJIYAMA_PEAK(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                   const Years& IYEAR) {
  const KajiyamaCard card = read_kajiyama_card(run.in());
  run.computing("the Kajiyama peaks", run.in().last_card());
  report_card(run.results(), kKajiyamaCard, {card.XL, card.AREA});
  run.results().basin_area(card.AREA);
  LAYOUT_WRITE(run.out(), kKajiyamaBasinSize, {card.XL, card.AREA});

  KajiyamaTable QPK;
  kajiyama_peaks(NYEAR, RAIN, card.XL, card.AREA, QPK);
  write_peak_table(run, NYEAR, IYEAR, QPK);
  for (std::int32_t I = 1; I <= NYEAR; ++I)
    for (std::int32_t J = 1; J <= NCK; ++J) run.results().kajiyama_peak(IYEAR(I), CK(J), QPK(I, J));
}

}  // namespace df
