/*
 * Describes the storm cards S1 to S4, checks their values and reads them into Run and a
 * StormRequest. Each DeckCard carries its check function, which adds findings and changes no
 * value. The two public readers take the cards in deck order through the same three helpers and
 * differ in work_out, which decides whether the retention and NRAIN are computed on the way.
 * build_storm needs a request filled by read_storm_cards when the SCS excess is on, since the
 * other reader leaves the retention unset.
 */
#include "rain/storm_cards.h"

#include "recio/reader.h"
#include "recio/value_checks.h"
#include "run/card_inputs.h"

namespace df {

namespace {

// The keys of the storm cards' fields, in the order of their names.
namespace s1 { enum Key : std::size_t { ISCS, CN }; }
namespace s2 { enum Key : std::size_t { UNUSED, IDUR, TSTEP, IPLOT, RLOSS }; }
namespace s3 { enum Key : std::size_t { NRATIO }; }
namespace s4 { enum Key : std::size_t { RATIO }; }

// Called with a CN outside the accepted range, so the last return is left for values below zero:
// CN = -100 gives 25400 / -100 - 254 = -508 mm. Above 100 the quotient drops below 254: CN = 127
// gives 200 - 254 = -54 mm.
std::string cn_consequence(float cn) {
  if (cn == 0.0f) return ": the retention 25400 / CN divides by zero";
  if (cn > 100.0f)
    return ": the retention is negative, so the excess comes out larger than the "
           "rain itself and the floods are meaningless (with IPLOT 1 the rainfall "
           "chart cannot hold it and the run stops); the curve number is at most 100";
  return ": the retention is negative, so the excess is no effective rainfall";
}

void check_s1(const CardRecord& card, Findings& out) {
  const std::int32_t iscs = int_of(card, s1::ISCS);
  const float cn = real_of(card, s1::CN);
  // CN matters only with the excess on, and a field left empty is not judged here because S1 then
  // keeps the earlier job's value. Exactly 100 passes, with a retention of zero; 0 does not.
  if (iscs != 0 && given(card, s1::CN) && !(cn > 0.0f && cn <= 100.0f))
    warn_if(true, card, s1::CN,
            is(card, s1::CN, shown(cn)) + " is outside 0 to 100 with the SCS excess on (ISCS = " +
                std::to_string(iscs) + ")" + cn_consequence(cn),
            out);
}

void check_s2(const CardRecord& card, Findings& out) {
  check_least(card, {{s2::TSTEP, 0.1f}, {s2::RLOSS, 0.1f}}, out);
  at_least_one(card, s2::IDUR, ": no rainfall reaches the flood hydrographs", out);
  const float tstep = real_of(card, s2::TSTEP);
  // Written as a negated comparison so that zero, a negative step and a NaN all fail it; the
  // message then tells zero apart, as that is the divisor of NRAIN.
  warn_if(!(tstep > 0.0f), card, s2::TSTEP,
          is(card, s2::TSTEP, shown(tstep)) + ": a rainfall step " +
              (tstep == 0.0f ? "of zero (NRAIN = IDUR / TSTEP divides by zero)"
                             : "of less than zero"),
          out);
  const float loss = real_of(card, s2::RLOSS);
  warn_if(loss < 0.0f, card, s2::RLOSS,
          is(card, s2::RLOSS, shown(loss)) + ": a negative loss adds rain to every step", out);
  unused_field(card, out);
}

void check_s3(const CardRecord& card, Findings& out) {
  at_least_one(card, s3::NRATIO,
               ": no intensity ratio, so no rainfall; the next line is still taken for the ratios",
               out);
}

void check_s4(const CardRecord& card, Findings& out) {
  check_least(card, {{s4::RATIO, 1.0f}}, out);
  // RATIO names every item on the card, so each field is tested by itself and reported under its
  // own index, such as RATIO(2). A field whose status is not Ok has no value to judge.
  for (const FieldRecord& f : card.fields)
    if (f.status == FieldStatus::Ok && f.f < 0.0f)
      out.at(Severity::Warning, f,
             card.field_name(f) + " = " + shown(f.f) + ": a negative intensity ratio");
}

}  // namespace

const DeckCard kScsCard("S1", "SCS option",
                        {{"ISCS", "", "0 no SCS excess; any other value: SCS excess"},
                         {"CN", "", "SCS curve number"}},
                        check_s1);
const DeckCard kDurationCard("S2", "storm duration, step, charts and loss", "2I5,F10.2,I5,F10.3",
                             {{"-", "", "not used"},
                              {"IDUR", "h", "duration of the rainfall period"},
                              {"TSTEP", "h", "length of one rainfall step"},
                              {"IPLOT", "", "1 rainfall charts; any other value: none"},
                              {"RLOSS", "mm", "loss taken from every step"}},
                             check_s2);
const DeckCard kRatioCountCard("S3", "number of ratios", "I5",
                               {{"NRATIO", "", "number of intensity ratios"}}, check_s3);
const DeckCard kRatioCards("S4", "intensity ratios", "5F8.2",
                           {{"RATIO", "%/h",
                             "average intensity from the start, % of the daily rainfall per hour"}},
                           check_s4);

namespace {

void read_scs_card(Run& run, StormRequest& request, bool work_out) {
  StormCard& s1 = run.S1;
  LIST_READ(run.in(), kScsCard, {&s1.ISCS, &s1.CN});
  run.computing("the retention of the curve number", run.in().last_card());
  // Taken from run.S1 and not from the card, so a value carried over from the previous job counts
  // too. With ISCS = 0 the retention stays unset, which is harmless as effective_rainfall then
  // never reads it.
  request.loss.ISCS = s1.ISCS;
  if (work_out && s1.ISCS != 0) request.loss.S = retention(s1.CN);
}

// The rainfall period is charted and convolved over NRAIN steps, whatever
// the number of ratios, so NRAIN may not pass the rows of REFF.
void read_duration_card(Run& run, StormRequest& request, bool work_out) {
  Storm& storm = run.STORM;
  // The first I5 of the card has no use but still needs a target, or IDUR and the values after it
  // would each be read from the wrong columns.
  std::int32_t unused = 0;
  LAYOUT_READ(run.in(), kDurationCard,
              {&unused, &storm.IDUR, &storm.TSTEP, &request.IPLOT, &request.loss.RLOSS});
  if (!work_out) return;
  run.computing("the number of rainfall steps", run.in().last_card());
  // The quotient is truncated: 24 h in steps of 0.5 h gives 48, while 5 h in steps of 2 h gives 2.
  storm.NRAIN = rain_steps(storm.IDUR, storm.TSTEP);
  keep_within(run.in(), kRainStepsCapacity, storm.NRAIN);
}

// With no ratio the read still takes one card: every read starts a new card.
void read_ratio_cards(Run& run, StormRequest& request) {
  LAYOUT_READ(run.in(), kRatioCountCard, {&request.NRATIO});
  // This must stand before the loop: both ratios and RATIO have room for kMaxRatios entries and no
  // more.
  keep_within(run.in(), kRatiosCapacity, request.NRATIO);
  Target ratios[kMaxRatios];
  std::size_t count = 0;
  for (std::int32_t I = 1; I <= request.NRATIO; ++I)
    ratios[count++] = Target(&request.RATIO(I));
  // The layout holds five ratios a card, so NRATIO = 12 takes three cards.
  LAYOUT_READ(run.in(), kRatioCards, Targets(ratios, count));
}

}  // namespace

void read_storm_cards(Run& run, StormRequest& request) {
  read_scs_card(run, request, true);
  read_duration_card(run, request, true);
  read_ratio_cards(run, request);
}

void read_storm_cards_only(Run& run, StormRequest& request) {
  read_scs_card(run, request, false);
  read_duration_card(run, request, false);
  read_ratio_cards(run, request);
}

void report_storm_cards(Run& run, const StormRequest& request) {
  ResultSink& results = run.results();
  // Values go out in the order of each card's named fields; the 0 in the S2 list fills the place
  // of its unused first field.
  report_card(results, kScsCard, {run.S1.ISCS, run.S1.CN});
  report_card(results, kDurationCard, {0, run.STORM.IDUR, run.STORM.TSTEP, request.IPLOT,
                                       request.loss.RLOSS});
  report_card(results, kRatioCountCard, {request.NRATIO});
  for (std::int32_t I = 1; I <= request.NRATIO; ++I)
    report_field(results, kRatioCards, 0, request.RATIO(I), I);
}

void build_storm(Run& run, const StormRequest& request, std::int32_t NYEAR,
                 const Rains& RAIN, StormDepths& PCUM, StormDepths& PSTEP) {
  run.computing("the design storm", run.in().last_card());
  // PSTEP has to be complete before the next call, which scales it by RAIN(J) / RAIN(1). With
  // RAIN(1) = 200 mm, a first ratio of 10 and a step of 1 h, PSTEP(1) is 20 mm; a return period
  // with 300 mm then gets 30 mm, less RLOSS.
  storm_depths(request.RATIO, request.NRATIO, run.STORM.TSTEP, RAIN(1), PCUM, PSTEP);
  effective_rainfall(run.REFF, NYEAR, request.NRATIO, RAIN, PSTEP, request.loss);
}

}  // namespace df
