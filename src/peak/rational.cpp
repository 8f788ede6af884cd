/*
 * Runs one basin by the Rational method in three stages: the R1 card and its NR reach cards are
 * read into a RationalBasin, the travel times, concentration time and peaks are computed into a
 * RationalResults, and the two tables are written from both. The return periods and their
 * rainfalls come from the caller. The inputs and the peaks also go to run.results(), and the basin
 * length and concentration time to run.trace(). The check functions add findings about the values
 * on single cards.
 */
#include "peak/rational.h"

#include "peak/rational_formula.h"
#include "recio/reader.h"
#include "recio/value_checks.h"
#include "recio/writer.h"
#include "run/card_inputs.h"

namespace df {

const Layout kRationalBasinSize(
    "/,/,14X,'BASIN    AREA  =',F8.2,'(SQ,KM)',/,14X,'BASIN  LENGTH  =',F8.2,"
    "'(KM)'",
    "the basin's size");
const Layout kRationalPeakHeading(
    "'1',/,/,/,15X,'PEAK BY RATIONAL',/,15X,'FORMULA (C=',F4.2,')',/,/,/,12X,"
    "'REYEAR',9X,'PEAK',/,/",
    "the heading of the Rational peaks");

namespace {

// The keys of the Rational cards' fields, in the order of their names.
namespace r1 { enum Key : std::size_t { NR, AREA, C, KF }; }
namespace r2 { enum Key : std::size_t { DELL, DELH }; }

void check_r1(const CardRecord& card, Findings& out) {
  check_least(card, {{r1::AREA, 0.05f}, {r1::C, 0.1f}}, out);
  const std::int32_t nr = int_of(card, r1::NR);
  // With NR 0 read_rational_basin reads no reach card, so there is no travel time to add up.
  warn_if(given(card, r1::NR) && nr < 1, card, r1::NR,
          is(card, r1::NR, std::to_string(nr)) +
              ": no reach, so no concentration time (the peak divides by it)",
          out);
  positive(card, r1::AREA, "basin area", out);
  fraction(card, r1::C, out);
  const std::int32_t kf = int_of(card, r1::KF);
  const FieldRecord* f = card.field(r1::KF);
  // The status is tested so that the note does not quote a value for a field that was not read
  // properly.
  if (f && f->status == FieldStatus::Ok && kf != 1 && kf != 2 && kf != 3)
    out.at(Severity::Note, *f,
           is(card, r1::KF, std::to_string(kf)) +
               " is not 1, 2 or 3: the Rziha formula (1) is used");
}

// A reach that falls more than its length: lengths typed in km where the
// card takes metres.
void fall_within_length(const CardRecord& card, Findings& out) {
  const FieldRecord* dell = card.field(r2::DELL);
  const FieldRecord* delh = card.field(r2::DELH);
  if (!dell || !delh || dell->status != FieldStatus::Ok || delh->status != FieldStatus::Ok) return;
  // A length that is not positive is left to check_r2, which has already looked at it. A reach of
  // 2.5 with a fall of 40 is warned about; one of 2500 with the same fall is not, nor is a fall
  // equal to the length.
  if (!(dell->f > 0.0f) || !(delh->f > dell->f)) return;
  out.at(Severity::Warning, *delh,
         is(card, r2::DELH, shown(delh->f)) + " m is more than the reach's length " +
             is(card, r2::DELL, shown(dell->f)) +
             " m: the reaches are probably typed in km where m are meant, and the travel times "
             "and peaks come out far off");
}

void check_r2(const CardRecord& card, Findings& out) {
  positive(card, r2::DELL, "reach length", out);
  positive(card, r2::DELH, "fall over the reach", out);
  fall_within_length(card, out);
}

}  // namespace

const DeckCard kRationalCard("R1", "Rational basin card", "I5,2F10.2,I5",
                             {{"NR", "", "number of reaches"},
                              {"AREA", "km2", "basin area"},
                              {"C", "", "runoff coefficient"},
                              {"KF", "", "2 Kirpich, 3 slope power, any other value Rziha"}},
                             check_r1);
const DeckCard kReachCard("R2", "reach card", "2F10.0",
                          {{"DELL", "m", "length of the reach"},
                           {"DELH", "m", "fall over the reach"}},
                          check_r2);

namespace {

const Layout kTravelHeading(
    "'1',/,/,/,/,10X,'** TRAVELING TIME CAL. RESULT IN RATION      AL FORMULA "
    "**',/,/,19X,'N',11X,'DEL.L (M)',11X,'DEL.H (M)',11X,'DEL.T (HR)'");
const Layout kReachRow("'0',14X,I5,3F20.2",
    "the table of the travel times");
// TOTAL has five letters, the width of the I5 in kReachRow, so both records reach column 20 before
// the three F20.2 fields and the sums stand under their columns.
const Layout kTotalRow("'0',14X,'TOTAL',3F20.2",
    "the total of the travel times");
const Layout kPeakRow("/,/,13X,I5,4X,F10.2",
    "the table of the Rational peaks");

void write_travel_table(Run& run, const RationalBasin& b, const RationalResults& r) {
  LAYOUT_WRITE(run.out(), kTravelHeading);
  for (std::int32_t I = 1; I <= b.NR; ++I)
    LAYOUT_WRITE(run.out(), kReachRow, {I, b.DELL(I), b.DELH(I), r.DELT(I)});
  // The concentration time TC is printed as the total of the travel-time column.
  LAYOUT_WRITE(run.out(), kTotalRow, {r.sums.SUML, r.sums.SUMH, r.sums.TC});
  LAYOUT_WRITE(run.out(), kRationalBasinSize, {b.AREA, r.BL});
}

void write_peak_table(Run& run, std::int32_t NYEAR, const Years& IYEAR,
                      const RationalBasin& b, const RationalResults& r) {
  // One runoff coefficient serves every return period, so it stands in the heading and not in the
  // rows.
  LAYOUT_WRITE(run.out(), kRationalPeakHeading, {b.C});
  for (std::int32_t J = 1; J <= NYEAR; ++J)
    LAYOUT_WRITE(run.out(), kPeakRow, {IYEAR(J), r.QR(J)});
}

}  // namespace

// The reach arrays hold kMaxReaches reaches: a longer channel is refused at its
// basin card, before any reach card is read.
void read_rational_basin(CardSource& deck, RationalBasin& b) {
  LAYOUT_READ(deck, kRationalCard, {&b.NR, &b.AREA, &b.C, &b.KF});
  // Kept now because last_card moves on with each reach card. RATIONAL_PEAK needs the place of R1
  // to name the basin card if the computation stops.
  b.R1 = deck.last_card();
  keep_within(deck, kReachesCapacity, b.NR);
  for (std::int32_t I = 1; I <= b.NR; ++I)
    LAYOUT_READ(deck, kReachCard, {&b.DELL(I), &b.DELH(I)}, I);
}

// The order matters: travel_times fills DELT and returns the sums, and the peaks need TC from
// them. BL is worked out from the summed length and does not enter the peaks.
void compute_rational_basin(std::int32_t NYEAR, const Rains& RAIN, const RationalBasin& b,
                            RationalResults& r) {
  r.sums = travel_times(b.NR, b.KF, b.DELL, b.DELH, r.DELT);
  rational_peaks(NYEAR, RAIN, r.sums.TC, b.C, b.AREA, r.RI, r.QR);
  r.BL = basin_length(r.sums.SUML);
}

// Everything is computed before the first record: a reach that ends the run
// (no length, no fall) leaves nothing of the basin in the report.
void RATIONAL_PEAK(Run& run, const std::int32_t& NYEAR, const Rains& RAIN,
                   const Years& IYEAR) {
  RationalBasin b;
  read_rational_basin(run.in(), b);
  // Announced before any arithmetic, so that a stop in compute_rational_basin is told with this
  // text and the R1 card.
  run.computing("the Rational peaks", b.R1);
  // Unlike the records of the report, the card values and the area are handed to the results
  // before the computation, so they have already been passed on if a reach ends the run.
  report_card(run.results(), kRationalCard, {b.NR, b.AREA, b.C, b.KF});
  for (std::int32_t I = 1; I <= b.NR; ++I)
    report_card(run.results(), kReachCard, {b.DELL(I), b.DELH(I)}, I);
  run.results().basin_area(b.AREA);
  RationalResults r;
  compute_rational_basin(NYEAR, RAIN, b, r);
  // Reached only when the computation has come through, so the trace gets no length or time for a
  // basin that stopped in it.
  run.trace().basin_length(r.BL);
  run.trace().concentration_time(r.sums.TC);
  write_travel_table(run, b, r);
  write_peak_table(run, NYEAR, IYEAR, b, r);
  for (std::int32_t J = 1; J <= NYEAR; ++J) run.results().rational_peak(IYEAR(J), b.C, r.QR(J));
}

}  // namespace df
