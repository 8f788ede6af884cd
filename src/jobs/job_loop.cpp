/*
 * Walks the whole deck in order: J1 and J2 once, then for each job its J3 cards, J4, the storm
 * where the method takes one, and for each basin a title card followed by the routine of the
 * method. The values read go into run.job, where the steps and the loop conditions find them. What
 * happens between the cards is left to a JobSteps object, which is RunSteps for a run. The walk
 * keeps a LoopPlace up to date, so that run_jobs can add the job, basin and title to a RunError
 * before passing it on.
 */
#include "jobs/job_loop.h"

#include <string>

#include "flood/flood_hydrograph.h"
#include "peak/kajiyama.h"
#include "peak/rational.h"
#include "rain/design_storm.h"
#include "recio/reader.h"
#include "recio/value_checks.h"
#include "recio/writer.h"
#include "run/card_inputs.h"
#include "run/method.h"
#include "unitgraph/area_routing.h"
#include "unitgraph/nakayasu.h"

namespace df {

namespace {

// The keys of the job-level cards' fields, in the order of their names.
namespace j1 { enum Key : std::size_t { NJOB }; }
namespace j2 { enum Key : std::size_t { NYEAR }; }
namespace j3 { enum Key : std::size_t { IYEAR, RAIN }; }
namespace j4 { enum Key : std::size_t { NBASIN, METHOD }; }

void check_j1(const CardRecord& card, Findings& out) {
  at_least_one(card, j1::NJOB, ": the deck is run as one job all the same", out);
}

void check_j2(const CardRecord& card, Findings& out) {
  at_least_one(card, j2::NYEAR,
               ": no return period, so no J3 card is read and the report has headings only", out);
}

void check_j3(const CardRecord& card, Findings& out) {
  check_least(card, {{j3::RAIN, 10.0f}}, out);
  const float rain = real_of(card, j3::RAIN);
  // The remark about the storm goes with the first card alone, since that rainfall scales it: a
  // zero on the second card gets the plain warning.
  warn_if(rain <= 0.0f, card, j3::RAIN,
          is(card, j3::RAIN, shown(rain)) + " mm: a design daily rainfall of " +
              (rain == 0.0f ? "zero" : "less than zero") +
              (card.ordinal == 1 ? "; the storm of METHOD 1 and 2 is scaled from the "
                                   "first return period's rainfall, which must not be 0"
                                 : ""),
          out);
  const std::int32_t years = int_of(card, j3::IYEAR);
  warn_if(years <= 0, card, j3::IYEAR,
          is(card, j3::IYEAR, std::to_string(years)) + ": a return period of no years", out);
}

void check_j4(const CardRecord& card, Findings& out) {
  at_least_one(card, j4::NBASIN, ": one basin is read and run all the same", out);
  const std::int32_t m = int_of(card, j4::METHOD);
  // The field may be absent, so the pointer is tested before it is used. METHOD 0 or 7 gets the
  // note; 1 to 4 pass in silence.
  const FieldRecord* f = card.field(j4::METHOD);
  if (f && (m < 1 || m > 4))
    out.at(Severity::Note, *f,
           is(card, j4::METHOD, std::to_string(m)) +
               " is not 1 to 4: the job is run by the Nakayasu method (1), with storm cards");
}

// Takes digits mixed with blanks, tabs, signs, points and commas, such as "12.5 -3". Any other
// character settles it as false, so "BASIN 2" fails at its B. A blank title or a row of dashes is
// false too, as no digit was met.
bool looks_numeric(const std::string& title) {
  bool digit = false;
  for (char c : title) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (!(c == ' ' || c == '\t' || c == '.' || c == '-' || c == '+' || c == ','))
      return false;
  }
  return digit;
}

void check_j5(const CardRecord& card, Findings& out) {
  std::string title;
  // The fields are judged together: the piece "1200" of a title "1200 HILL" would look like a
  // number on its own.
  for (const FieldRecord& f : card.fields) title += f.text;
  if (!card.fields.empty() && looks_numeric(title))
    out.at(Severity::Warning, card.fields.front(),
           "the title holds only numbers: a card may be missing, or one too many, "
           "before it");
}

}  // namespace

