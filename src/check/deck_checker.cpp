/*
 * Collects, while a deck is run, each line, card and field the reader takes, and turns them and
 * the routines' results into findings for the person who wrote the deck. The reader calls come
 * first: a card opens a record, and the lines and fields that follow join it. Hand-outs from the
 * routines then compare computed values with the card fields they came from. A card is checked
 * once, when the next card or a hand-out shows that it is done. A run closes through deck_read()
 * or stopped(), after which diagnostics() and status() give the result.
 */
#include "check/deck_checker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arith/kept_flags.h"
#include "check/card_checks.h"
#include "flood/convolution.h"
#include "rain/rain_report.h"
#include "rain/storm_formula.h"
#include "run/method.h"
#include "unitgraph/nakayasu_formula.h"

namespace df {
namespace {

// The cards of a basin, as against those of the deck and of a job.
bool basin_card(std::string_view id) {
  // The id must not be empty, since its first character is read. J5 counts as a basin card, so a
  // record made for it carries a basin number.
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

// A missing card, a missing field and a field that did not read all come back as 0. check_volume()
// relies on this: it drops a DT that is not above zero.
real real_of(const CardRecord* card, const char* name) {
  const FieldRecord* f = card ? card->field(name) : nullptr;
  return f && f->status == FieldStatus::Ok ? real(f->f) : real(0.0f);
}

}  // namespace

// --- the reader's watch --------------------------------------------------------

void DeckChecker::card(const DeckCard& card, std::int32_t ordinal) {
  // The card before must be checked while current_ still points at it. J5 then raises basin_
  // before the new record is filled, so the J5 card bears the number of the basin it opens and not
  // that of the one before.
  finish_card();
  const std::string_view id = card.id();
  if (id == "J5") ++basin_;
  CardRecord record;
  // Only the address is kept, so the DeckCard has to live as long as the records are used.
  record.card = &card;
  record.ordinal = ordinal;
  record.job = id == "J1" || id == "J2" ? 0 : job_;
  record.basin = basin_card(id) ? basin_ : 0;
  cards_.push_back(std::move(record));
  current_ = static_cast<int>(cards_.size()) - 1;
}

// Fields belong to the card opened last; one seen before the first card has no record to join and
// is dropped.
void DeckChecker::field(const FieldSeen& seen) {
  if (current_ >= 0) cards_[current_].fields.emplace_back(seen);
}

void DeckChecker::keep_line(long number, std::string_view text, int card, long count) {
  // A blank line joins the blank stretch before it when both are taken
  // alike: by the same card, with no field read on either.
  if (!lines_.empty() && blank_text(text)) {
    LineRecord& back = lines_.back();
    // Looking at the last field is enough, as fields arrive in reading order. If one was read from
    // the blank stretch, that stretch keeps its own record, so the field's line stays apart from
    // blank lines that gave nothing.
    const bool no_field =
        card < 0 || cards_[card].fields.empty() || cards_[card].fields.back().line < back.number;
    if (back.card == card && back.last() + 1 == number && blank_text(back.text) && no_field) {
      back.count += count;
      return;
    }
  }
  // Growing lines_ can move its records, so a LineRecord pointer must not be held across this
  // call.
  lines_.push_back({number, std::string(text), card, count});
}

const LineRecord* DeckChecker::line_record(long number) const {
  const auto after = std::upper_bound(
      lines_.begin(), lines_.end(), number,
      [](long n, const LineRecord& r) { return n < r.number; });
  if (after == lines_.begin()) return nullptr;
  const LineRecord& r = *(after - 1);
  return number <= r.last() ? &r : nullptr;
}

// With first = 12 and count = 3 the card's last line becomes 14. A first_line of 0 means that the
// card has taken no line yet, so only the first stretch or line sets it.
void DeckChecker::blank_lines(long first, long count) {
  if (count <= 0) return;
  keep_line(first, "", current_, count);
  if (current_ < 0) return;
  CardRecord& card = cards_[current_];
  if (card.first_line == 0) card.first_line = first;
  card.last_line = first + count - 1;
}

void DeckChecker::line(long number, std::string_view text) {
  keep_line(number, text, current_, 1);
  if (number == 1 && text.substr(0, 3) == "\xEF\xBB\xBF")
    findings_.add(Severity::Warning, 1, 1, 3,
                  "the file starts with a byte-order mark (EF BB BF); save it without one");
  // Lines before the first card are kept in lines_ but change no card.
  if (current_ < 0) return;
  CardRecord& card = cards_[current_];
  if (card.first_line == 0) card.first_line = number;
  card.last_line = number;
}

void DeckChecker::finish_card() {
  const KeptFlags kept;
  // checked_ is the index of the last card checked, so a second call with no new card does
  // nothing. A card is not checked again, so fields that arrive after this call would go unseen;
  // callers therefore wait until the current card is done or the run has stopped.
  for (; checked_ < current_; ++checked_) {
    const CardRecord& card = cards_[checked_ + 1];
    // Every line the reader takes is kept, in order; a record may stand
    // for a stretch of blank lines that no field was read from.
    std::vector<const LineRecord*> lines;
    // Steps by record and not by line: a record of three blank lines at 12 takes n straight to 15.
    // A card that took no line has first_line 0 and is checked with an empty list.
    for (long n = card.first_line; n > 0 && n <= card.last_line;) {
      const LineRecord* r = line_record(n);
      if (!r) break;
      lines.push_back(r);
      n = r->last() + 1;
    }
    check_card(card, lines, findings_);
  }
}

// The pointer leads into cards_ and holds only until the next card is added.
const CardRecord* DeckChecker::last_card(std::string_view id) const {
  const int k = last_card_index(id);
  return k < 0 ? nullptr : &cards_[k];
}

// Searches from the back, so in a deck of several jobs the newest card with this id wins. Gives -1
// when there is none.
int DeckChecker::last_card_index(std::string_view id) const {
  for (int k = static_cast<int>(cards_.size()) - 1; k >= 0; --k)
    if (cards_[k].id() == id) return k;
  return -1;
}


// --- what the routines hand out ---------------------------------------------

void DeckChecker::job_begins(std::int32_t job) {
  finish_card();
  job_ = job;
  // Basin numbers start again in each job, while basins_ goes on counting over the whole deck.
  basin_ = 0;
  envelope_.job_begins();
}

void DeckChecker::basin(std::int32_t, std::int32_t, std::int32_t method, const Title&) {
  method_ = selected_method(method);
  // Remembers the card that is current at this moment. check_time_step() and basin_end() take the
  // card after it, title_card_ + 1, as the first of the basin's own cards, so this must be set
  // before that card is read.
  title_card_ = current_;
  ++basins_;
  envelope_.basin_begins(method_);
}

void DeckChecker::input(const InputValue& value) {
  if (value.card == "J3") envelope_.daily_rain(last_card("J3"), value.years, value.value);
}

// The design storm of the job, as DESIGN_STORM built it.
void DeckChecker::storm(const Run& run, std::int32_t NRATIO,
                        const Array<real, kMaxRatios>& RATIO, bool charts,
                        const Array<real, kMaxRainSteps>& PCUM,
                        const Array<real, kMaxRainSteps>& PSTEP) {
  finish_card();
  const KeptFlags kept;
  const Storm& storm = run.STORM;
  check_storm_rows(run, NRATIO);
  check_kept_values(run);

  // NRAIN cut from a quotient that is whole in decimals.
  const CardRecord* s2 = last_card("S2");
  const FieldRecord* tstep = s2 ? s2->field("TSTEP") : nullptr;
  if (tstep && storm.IDUR > 0 && storm.TSTEP.v > 0.0f) {
    // Divides in double precision to see how near the quotient lies to a whole number. For IDUR =
    // 3 and TSTEP = 0.1 the stored step is slightly above 0.1, q is about 29.9999996 and whole is
    // 30. The warning comes if NRAIN is 29, and none if it is 30. The tolerance grows with the
    // quotient, here 0.003.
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
  // Both checks need at least one ratio: check_ratios() reads RATIO(1) and PCUM(NRATIO) without a
  // test of its own.
  if (NRATIO >= 1) {
    check_ratios(run, NRATIO, RATIO, PCUM, PSTEP);
    check_effective_rainfall(run, NRATIO, PSTEP);
  }
  envelope_.storm(run, NRATIO, PSTEP, last_card("S4"));
  if (charts && !labels_name_the_hours(storm.TSTEP) && s2)
    if (const FieldRecord* iplot = s2->field("IPLOT"))
      findings_.at(Severity::Note, *iplot,
                   "the rainfall charts label their time axis for steps of 1.0 or 0.5 h; with "
                   "TSTEP = " +
                       h(storm.TSTEP) + " the labels do not name the hours of the bars");
}

// NRATIO against NRAIN, and the rows of the rainfall table that an earlier
// job left and this storm reaches.
void DeckChecker::check_storm_rows(const Run& run, std::int32_t NRATIO) {
  const Job& job = run.job;
  const std::int32_t NRAIN = run.STORM.NRAIN;
  const CardRecord* s3 = last_card("S3");
  const FieldRecord* count = s3 ? s3->field("NRATIO") : nullptr;
  if (count && NRATIO >= 0 && NRAIN != NRATIO) {
    std::string m = "NRATIO = " + std::to_string(NRATIO) +
                    " but the storm has NRAIN = IDUR / TSTEP = " + std::to_string(NRAIN) +
                    " steps" + line_ref(last_card("S2"));
    // With NRATIO = 24 and NRAIN = 20 the message names the last 4 steps. A negative NRAIN counts
    // as 0, so no more steps are named than there are ratios.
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
  // Rows above NRATIO keep the number of the older job, which is what a later storm looks up. If
  // job 1 has 24 ratios, and job 2 has 10 ratios but 12 steps, rows 11 and 12 still say job 1.
  for (std::int32_t I = 1; I <= std::min(NRATIO, kMaxRatios); ++I) row_job_[I] = job_;
}

// Free-list values left empty keep the previous job's.
void DeckChecker::check_kept_values(const Run& run) {
  const CardRecord* s1 = last_card("S1");
  if (!s1) return;
  for (const FieldRecord& f : s1->fields) {
    // Only fields that were passed over, by a slash or an empty value, are reported. Their value
    // comes from run.S1, which by now holds what was kept. Item 0 is the integer ISCS; the other
    // item is taken as CN.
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

void DeckChecker::check_ratios(const Run& run, std::int32_t NRATIO,
                               const Array<real, kMaxRatios>& RATIO,
                               const Array<real, kMaxRainSteps>& PCUM,
                               const Array<real, kMaxRainSteps>& PSTEP) {
  const Job& job = run.job;
  const Storm& storm = run.STORM;
  const CardRecord* s4 = last_card("S4");
  // The findings are placed at fields of S4, so without any there is nowhere to put them; this
  // also makes front() and back() valid below.
  if (!s4 || s4->fields.empty()) return;
  const FieldRecord& first = s4->fields.front();

  // Ratios typed as fractions of the day instead of percentages.
  float largest = RATIO(1).v;
  // The largest ratio decides: 0.25 and 0.12 are warned about, with 25 shown as the percentage,
  // while a single ratio above 1 silences the check. Ratios that are all zero say nothing about
  // the unit and pass.
  for (std::int32_t I = 2; I <= NRATIO; ++I) largest = std::max(largest, RATIO(I).v);
  if (largest > 0.0f && largest <= 1.0f)
    findings_.at(Severity::Warning, first,
                 "every ratio is at most 1 (the largest is " + shown(largest) +
                     "): ratios are percentages of the daily rainfall per hour, " +
                     shown(largest * 100.0f) + " for " + shown(largest * 100.0f) +
                     " %; as fractions they make a storm a hundred times too small");

  // Averages from the start: RATIO(I) x I may not fall.
  for (std::int32_t I = 2; I <= NRATIO && storm.TSTEP.v > 0.0f; ++I) {
    // The computed step depth is the test; the products serve the message. RATIO(1) = 30 and
    // RATIO(2) = 14 give 30 and then 28, a fall at step 2.
    if (!(PSTEP(I).v < 0.0f)) continue;
    if (static_cast<std::size_t>(I) > s4->fields.size()) break;
    const FieldRecord& f = s4->fields[I - 1];
    const double now = RATIO(I).v * static_cast<double>(I);
    const double before = RATIO(I - 1).v * static_cast<double>(I - 1);
    findings_.at(Severity::Warning, f,
                 "RATIO(" + std::to_string(I) + ") x " + std::to_string(I) + " = " + shown(now) +
                     " is less than RATIO(" + std::to_string(I - 1) + ") x " +
                     std::to_string(I - 1) + " = " + shown(before) +
                     ": ratios are average intensities from the start of the storm, not the "
                     "share of each step, so the depth falls and step " +
                     std::to_string(I) + " gets no rain");
  }

  // More rain than the day's.
  if (job.NYEAR >= 1 && job.RAIN(1).v > 0.0f) {
    // Compares the depth at the end of the storm with the first return period's daily rain: 210 mm
    // against 200 mm is 1.05, shown as 105 %. The margin of 1e-6 keeps rounding from reporting a
    // storm that holds exactly the whole day.
    const double share = PCUM(NRATIO).v / static_cast<double>(job.RAIN(1).v);
    if (share > 1.0 + 1e-6)
      findings_.at(Severity::Warning, s4->fields.back(),
                   "the ratios put " + shown(std::round(share * 1000.0) / 10.0) +
                       " % of the daily rainfall into the storm's " +
                       shown(NRATIO * static_cast<double>(storm.TSTEP.v)) +
                       " h: RATIO(I) is the average intensity over the first I steps, in % "
                       "of the daily rainfall per hour");
  }
}

// Nothing left after the losses, and which loss takes it: the routine's own
// effective rainfall again without the constant loss tells.
void DeckChecker::check_effective_rainfall(const Run& run, std::int32_t NRATIO,
                                           const Array<real, kMaxRainSteps>& PSTEP) {
  const Job& job = run.job;
  bool rain = false;
  bool effective = false;
  for (std::int32_t I = 1; I <= NRATIO; ++I) {
    if (PSTEP(I).v > 0.0f) rain = true;
    for (std::int32_t J = 1; J <= job.NYEAR; ++J)
      if (run.REFF(I, J).v != 0.0f) effective = true;
  }
  const CardRecord* s4 = last_card("S4");
  // Goes on only when rain fell in some step and no step of any return period kept a part of it. A
  // storm without rain has no loss to blame.
  if (!rain || effective || job.NYEAR < 1 || !s4 || s4->fields.empty()) return;
  const CardRecord* s1 = last_card("S1");
  const CardRecord* s2 = last_card("S2");
  const real RLOSS = real_of(s2, "RLOSS");
  bool without_loss = false;
  real S;
  try {
    // The trial keeps the ISCS and CN of the run but is given no RLOSS. It fills a table of its
    // own, so the run's rainfall table, which the floods still need, stays as it is.
    Losses none;
    none.ISCS = run.S1.ISCS;
    if (none.ISCS != 0) none.S = S = retention(run.S1.CN);
    RainfallTable table;
    df::effective_rainfall(table, job.NYEAR, NRATIO, job.RAIN, PSTEP, none);
    for (std::int32_t I = 1; I <= NRATIO; ++I)
      for (std::int32_t J = 1; J <= job.NYEAR; ++J)
        if (table(I, J).v != 0.0f) without_loss = true;
  } catch (const RunError&) {
    // the storm without its loss does not compute: no cause to name
  }
  const std::string tail = ", so every flood of the job is zero";
  const FieldRecord* loss = s2 ? s2->field("RLOSS") : nullptr;
  // RLOSS is named if rain is left once it is taken away, or if ISCS is 0 and the CN loss plays no
  // part. Otherwise CN alone already takes all the rain, and the second message names it.
  if ((without_loss || run.S1.ISCS == 0) && loss) {
    findings_.at(Severity::Warning, *loss,
                 "RLOSS = " + shown(RLOSS.v) +
                     " mm is taken from every step and leaves no effective rainfall in any step "
                     "or return period" + tail);
    return;
  }
  const FieldRecord* cn = s1 ? s1->field("CN") : nullptr;
  const std::string m = "CN = " + shown(run.S1.CN.v) + " leaves no effective rainfall in any " +
                        "step or return period: its retention S is " + shown(S.v) +
                        " mm, more than the storm can fill" + tail;
  // If S1 has no CN field to point at, the finding goes to the first ratio of S4, which the test
  // at the top made sure of.
  if (cn) findings_.at(Severity::Warning, *cn, m);
  else findings_.at(Severity::Warning, s4->fields.front(), m);
}

void DeckChecker::handed_on(const Ordinates&, const real& VOL) {
  finish_card();
  const KeptFlags kept;
  // DT is read back from the latest N1 card. Without one it is 0, and check_volume() returns at
  // once.
  check_volume(real_of(last_card("N1"), "DT"), VOL);
}

// The volume check of the Nakayasu ordinates handed on: about 1.
void DeckChecker::check_volume(real DT, real VOL) {
  const CardRecord* n1 = last_card("N1");
  const FieldRecord* dt = n1 ? n1->field("DT") : nullptr;
  if (!dt || !(DT.v > 0.0f)) return;
  const std::string vol = shown(VOL.v);
  // Volumes from 0.9 to 1.1 pass as rounding of the unit volume; the S-curve case below is
  // reported whatever the volume is.
  const bool far = VOL.v < 0.9f || VOL.v > 1.1f;
  if (takes_s_curve(DT)) {
    std::string m = "DT = " + h(DT) + " is below " + shown(kSCurveBelowDT) +
                    " h: the ordinates handed on to the flood hydrograph are "
                    "S-curve sums of four steps, not the unit hydrograph the report prints";
    // The factor is rounded to two decimals: a volume of 3.987 is told as 3.99 times, with the
    // unrounded check value beside it.
    if (VOL.v > 1.1f)
      m += ", and hold " + shown(std::round(VOL.v * 100.0) / 100.0) +
           " times the unit volume (the volume check is " + vol +
           "): every flood hydrograph of this basin is about that many times too large";
    else
      m += " (the volume check is " + vol + ")";
    findings_.at(Severity::Warning, *dt, m + "; use DT = 0.5 or 1.0");
  } else if (far && VOL.v < 1.0f) {
    findings_.at(Severity::Warning, *dt,
                 "the unit hydrograph is cut after " + std::to_string(kUnitOrdinates) + " ordinates (" +
                     std::to_string(kUnitOrdinates) + " DT = " +
                     h(step_time(kUnitOrdinates, DT)) + "): its volume check is " + vol +
                     " instead of about 1, so the floods lose that share of the rain");
  } else if (far) {
    findings_.at(Severity::Warning, *dt,
                 "the volume check is " + vol +
                     " instead of about 1: the floods hold that many times the rain");
  }
}

void DeckChecker::flood_steps(const Run& run, const real&, const real& DT, std::int32_t NS,
                              bool) {
  finish_card();
  const KeptFlags kept;
  check_time_step(run, DT, NS);
}

void DeckChecker::check_time_step(const Run& run, real DT, std::int32_t NS) {
  const real TSTEP = run.STORM.TSTEP;
  const int basin_card = title_card_ + 1;
  // Guards the index before cards_ is read: basin() may have been called with no card, or no card
  // may have followed it.
  if (basin_card <= 0 || basin_card >= static_cast<int>(cards_.size())) return;
  const FieldRecord* dt = cards_[basin_card].field("DT");
  if (!dt || !(DT.v > 0.0f) || !(TSTEP.v > 0.0f)) return;
  const std::string s2 = line_ref(last_card("S2"));
  // Must return here: with NS = 0 the shift below is 0 as well, and the same DT would get a second
  // warning.
  if (NS == 0) {
    findings_.at(Severity::Warning, *dt,
                 "DT = " + h(DT) + " is longer than the rainfall step TSTEP = " + h(TSTEP) + s2 +
                     ": NS = 0, so every rainfall step starts at the first ordinate and the "
                     "whole storm falls at once; choose DT = TSTEP or a whole fraction of it");
    return;
  }
  // The distance between rainfall steps as the run really places them. With TSTEP = 1.0, DT = 0.3
  // and NS = 3 it is 0.9 h, a tenth short, and is reported; DT = 0.25 with NS = 4 gives 1.0 and
  // passes. The tolerance is relative to TSTEP.
  const double shift = NS * static_cast<double>(DT.v);
  if (std::fabs(shift - TSTEP.v) > 1e-4 * TSTEP.v)
    findings_.at(Severity::Warning, *dt,
                 "TSTEP = " + h(TSTEP) + s2 + " is not a whole multiple of DT = " + h(DT) +
                     ": the rainfall steps start NS = " + std::to_string(NS) + " steps of DT (" +
                     shown(shift) + " h) apart instead of every " + h(TSTEP) +
                     ", so the storm runs at the wrong pace; choose DT = TSTEP or a whole "
                     "fraction of it");
  const std::int32_t NRAIN = run.STORM.NRAIN;
  std::int32_t late = 0;
  // Stops at the first step that does not reach the hydrograph; that step and the ones up to NRAIN
  // form the range in the note.
  for (std::int32_t J = 1; J <= NRAIN && late == 0; ++J)
    if (!reaches_hydrograph(J, NS)) late = J;
  if (late > 0)
    findings_.at(Severity::Note, *dt,
                 "rainfall steps " + std::to_string(late) + "-" + std::to_string(NRAIN) +
                     " start after the " + std::to_string(kUnitOrdinates) + "th ordinate (" +
                     std::to_string(kUnitOrdinates) + " DT = " + h(step_time(kUnitOrdinates, DT)) +
                     ") and do not reach the flood hydrograph");
}

// The basin's results, held against the envelopes of observed extremes.
void DeckChecker::basin_end() {
  finish_card();
  envelope_.basin_ends(cards_, title_card_ + 1);
}

// --- the end -----------------------------------------------------------------

void DeckChecker::unread_line(std::string_view text) {
  // The number follows from the lines already kept, so unread lines must be told in deck order and
  // with no gaps, blank stretches included.
  const long number = line_count() + 1;
  if (!blank_text(text)) {
    if (first_unread_ == 0) first_unread_ = number;
    ++unread_;
  }
  // A blank line that joins the stretch before it adds no record and so does not raise
  // unread_kept_. Card -1 marks the line as taken by no card.
  const std::size_t records = lines_.size();
  keep_line(number, text, -1, 1);
  if (lines_.size() > records) ++unread_kept_;
}

void DeckChecker::unread_blank_lines(long count) {
  if (count > 0) keep_line(line_count() + 1, "", -1, count);
}

void DeckChecker::deck_read() {
  finish_card();
  overflows_.warn(cards_, findings_);
  // Blank lines after the last card are no fault of the deck, so only a line with text leads to
  // the warning.
  if (first_unread_ == 0) return;
  long last = 0;
  for (const LineRecord& r : lines_)
    if (r.card >= 0) last = r.last();
  const std::string more = std::to_string(unread_ - 1) + (unread_full() ? " or more" : " more");
  findings_.add(Severity::Warning, first_unread_, 1, 1,
                (unread_ > 1 ? "this line and " + more + " after it are"
                             : std::string("this line is")) +
                    " not read: the deck's cards end at line " + std::to_string(last) +
                    " (check NJOB, NBASIN and the counts of the cards)");
}

int DeckChecker::stop_card(const RunError& error) const {
  // The report's card name and line pick the record, newest first, as one id can occur many times.
  // A card with last_line 0 has taken no line yet, and at the end of the file the reported line
  // may lie past the card's last one; both still match. Failing that, the current card is taken,
  // which is -1 before the first card.
  if (error.line && error.card)
    for (int k = static_cast<int>(cards_.size()) - 1; k >= 0; --k)
      if (cards_[k].id() == *error.card && cards_[k].first_line <= *error.line &&
          (cards_[k].last_line >= *error.line || cards_[k].last_line == 0 ||
           error.number == fnum::kEndOfFile))
        return k;
  return current_;
}

void DeckChecker::stopped(const RunError& error, const Run& run) {
  finish_card();
  stopped_ = true;
  // The overflow warnings are handed over here or in deck_read(), so they are told whether or not
  // the run reaches its end.
  overflows_.warn(cards_, findings_);
  const KeptFlags kept;
  if (error.math()) stopped_computing(error, run);
  else stopped_reading(error, run);
}

// The run read every card so far and stops computing with the values of the
// card its report names.
void DeckChecker::stopped_computing(const RunError& error, const Run&) {
  const long last = line_count();
  const int k = stop_card(error);
  std::string m = "the run stops with run-time error " + error.code() + " (" + error.description +
                  ")";
  if (error.computing) m += " computing " + *error.computing;
  if (error.card) m += " from the values of card " + *error.card;
  m += "; the cards after it are not checked";
  if (k >= 0) findings_.at(Severity::Error, cards_[k], m);
  else findings_.add(Severity::Error, std::max(last, 1L), 1, 1, m);
}

// A line that holds more than its card reads was probably meant for the
// next card: the card before it is missing.
bool DeckChecker::holds_more(const CardRecord& card, const FieldRecord& f) const {
  const LineRecord* line = line_record(f.line);
  if (!line) return false;
  const std::string& text = line->text;
  // Takes the furthest end of all the card's fields on this line, not just of f, so that other
  // fields the card reads there do not count as extra text. Trailing blanks and tabs do not count
  // either.
  std::size_t end = 0;
  for (const FieldRecord& g : card.fields)
    if (g.line == f.line) end = std::max(end, g.end());
  return end < text.size() && text.find_first_not_of(" \t", end) != std::string::npos;
}

// A rainfall chart too tall: the step of the chart's return period whose
// effective rainfall makes it so.
std::string DeckChecker::tallest_step(const Run& run) const {
  // Without a valid chart column the message goes out without this part. Among equal steps the
  // first one is named.
  if (chart_ < 1 || chart_ > run.job.NYEAR) return "";
  std::int32_t tallest = 1;
  for (std::int32_t I = 2; I <= std::min(run.STORM.NRAIN, kMaxRainSteps); ++I)
    if (run.REFF(I, chart_).v > run.REFF(tallest, chart_).v) tallest = I;
  return ": rainfall step " + std::to_string(tallest) + " of the " +
         std::to_string(run.job.IYEAR(chart_)) + "-year return period has " +
         shown(run.REFF(tallest, chart_).v) +
         " mm of effective rainfall, more than the chart can hold; give IPLOT 0 on card S2 "
         "(no charts) or smaller ratios";
}

void DeckChecker::stopped_reading(const RunError& error, const Run& run) {
  const long last = line_count();
  const int k = stop_card(error);
  const CardRecord* card = k >= 0 ? &cards_[k] : nullptr;
  const std::string tail = " (run-time error " + error.code() + ")";
  // The cases go from the most exact place to the least, and the first that applies ends the
  // method. A case that finds no field to point at falls through to the plain report at the end.
  if (field_report(error) && card) {
    // Searches backwards, since reading stops at the field that failed and that one was recorded
    // last.
    for (auto f = card->fields.rbegin(); f != card->fields.rend(); ++f)
      if (f->status != FieldStatus::Ok) {
        findings_.at(
            Severity::Error, *f,
            card->field_name(*f) + " of " + card->label() + ": " + error.description + tail);
        return;
      }
  }
  if (error.number == fnum::kEndOfFile) {
    // Placed one line past the last one read, where the missing card would have stood.
    findings_.add(Severity::Error, last + 1, 1, 1,
                  "end of file: " +
                      (card ? "card " + card->label() + " is needed here"
                            : std::string("a card is needed here")) +
                      tail);
    return;
  }
  if (error.number == fnum::kNotADeck) {
    findings_.add(Severity::Error, error.line.value_or(last + 1), 1, 1, error.description + tail);
    return;
  }
  if (error.number == fnum::kLimit && error.quantity && card) {
    if (const FieldRecord* f = card->field(*error.quantity)) {
      findings_.at(Severity::Error, *f,
                   "card " + card->label() + ": " + error.description + tail +
                       (holds_more(*card, *f)
                            ? "; the line holds more than card " + std::string(card->id()) +
                                  " reads, so a card may be missing before it"
                            : ""));
      return;
    }
    if (*error.quantity == "NH") {
      findings_.at(Severity::Error, *card,
                   "card " + card->label() + ": " + error.description + tail + tallest_step(run));
      return;
    }
  }
  if (card)
    findings_.at(Severity::Error, *card, "card " + card->label() + ": " + error.description + tail);
  else findings_.add(Severity::Error, std::max(last, 1L), 1, 1, error.description + tail);
}

// The card of a diagnostic's line, and its field when it was made at one.
void DeckChecker::name_place(Diagnostic& d) const {
  const LineRecord* line = line_record(d.line);
  // A finding past the last line, as at the end of the file, has no line record, and an unread
  // line has no card; both stay without a card name.
  if (!line || line->card < 0) return;
  const int k = line->card;
  const CardRecord& card = cards_[static_cast<std::size_t>(k)];
  d.card = card.id();
  if (d.item < 0) return;
  for (const FieldRecord& f : card.fields)
    if (static_cast<int>(f.item) == d.item) {
      d.field = card.field_name(f);
      return;
    }
}

std::vector<Diagnostic> DeckChecker::diagnostics() const {
  std::vector<Diagnostic> all = findings_.all();
  for (Diagnostic& d : all) name_place(d);
  // Sorts by line and then by column. The sort is stable, so findings at the same place stay in
  // the order they were made. It works on a copy, and findings_ keeps its own order.
  std::stable_sort(all.begin(), all.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.first < b.first;
  });
  return all;
}

// Gives the full answer only after deck_read() or stopped(), which add the last findings. A stop
// outranks warnings, and notes alone still give 0.
int DeckChecker::status() const {
  if (stopped_) return 1;
  for (const Diagnostic& d : findings_.all())
    if (d.severity != Severity::Note) return 3;
  return 0;
}

}  // namespace df
