#include "check/deck_checker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "check/card_checks.h"
#include "arith/kept_flags.h"
#include "check/report_fields.h"
#include "flood/convolution.h"
#include "flood/flood_hydrograph.h"
#include "flood/flood_tables.h"
#include "flood/hydrograph_plot.h"
#include "peak/kajiyama.h"
#include "peak/kajiyama_formula.h"
#include "peak/rational.h"
#include "rain/rain_report.h"
#include "rain/rainfall_table.h"
#include "unitgraph/area_routing.h"
#include "unitgraph/nakayasu.h"
#include "unitgraph/nakayasu_formula.h"

namespace df {
namespace {

// The cards of a basin, as against those of the deck and of a job.
bool basin_card(std::string_view id) {
  return !(id.front() == 'S' || id == "J1" || id == "J2" || id == "J3" || id == "J4");
}

std::string h(real hours) { return shown(hours.v) + " h"; }

std::string line_ref(const CardRecord* card) {
  if (!card) return "";
  return " (" + std::string(card->id()) + ", line " + std::to_string(card->first_line) + ")";
}

// A field of the card that did not read: an integer or a real that is not
// a number or lies outside its range.
bool field_report(const RunError& e) {
  return e.statement == Statement::Read &&
         (e.number == fnum::kIntegerOverflow || e.number == fnum::kInvalidInteger ||
          e.number == fnum::kInvalidReal || e.number == fnum::kRealOverflow);
}

}  // namespace

// --- the reader's watch --------------------------------------------------------

void DeckChecker::card(const DeckCard& card, std::int32_t ordinal) {
  finish_card();
  const std::string_view id = card.id();
  if (id == "J5") ++basin_;
  CardRecord record;
  record.card = &card;
  record.ordinal = ordinal;
  record.job = id == "J1" || id == "J2" ? 0 : job_;
  record.basin = basin_card(id) ? basin_ : 0;
  cards_.push_back(std::move(record));
  current_ = static_cast<int>(cards_.size()) - 1;
}

void DeckChecker::field(const FieldSeen& seen) {
  if (current_ >= 0) cards_[current_].fields.emplace_back(seen);
}

void DeckChecker::line(long number, std::string_view text) {
  lines_.push_back({number, std::string(text), current_});
  if (current_ < 0) return;
  CardRecord& card = cards_[current_];
  if (card.first_line == 0) card.first_line = number;
  card.last_line = number;
}

void DeckChecker::finish_card() {
  const KeptFlags kept;
  for (; checked_ < current_; ++checked_) {
    const CardRecord& card = cards_[checked_ + 1];
    // Line N is lines_[N - 1]: every line the reader takes is kept, in order.
    std::vector<const LineRecord*> lines;
    for (long n = card.first_line; n > 0 && n <= card.last_line; ++n)
      lines.push_back(&lines_[n - 1]);
    check_card(card, lines, findings_);
  }
}

const CardRecord* DeckChecker::last_card(std::string_view id) const {
  const int k = last_card_index(id);
  return k < 0 ? nullptr : &cards_[k];
}

int DeckChecker::last_card_index(std::string_view id) const {
  for (int k = static_cast<int>(cards_.size()) - 1; k >= 0; --k)
    if (cards_[k].id() == id) return k;
  return -1;
}

// --- the steps of the job loop ---------------------------------------------------

void DeckChecker::job_begins(Run&) {
  ++job_;
  basin_ = 0;
}

void DeckChecker::return_period(Run&, std::int32_t) {}

// What DESIGN_STORM computes before the job's first title card: the storm,
// the times of the rainfall table's rows and the charts' sizes, any of
// which can end the run.
void DeckChecker::storm(Run& run) {
  const Job& job = run.job;
  phase_ = "the design storm of job " + std::to_string(job_);
  StormRequest request;
  read_storm_cards(run, request);
  StormDepths PCUM;
  StormDepths PSTEP;
  build_storm(run, request, job.NYEAR, job.RAIN, PCUM, PSTEP);
  for (std::int32_t I = 1; I <= request.NRATIO; ++I)
    static_cast<void>(step_end_time(run.STORM.TSTEP, I));
  if (request.IPLOT == 1) {
    phase_ = "the rainfall charts of job " + std::to_string(job_);
    for (std::int32_t J = 1; J <= job.NYEAR; ++J) {
      Chart chart;
      plan_chart(run, J, chart);
    }
  }
  phase_.clear();
  const KeptFlags kept;
  check_storm(run, request, PCUM, PSTEP);
}

void DeckChecker::basin_begins(Run&, int, int) {}

void DeckChecker::basin_ends(Run&) { phase_.clear(); }

// --- the storm -----------------------------------------------------------------

void DeckChecker::check_storm(Run& run, const StormRequest& request, const StormDepths& PCUM,
                              const StormDepths& PSTEP) {
  const Job& job = run.job;
  const Storm& storm = run.STORM;
  const CardRecord* s1 = last_card("S1");
  const CardRecord* s2 = last_card("S2");
  const CardRecord* s4 = last_card("S4");
  const std::int32_t NRATIO = request.NRATIO;

  check_storm_rows(run, request);
  check_kept_values(run);

  if (s1 && run.S1.ISCS != 0) {
    check_printed(kScsTableHeading, {Item(run.S1.CN)}, 0, last_card_index("S1"), "CN", "",
                  "in the heading of the rainfall table");
  }

  // NRAIN cut from a quotient that is whole in decimals.
  const FieldRecord* tstep = s2 ? s2->field("TSTEP") : nullptr;
  if (tstep && storm.IDUR > 0 && storm.TSTEP.v > 0.0f) {
    const double q = storm.IDUR / static_cast<double>(storm.TSTEP.v);
    const double whole = std::round(q);
    if (std::fabs(q - whole) < 1e-4 * std::max(1.0, whole) && whole != storm.NRAIN)
      findings_.at(Severity::Warning, *tstep,
                   "IDUR / TSTEP = " + std::to_string(storm.IDUR) + " / " + shown(storm.TSTEP.v) +
                       " gives NRAIN = " + std::to_string(storm.NRAIN) + ", not " + shown(whole) +
                       ": " + shown(storm.TSTEP.v) +
                       " is held in binary as a little more and the quotient is cut; use a step "
                       "such as 0.25, 0.5, 1.0 or 1.5");
  }

  if (!s4 || NRATIO < 1) return;
  const FieldRecord* first = s4->fields.empty() ? nullptr : &s4->fields.front();
  const FieldRecord* last_ratio = s4->fields.empty() ? nullptr : &s4->fields.back();

  // Ratios typed as fractions of the day instead of percentages.
  float largest = request.RATIO(1).v;
  for (std::int32_t I = 2; I <= NRATIO; ++I) largest = std::max(largest, request.RATIO(I).v);
  const bool fractions = largest > 0.0f && largest <= 1.0f;
  if (fractions && first)
    findings_.at(Severity::Warning, *first,
                 "every ratio is at most 1 (the largest is " + shown(largest) +
                     "): ratios are percentages of the daily rainfall per hour, 18.00 for 18 %; "
                     "as fractions they make a storm a hundred times too small");

  // Averages from the start: RATIO(I) x I may not fall.
  for (std::int32_t I = 2; I <= NRATIO && storm.TSTEP.v > 0.0f; ++I) {
    if (!(PSTEP(I).v < 0.0f)) continue;
    if (static_cast<std::size_t>(I) > s4->fields.size()) break;
    const FieldRecord& f = s4->fields[I - 1];
    const double now = request.RATIO(I).v * static_cast<double>(I);
    const double before = request.RATIO(I - 1).v * static_cast<double>(I - 1);
    findings_.at(Severity::Warning, f,
                 "RATIO(" + std::to_string(I) + ") x " + std::to_string(I) + " = " + shown(now) +
                     " is less than RATIO(" + std::to_string(I - 1) + ") x " +
                     std::to_string(I - 1) + " = " + shown(before) +
                     ": ratios are average intensities from the start of the storm, not the "
                     "share of each step, so the depth falls and step " +
                     std::to_string(I) + " gets no rain");
  }

  // More rain than the day's.
  if (job.NYEAR >= 1 && job.RAIN(1).v > 0.0f && last_ratio) {
    const double share = PCUM(NRATIO).v / static_cast<double>(job.RAIN(1).v);
    if (share > 1.0 + 1e-6)
      findings_.at(Severity::Warning, *last_ratio,
                   "the ratios put " + shown(std::round(share * 1000.0) / 10.0) +
                       " % of the daily rainfall into the storm's " +
                       shown(NRATIO * static_cast<double>(storm.TSTEP.v)) +
                       " h: RATIO(I) is the average intensity over the first I steps, in % "
                       "of the daily rainfall per hour");
  }

  // Nothing left after the losses.
  if (job.NYEAR >= 1 && !fractions && first) {
    bool rain = false;
    bool effective = false;
    for (std::int32_t I = 1; I <= NRATIO; ++I) {
      if (PSTEP(I).v > 0.0f) rain = true;
      for (std::int32_t J = 1; J <= job.NYEAR; ++J)
        if (run.REFF(I, J).v != 0.0f) effective = true;
    }
    if (rain && !effective)
      findings_.at(Severity::Warning, *first,
                   "the effective rainfall of every step and return period is 0 (the loss "
                   "RLOSS takes it all), so every flood of the job is zero");
  }

  if (request.IPLOT == 1 && storm.TSTEP.v != 1.0f && storm.TSTEP.v != 0.5f && s2)
    if (const FieldRecord* iplot = s2->field("IPLOT"))
      findings_.at(Severity::Note, *iplot,
                   "the rainfall charts label their time axis for steps of 1.0 or 0.5 h; with "
                   "TSTEP = " +
                       h(storm.TSTEP) + " the labels do not name the hours of the bars");
}

// NRATIO against NRAIN, and the rows of the rainfall table that an earlier
// job left and this storm reaches.
void DeckChecker::check_storm_rows(Run& run, const StormRequest& request) {
  const Job& job = run.job;
  const std::int32_t NRAIN = run.STORM.NRAIN;
  const std::int32_t NRATIO = request.NRATIO;
  const CardRecord* s3 = last_card("S3");
  const FieldRecord* count = s3 ? s3->field("NRATIO") : nullptr;
  if (count && NRATIO >= 0 && NRAIN != NRATIO) {
    std::string m = "NRATIO = " + std::to_string(NRATIO) +
                    " but the storm has NRAIN = IDUR / TSTEP = " + std::to_string(NRAIN) +
                    " steps" + line_ref(last_card("S2"));
    if (NRAIN < NRATIO) {
      m += ": the rainfall of the last " + std::to_string(NRATIO - std::max(NRAIN, 0)) +
           " step(s) is printed in the rainfall table and never reaches a flood hydrograph";
    } else {
      // Rows NRATIO + 1 .. NRAIN: zero, unless an earlier job wrote them.
      int from_job = 0;
      std::int32_t first = 0;
      std::int32_t last = 0;
      for (std::int32_t I = std::max(NRATIO + 1, 1); I <= std::min(NRAIN, kMaxRatios); ++I) {
        bool held = false;
        for (std::int32_t J = 1; J <= job.NYEAR; ++J)
          if (run.REFF(I, J).v != 0.0f) held = true;
        if (!held || row_job_[I] == 0) continue;
        from_job = row_job_[I];
        if (first == 0) first = I;
        last = I;
      }
      m += ": steps " + std::to_string(NRATIO + 1) + "-" + std::to_string(NRAIN) + " have no ratio";
      if (from_job > 0)
        m += "; steps " + std::to_string(first) + "-" + std::to_string(last) +
             " take the effective rainfall that job " + std::to_string(from_job) +
             " left in those rows of the rainfall table, which enters every flood of this job "
             "without showing in its rainfall table";
      else
        m += ", so they carry no rain";
    }
    findings_.at(Severity::Warning, *count, m);
  }
  for (std::int32_t I = 1; I <= std::min(NRATIO, kMaxRatios); ++I) row_job_[I] = job_;
}

// Free-list values left empty keep the previous job's.
void DeckChecker::check_kept_values(Run& run) {
  const CardRecord* s1 = last_card("S1");
  if (!s1) return;
  for (const FieldRecord& f : s1->fields) {
    if (f.how == FieldSeen::How::Read) continue;
    const std::string name(s1->card->field(f.item).name);
    const std::string value = f.item == 0 ? std::to_string(run.S1.ISCS) : shown(run.S1.CN.v);
    findings_.at(
        Severity::Note, f,
        name + " is not given (" +
            (f.how == FieldSeen::How::Slash ? "the slash ends the list" : "an empty value") +
            "): it keeps " + value + (job_ == 1 ? "" : ", the value of the job before"));
  }
}

// --- the basins ----------------------------------------------------------------

void DeckChecker::nakayasu(Run& run) {
  phase_ = "the Nakayasu unit hydrograph of basin " + std::to_string(basin_) + " of job " +
           std::to_string(job_);
  const NakayasuCard card = read_nakayasu_card(run.in());
  const int n1 = current_;
  NakayasuShape shape;
  nakayasu_shape(card.XL, card.AREA, card.DT, run.TUH, shape);
  scale_to_peak(run.UH, shape.UR, shape.QP);
  std::int32_t widest = 1;
  for (std::int32_t I = 2; I <= kUnitOrdinates; ++I)
    if (std::fabs(run.UH(I).v) > std::fabs(run.UH(widest).v)) widest = I;
  const real peak = run.UH(widest);
  const real VOL = hand_on(run.UH, card.DT, card.AREA);
  {
    const KeptFlags kept;
    const CardRecord& n = cards_[n1];
    const FieldRecord* dt = n.field("DT");
    if (dt && card.DT.v > 0.0f && card.DT.v < 0.5f) {
      const std::string vol = printed(kNakayasuVolumeCheck, {Item(VOL)});
      std::string m = "DT = " + h(card.DT) +
                      " is below 0.5 h: the ordinates handed on to the flood hydrograph are "
                      "S-curve sums of four steps, not the unit hydrograph the report prints";
      if (VOL.v > 1.05f)
        m += ", and hold " + shown(std::round(VOL.v * 100.0) / 100.0) +
             " times the unit volume (the volume check shows " + vol +
             "): every flood hydrograph of this basin is about that many times too large";
      else
        m += " (the volume check shows " + vol + ")";
      findings_.at(Severity::Warning, *dt, m + "; use DT = 0.5 or 1.0");
    } else if (dt && card.DT.v > 0.0f && VOL.v > 0.0f && VOL.v < 0.95f)
      findings_.at(Severity::Note, *dt,
                   "the unit hydrograph is cut after 50 ordinates (50 DT = " +
                       h(step_time(kUnitOrdinates, card.DT)) + "): its volume check is " +
                       printed(kNakayasuVolumeCheck, {Item(VOL)}) + " instead of about 1");
    check_printed(kNakayasuFloodTitle, {Item(card.C)}, 0, n1, "C", "", "in the flood titles");
    check_printed(kNakayasuBasinSize, {Item(card.AREA), Item(card.XL)}, 0, n1, "AREA", "",
                  "in the basin's size");
    check_printed(kNakayasuBasinSize, {Item(card.AREA), Item(card.XL)}, 1, n1, "XL", "",
                  "in the basin's size");
    check_printed(kNakayasuVolumeCheck, {Item(VOL)}, 0, n1, "AREA", "the volume check VOL",
                  "under the ordinates");
    check_printed(kNakayasuOrdinateRow, {Item(peak)}, 0, n1, "AREA",
                  "the largest ordinate of the unit hydrograph", "in its table");
  }
  flood(run, card.C, card.DT, n1);
}

void DeckChecker::area_routing(Run& run) {
  phase_ = "the area-routing unit hydrograph of basin " + std::to_string(basin_) + " of job " +
           std::to_string(job_);
  const StripCard card = read_strip_card(run.in());
  const int a1 = current_;
  Zones zones;
  zones.NA = card.NA;
  read_zones(run.in(), zones);
  real C1, C2;
  TimeArea diagram;
  plan_diagram(run.in(), zones, card.DT, diagram, C1, C2);
  static_cast<void>(unit_inflow(card.DT));
  Routing columns;
  route(columns, run.UH, diagram.DAREA, card.DT, C1, C2);
  set_step_times(run.TUH, card.DT);
  {
    const KeptFlags kept;
    const std::vector<Item> data = {Item(card.NA), Item(card.DT), Item(card.XL), Item(card.COFF),
                                    Item(card.BET)};
    const char* names[] = {"NA", "DT", "XL", "COFF", "BET"};
    for (std::size_t k = 0; k < data.size(); ++k)
      check_printed(kAreaRoutingBasinData, data, k, a1, names[k], "", "in the basin's data");
  }
  flood(run, card.COFF, card.DT, a1);
}

void DeckChecker::kajiyama(Run& run) {
  phase_ =
      "the Kajiyama peaks of basin " + std::to_string(basin_) + " of job " + std::to_string(job_);
  const KajiyamaCard card = read_kajiyama_card(run.in());
  const int k1 = current_;
  KajiyamaTable QPK;
  kajiyama_peaks(run.job.NYEAR, run.job.RAIN, card.XL, card.AREA, QPK);
  const KeptFlags kept;
  check_printed(kKajiyamaBasinSize, {Item(card.XL), Item(card.AREA)}, 0, k1, "XL", "",
                "in the basin's size");
  check_printed(kKajiyamaBasinSize, {Item(card.XL), Item(card.AREA)}, 1, k1, "AREA", "",
                "in the basin's size");
}

void DeckChecker::rational(Run& run) {
  phase_ =
      "the Rational peaks of basin " + std::to_string(basin_) + " of job " + std::to_string(job_);
  RationalBasin b;
  read_rational_basin(run.in(), b);
  const int r1 = last_card_index("R1");
  RationalResults r;
  compute_rational_basin(run.job.NYEAR, run.job.RAIN, b, r);
  const KeptFlags kept;
  check_printed(kRationalBasinSize, {Item(b.AREA), Item(r.BL)}, 0, r1, "AREA", "",
                "in the basin's size");
  check_printed(kRationalPeakHeading, {Item(b.C)}, 0, r1, "C", "", "in the heading of the peaks");
}

// --- the flood hydrographs --------------------------------------------------------

namespace {

// Whether the convolution, its sums and, with the plots, their heights and
// time labels are sure to stay far inside the range of their integers and
// reals, by a bound on every value they form.
bool flood_within_range(const Run& run, real C, real DT, bool plots) {
  const std::int32_t NRAIN = run.STORM.NRAIN;
  long double ordinate = 0.0L;
  for (std::int32_t I = 1; I <= kUnitOrdinates; ++I)
    ordinate = std::max(ordinate, std::fabs(static_cast<long double>(run.UH(I).v)));
  long double rain = 0.0L;
  for (std::int32_t IYR = 1; IYR <= run.job.NYEAR; ++IYR)
    for (std::int32_t J = 1; J <= std::min(NRAIN, kMaxRainSteps); ++J)
      rain = std::max(rain, std::fabs(static_cast<long double>(run.REFF(J, IYR).v)));
  const long double bound = std::max(1.0L, std::fabs(static_cast<long double>(C.v))) *
                            std::max<long double>(1.0L, NRAIN) * rain * ordinate * 1.01L;
  if (!(bound < 1e30L)) return false;
  return !plots || (bound < 4e9L && DT.v < 1e36f);
}

}  // namespace

void DeckChecker::flood(Run& run, real C, real DT, int basin_card) {
  const Job& job = run.job;
  phase_ = "the flood hydrographs of basin " + std::to_string(basin_) + " of job " +
           std::to_string(job_);
  const std::int32_t IPRINT = read_option_card(run.in());
  if (job.NYEAR < 1) return;
  const std::int32_t NS = steps_per_rain_step(DT, run.STORM.TSTEP);
  bool within = false;
  {
    const KeptFlags kept;
    check_time_step(run, DT, NS, basin_card);
    // The Nakayasu titles show C already; COFF is shown only here.
    if (IPRINT == 1 && cards_[basin_card].id() == "A1")
      check_printed(kFloodPlotTitle, {Item(C)}, 0, basin_card, "COFF", "",
                    "in the titles of the convolution tables and plots");
    check_printed(kFloodSummaryRow, {Item(run.TUH(kUnitOrdinates))}, 0, basin_card, "DT",
                  "the time of the last ordinate, 50 DT", "in the flood tables");
    within = flood_within_range(run, C, DT, IPRINT == 1);
  }
  if (within) return;
  // Values near the single range: only the run's own arithmetic tells
  // whether it ends here.
  for (std::int32_t IYR = 1; IYR <= job.NYEAR; ++IYR) {
    convolve_rain_steps(run, IYR, NS);
    sum_responses(run, C, DT);
    keep_hydrograph(run, IYR);
  }
  if (IPRINT == 1)
    for (std::int32_t IYR = 1; IYR <= job.NYEAR; ++IYR) HYDROGRAPH_PLOT(run, IYR, DT, C, job.IYEAR);
}

void DeckChecker::check_time_step(Run& run, real DT, std::int32_t NS, int basin_card) {
  const real TSTEP = run.STORM.TSTEP;
  const FieldRecord* dt = cards_[basin_card].field("DT");
  if (!dt || !(DT.v > 0.0f) || !(TSTEP.v > 0.0f)) return;
  const std::string s2 = line_ref(last_card("S2"));
  if (NS == 0) {
    findings_.at(Severity::Warning, *dt,
                 "DT = " + h(DT) + " is longer than the rainfall step TSTEP = " + h(TSTEP) + s2 +
                     ": NS = 0, so every rainfall step starts at the first ordinate and the "
                     "whole storm falls at once; choose DT = TSTEP or a whole fraction of it");
    return;
  }
  const double shift = NS * static_cast<double>(DT.v);
  if (std::fabs(shift - TSTEP.v) > 1e-4 * TSTEP.v)
    findings_.at(Severity::Warning, *dt,
                 "TSTEP = " + h(TSTEP) + s2 + " is not a whole multiple of DT = " + h(DT) +
                     ": the rainfall steps start NS = " + std::to_string(NS) + " steps of DT (" +
                     shown(shift) + " h) apart instead of every " + h(TSTEP) +
                     ", so the storm runs at the wrong pace; choose DT = TSTEP or a whole "
                     "fraction of it");
  const std::int32_t NRAIN = run.STORM.NRAIN;
  const std::int32_t late = (kUnitOrdinates - 1) / NS + 2;  // first step starting after row 50
  if (NRAIN >= late)
    findings_.at(Severity::Note, *dt,
                 "rainfall steps " + std::to_string(late) + "-" + std::to_string(NRAIN) +
                     " start after the 50th ordinate (50 DT = " + h(step_time(kUnitOrdinates, DT)) +
                     ") and do not reach the flood hydrograph");
}

void DeckChecker::check_printed(const Layout& layout, std::vector<Item> items, std::size_t k,
                                int card, const char* field, std::string_view subject,
                                std::string_view where) {
  if (card < 0) return;
  const std::string stars = asterisks(layout, items, k);
  if (stars.empty()) return;
  const Item& item = items[k];
  const std::string value = item.kind == Item::Kind::Int ? std::to_string(item.i) : shown(item.f);
  const std::string what = subject.empty() ? std::string(field) + " = " + value
                                           : std::string(subject) + ", " + value + ",";
  const std::string m =
      what + " is too wide for its field " + std::string(where) + " and prints as " + stars;
  if (const FieldRecord* f = cards_[card].field(field))
    findings_.at(Severity::Warning, *f, m);
  else
    findings_.at(Severity::Warning, cards_[card], m);
}

// --- the end -----------------------------------------------------------------

void DeckChecker::deck_read(const std::vector<std::string>& rest) {
  finish_card();
  const long last = lines_.empty() ? 0 : lines_.back().number;
  long first_unread = 0;
  long unread = 0;
  for (std::size_t k = 0; k < rest.size(); ++k) {
    const long number = last + 1 + static_cast<long>(k);
    lines_.push_back({number, rest[k], -1});
    if (rest[k].find_first_not_of(" \t") == std::string::npos) continue;
    if (first_unread == 0) first_unread = number;
    ++unread;
  }
  if (first_unread > 0)
    findings_.add(Severity::Warning, first_unread, 1, 1,
                  (unread > 1 ? "this line and " + std::to_string(unread - 1) + " more after it are"
                              : std::string("this line is")) +
                      " not read: the deck's cards end at line " + std::to_string(last) +
                      " (check NJOB, NBASIN and the counts of the cards)");
}

void DeckChecker::unread(const std::vector<std::string>& rest) {
  const long last = lines_.empty() ? 0 : lines_.back().number;
  for (std::size_t k = 0; k < rest.size(); ++k)
    lines_.push_back({last + 1 + static_cast<long>(k), rest[k], -1});
}

void DeckChecker::stopped(const RunError& error) {
  finish_card();
  const long last = lines_.empty() ? 0 : lines_.back().number;
  const CardRecord* card = current_ >= 0 ? &cards_[current_] : nullptr;
  if (error.math()) {
    // The run has read every card so far and stops in a computation.
    findings_.add(Severity::Warning, std::max(last, 1L), 1, 1,
                  "the run stops here with run-time error " + error.code() + " (" +
                      error.description + ")" + (phase_.empty() ? "" : " in " + phase_) +
                      "; the cards after this line are not checked");
    return;
  }
  read_error_ = true;
  const std::string tail = " (run-time error " + error.code() + ")";
  if (field_report(error) && card) {
    for (auto f = card->fields.rbegin(); f != card->fields.rend(); ++f)
      if (f->status != FieldStatus::Ok) {
        findings_.at(
            Severity::Error, *f,
            card->field_name(*f) + " of " + card->label() + ": " + error.description + tail);
        return;
      }
  }
  if (error.number == fnum::kEndOfFile) {
    findings_.add(Severity::Error, last + 1, 1, 1,
                  "end of file: " +
                      (card ? "card " + card->label() + " is needed here"
                            : std::string("a card is needed here")) +
                      tail);
    return;
  }
  if (error.number == fnum::kLimit && error.quantity && card) {
    if (const FieldRecord* f = card->field(*error.quantity)) {
      findings_.at(Severity::Error, *f, error.description + tail);
      return;
    }
  }
  findings_.add(Severity::Error, std::max(last, 1L), 1, 1, error.description + tail);
}

std::vector<Diagnostic> DeckChecker::diagnostics() const {
  std::vector<Diagnostic> all = findings_.all();
  std::stable_sort(all.begin(), all.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.first < b.first;
  });
  return all;
}

int DeckChecker::status() const {
  if (read_error_) return 1;
  for (const Diagnostic& d : findings_.all())
    if (d.severity != Severity::Note) return 3;
  return 0;
}

}  // namespace df