// Job-level cards.
const DeckCard kJ1("J1", "number of jobs", "I5", {{"NJOB", "", "number of jobs in the deck"}},
                   check_j1);
const DeckCard kJ2("J2", "number of return periods", "I5",
                   {{"NYEAR", "", "return periods of every job, given once"}}, check_j2);
const DeckCard kJ3("J3", "return period", "I5,F10.2",
                   {{"IYEAR", "years", "return period"},
                    {"RAIN", "mm", "design daily rainfall"}},
                   check_j3);
const DeckCard kJ4("J4", "basin count and method", "2I5",
                   {{"NBASIN", "", "number of basins of the job"},
                    {"METHOD", "",
                     "1 Nakayasu, 2 area routing, 3 Kajiyama, 4 Rational; any other is 1"}},
                   check_j4);
const DeckCard kJ5("J5", "title", "20A4", {{"TITLE", "", "the basin's name"}}, check_j5);

namespace {

// Report lines.
const Layout kJobHeader(
    "/,/,'1',9X,'RETURN',8X,'INTENSITY',/,10X,'PERIOD',8X,'RAINFALL',/,/");
const Layout kRainfallLine("10X,I5,9X,F8.2,/",
    "the line of a return period and its daily rainfall");
const Layout kBasinTitle("'1',/,/,10X,20A4");


// Each period is handed to the steps before the next card is read, so a stop at the third J3 comes
// after the first two were reported. An NYEAR of zero or less reads no card.
void read_return_periods(Run& run, JobSteps& steps) {
  Job& job = run.job;
  for (int I = 1; I <= job.NYEAR; ++I) {
    LAYOUT_READ(run.in(), kJ3, {&job.IYEAR(I), &job.RAIN(I)}, I);
    steps.return_period(run, I);
  }
}

void write_title(Run& run, Unit& unit) {
  ItemList<20> words;
  for (int k = 1; k <= 20; ++k) words.push(run.job.TITLE(k));
  LAYOUT_WRITE(unit, kBasinTitle, words);
}

void read_title(Run& run) {
  Target words[20];
  // The targets point into run.job.TITLE itself, so each title card overwrites the name of the
  // basin before it.
  for (int k = 1; k <= 20; ++k) words[k - 1] = Target(&run.job.TITLE(k));
  LAYOUT_READ(run.in(), kJ5, Targets(words, 20));
}

void basin_method(Run& run, JobSteps& steps) {
  switch (selected_method(run.job.METHOD)) {
    case kAreaRouting: steps.area_routing(run); break;
    case kKajiyama: steps.kajiyama(run); break;
    case kRational: steps.rational(run); break;
    default: steps.nakayasu(run); break;
  }
}

// What a run does between the job-level cards: the report, and the storm
// and the basins handed to their routines.  A deck check runs these too.
class RunSteps : public JobSteps {
 public:
  void job_begins(Run& run) override { LAYOUT_WRITE(run.out(), kJobHeader); }
  void return_period(Run& run, std::int32_t I) override {
    LAYOUT_WRITE(run.out(), kRainfallLine, {run.job.IYEAR(I), run.job.RAIN(I)});
    report_field(run.results(), kJ3, 1, run.job.RAIN(I), 0, run.job.IYEAR(I));
  }
  void storm(Run& run) override { DESIGN_STORM(run, run.job.NYEAR, run.job.RAIN, run.job.IYEAR); }
  void basin_begins(Run& run, int job, int basin) override {
    write_title(run, run.out());
    write_title(run, run.screen());
    run.results().basin(job, basin, run.job.METHOD, run.job.TITLE);
  }
  void nakayasu(Run& run) override { NAKAYASU_UH(run, run.job.NYEAR, run.job.RAIN, run.job.IYEAR); }
  void area_routing(Run& run) override {
    AREA_ROUTING_UH(run, run.job.NYEAR, run.job.RAIN, run.job.IYEAR);
  }
  void kajiyama(Run& run) override { KAJIYAMA_PEAK(run, run.job.NYEAR, run.job.RAIN, run.job.IYEAR); }
  void rational(Run& run) override { RATIONAL_PEAK(run, run.job.NYEAR, run.job.RAIN, run.job.IYEAR); }
  void basin_ends(Run& run) override { run.results().basin_end(); }
};

// Where the loops are, for the report of a stop.
struct LoopPlace {
  int job = 0;    // 0 before the first job
  int basin = 0;  // 0 before the job's first title card
  // True once TITLE holds the name of the current basin; until then it may still hold the previous
  // one.
  bool titled = false;
};

std::string title_text(const Title& TITLE) {
  std::string text;
  for (int k = 1; k <= 20; ++k) text.append(TITLE(k).c, 4);
  // For a title of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased. Leading blanks stay.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A stop is told where it happened: the job, the basin, and what the routine
// was computing from which card, unless the reader named the card it was
// reading.
void locate(RunError& error, Run& run, const LoopPlace& at) {
  error.deck = run.in().name();
  // A stop at J1 or J2 comes before the first job, so the error is given no job number.
  if (at.job > 0) error.job = at.job;
  if (at.basin > 0) error.basin = at.basin;
  if (at.titled) error.basin_title = title_text(run.job.TITLE);
  const std::string_view computing = run.computing_now();
  // A routine that has announced its computation also named the card it works from. That card wins
  // over the last one read, which may be a later card of the same basin.
  if (!computing.empty()) {
    error.computing = std::string(computing);
    error.card = std::string(run.computed_from().id);
    error.line = run.computed_from().line;
    return;
  }
  // Arithmetic on a card's values as it is read (a zone's width).
  const CardPlace& last = run.in().last_card();
  // Only an arithmetic error without a card gets the last card read; a card already named by the
  // reader is kept, and before the first card there is none to name.
  if (error.math() && !error.card && !last.id.empty()) {
    error.card = std::string(last.id);
    error.line = last.line;
  }
}

void walk(Run& run, JobSteps& steps, LoopPlace& at) {
  Job& job = run.job;
  LAYOUT_READ(run.in(), kJ1, {&job.NJOB});
  LAYOUT_READ(run.in(), kJ2, {&job.NYEAR});
  // Must come before any J3 card is read, because read_return_periods indexes IYEAR and RAIN up to
  // NYEAR.
  keep_within(run.in(), kYearsCapacity, job.NYEAR);

  // The job and basin loops test at their end: the first job and the first
  // basin of a job are always processed, whatever NJOB and NBASIN hold.
  int jobs_done = 0;
  do {
    // Basin and title are cleared with each new job; otherwise a stop at the J3 or J4 card of job
    // 2 would be told as in the last basin of job 1.
    at = {jobs_done + 1, 0, false};
    run.trace().job_begins(jobs_done + 1);
    steps.job_begins(run);
    read_return_periods(run, steps);
    LAYOUT_READ(run.in(), kJ4, {&job.NBASIN, &job.METHOD});
    // METHOD is known only after J4, and the storm is handed over once a job, ahead of the first
    // title card, not once a basin.
    if (takes_storm(job.METHOD)) steps.storm(run);
    int basins_done = 0;
    // With NJOB 3 and NBASIN 2 on each J4 card, this body runs six times, while the J3 cards are
    // read three times over.
    do {
      at.basin = basins_done + 1;
      at.titled = false;
      read_title(run);
      at.titled = true;
      steps.basin_begins(run, jobs_done + 1, basins_done + 1);
      basin_method(run, steps);
      steps.basin_ends(run);
      ++basins_done;
    } while (basins_done < job.NBASIN);
    ++jobs_done;
  } while (jobs_done < job.NJOB);
}

}  // namespace

void run_jobs(Run& run) {
  RunSteps steps;
  run_jobs(run, steps);
}

void run_jobs(Run& run, JobSteps& steps) {
  // Declared outside the try block so that the handler can still see how far the walk had come.
  LoopPlace at;
  try {
    walk(run, steps, at);
  } catch (RunError& error) {
    locate(error, run, at);
    // Rethrows the same object, so the caller receives the error with the fields that locate has
    // filled in.
    throw;
  }
}

}  // namespace df
