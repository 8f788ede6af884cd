#include "check/envelope_checks.h"

#include <algorithm>
#include <cmath>

#include "arith/kept_flags.h"
#include "rain/storm_formula.h"
#include "run/envelopes.h"
#include "run/method.h"

namespace df {
namespace {

// A main channel within this factor of Hack's length is plausible.
constexpr float kHackFactor = 5.0f;
// A unit slip explains a channel that, undone, comes within this factor of
// Hack's length: close enough to name it, where any length within 5 passes.
constexpr float kSlipFits = 2.0f;
// An envelope is a line drawn over the world's scattered records, not an
// exact bound: a peak or a depth within 5 % of it stands on it, not beyond.
constexpr float kOnTheEnvelope = 1.05f;
// The daily rainfall falls within a day.
constexpr float kDay = 24.0f;

std::string km(double v) { return shown(v) + " km"; }
std::string mm(double v) { return shown(v) + " mm"; }
std::string hours(double v) { return shown(v) + " h"; }
std::string m3s(double v) { return shown(v) + " m3/s"; }

// The envelopes as the messages write them: "Jennings' envelope, 422 x D^0.475".
std::string jennings_form(const std::string& D) {
  return "Jennings' envelope, " + shown(kJenningsDepth) + " x " + D + "^" + shown(kJenningsExponent);
}
std::string hack_form() { return shown(kHackLength) + " x AREA^" + shown(kHackExponent); }

// K as the messages give it, to two decimals.
std::string k_text(float K) { return shown(std::round(K * 100.0) / 100.0); }

std::string card_ref(const CardRecord* card) {
  if (!card) return "";
  return "card " + std::string(card->id()) + ", line " + std::to_string(card->first_line);
}

std::string cards_ref(const std::vector<const CardRecord*>& cards) {
  if (cards.empty()) return "";
  const std::string id(cards.front()->id());
  if (cards.size() == 1) return card_ref(cards.front());
  return "cards " + id + ", lines " + std::to_string(cards.front()->first_line) + "-" +
         std::to_string(cards.back()->last_line);
}

const FieldRecord* field_of(const CardRecord* card, const char* name) {
  const FieldRecord* f = card ? card->field(name) : nullptr;
  return f && f->status == FieldStatus::Ok ? f : nullptr;
}

bool beyond(double value, double envelope) { return value > envelope * kOnTheEnvelope; }

bool within(double ratio, double factor) { return ratio >= 1.0 / factor && ratio <= factor; }
bool within_factor(double ratio) { return within(ratio, kHackFactor); }
bool slip_fits(double ratio) { return within(ratio, kSlipFits); }

// A warning or an error of another check: the first `others` diagnostics.
std::vector<const Diagnostic*> others_of(const Findings& findings, std::size_t others) {
  std::vector<const Diagnostic*> out;
  for (std::size_t k = 0; k < others && k < findings.all().size(); ++k)
    if (findings.all()[k].severity != Severity::Note) out.push_back(&findings.all()[k]);
  return out;
}

// Whether another check has warned at the columns of the field already: a
// value already questioned there is not questioned twice.
bool warned_at(const Findings& findings, std::size_t others, const FieldRecord* f) {
  if (!f) return false;
  for (const Diagnostic* d : others_of(findings, others))
    if (d->line == f->line && d->first <= f->end() && d->last >= f->column) return true;
  return false;
}

// Whether another check has warned on any line of the cards.
bool warned_on(const Findings& findings, std::size_t others,
               const std::vector<const CardRecord*>& cards) {
  for (const Diagnostic* d : others_of(findings, others))
    for (const CardRecord* c : cards)
      if (d->line >= c->first_line && d->line <= c->last_line) return true;
  return false;
}

// The field that gives the runoff coefficient of the basin's method.
const char* coefficient_name(std::int32_t method) {
  switch (method) {
    case kAreaRouting: return "COFF";
    case kKajiyama: return nullptr;
    default: return "C";
  }
}

// The main channel length of the basin and the field it stands for.
struct Channel {
  double length = 0.0;  // km
  const FieldRecord* field = nullptr;
  std::string text;       // "XL = 8500 km", "the reaches' length DELL, 1900 m in all"
  bool reaches = false;   // the sum of the reach lengths, in m on the cards
};

}  // namespace

// --- rainfall ------------------------------------------------------------------

void EnvelopeChecks::daily_rain(const CardRecord* j3, std::int32_t years, float RAIN) {
  rains_.emplace_back(years, RAIN);
  const KeptFlags kept;
  const float P = jennings_depth(kDay);
  const FieldRecord* f = field_of(j3, "RAIN");
  if (!f || !beyond(RAIN, P)) return;
  findings_.at(Severity::Warning, *f,
               "RAIN = " + mm(RAIN) + " in a day for the " + std::to_string(years) +
                   "-year return period is more than the world's greatest point rainfall in " +
                   hours(kDay) + " (" + jennings_form(shown(kDay)) + " = " + mm(P) +
                   "): check the value, its decimal point and that it is one day's rain");
}

float EnvelopeChecks::rain_of(std::int32_t years) const {
  for (const auto& [y, RAIN] : rains_)
    if (y == years) return RAIN;
  return 0.0f;
}

// Each step of the storm against the envelope for the step's duration: the
// storm's own depths of every return period, the routine's effective rainfall
// with neither loss.
void EnvelopeChecks::storm(const Run& run, std::int32_t NRATIO,
                           const Array<real, kMaxRainSteps>& PSTEP, const CardRecord* s4) {
  const Job& job = run.job;
  const real TSTEP = run.STORM.TSTEP;
  if (!s4 || s4->fields.empty() || NRATIO < 1 || job.NYEAR < 1 || !(TSTEP.v > 0.0f)) return;
  const KeptFlags kept;
  RainfallTable depth;
  try {
    df::effective_rainfall(depth, job.NYEAR, std::min(NRATIO, kMaxRatios), job.RAIN, PSTEP,
                           Losses{});
  } catch (const RunError&) {
    return;  // the storm does not compute; the run says why
  }
  const float P = jennings_depth(TSTEP.v);
  std::int32_t step = 0, period = 0;
  for (std::int32_t I = 1; I <= std::min(NRATIO, kMaxRatios); ++I)
    for (std::int32_t J = 1; J <= job.NYEAR; ++J)
      if (beyond(depth(I, J).v, P) && (step == 0 || depth(I, J).v > depth(step, period).v)) {
        step = I;
        period = J;
      }
  if (step == 0) return;
  const std::size_t k =
      static_cast<std::size_t>(step) <= s4->fields.size() ? static_cast<std::size_t>(step - 1) : 0;
  findings_.at(Severity::Warning, s4->fields[k],
               "step " + std::to_string(step) + " of the " + std::to_string(job.IYEAR(period)) +
                   "-year storm holds " + mm(depth(step, period).v) + " of rain in " +
                   hours(TSTEP.v) +
                   ", more than the world's greatest point rainfall in that time (" +
                   jennings_form("D") + " = " + mm(P) + "): check RATIO(" + std::to_string(step) +
                   ") (% of the daily rainfall per hour, averaged from the start) and TSTEP");
}

// --- the basin -------------------------------------------------------------------

void EnvelopeChecks::basin_begins(std::int32_t method) {
  method_ = method;
  AREA_.reset();
  envelope_.reset();
  TC_.reset();
  BL_.reset();
  above_.clear();
  peaks_ = 0;
}

float EnvelopeChecks::envelope_peak() {
  if (!envelope_) envelope_ = francou_rodier_peak(*AREA_, kFrancouRodierEnvelopeK);
  return *envelope_;
}

template <class What>
void EnvelopeChecks::peak(const What& what, std::int32_t years, float Q) {
  ++peaks_;
  if (!AREA_ || !beyond(Q, envelope_peak())) return;
  const KeptFlags kept;
  if (const std::optional<float> K = francou_rodier_k(*AREA_, Q))
    above_.push_back({what(), years, Q, *K});
}

void EnvelopeChecks::flood_peak(std::int32_t years, const Hydrograph& QFL) {
  float QMAX = QFL(1).v;
  for (std::int32_t K = 2; K <= kUnitOrdinates; ++K) QMAX = std::max(QMAX, QFL(K).v);
  peak([&] { return "the flood peak QMAX of the " + std::to_string(years) + "-year return period"; },
       years, QMAX);
}

void EnvelopeChecks::kajiyama_peak(std::int32_t years, float CK, float Q) {
  peak([&] {
    return "the Kajiyama peak QPK of the " + std::to_string(years) +
           "-year return period with C = " + shown(CK);
  }, years, Q);
}

void EnvelopeChecks::rational_peak(std::int32_t years, float, float Q) {
  peak([&] { return "the Rational peak QR of the " + std::to_string(years) + "-year return period"; },
       years, Q);
}

void EnvelopeChecks::basin_ends(const std::vector<CardRecord>& cards, int first) {
  if (first <= 0 || first >= static_cast<int>(cards.size())) return;
  BasinCards basin;
  basin.main = &cards[first];
  const char* repeated = method_ == kAreaRouting ? "A2" : method_ == kRational ? "R2" : "";
  for (int k = first + 1; k < static_cast<int>(cards.size()) && cards[k].id() == repeated; ++k)
    basin.repeated.push_back(&cards[k]);
  const KeptFlags kept;
  others_ = findings_.all().size();
  check_channel_length(basin);
  check_peaks(basin);
}

// --- Hack's law ------------------------------------------------------------------

namespace {

// XL of N1 and K1, or the reaches' length of a Rational basin (BL, km).
std::optional<Channel> channel_of(std::int32_t method, const CardRecord* main,
                                  const std::vector<const CardRecord*>& reaches,
                                  std::optional<float> BL) {
  Channel c;
  if (method == kRational) {
    if (!BL || reaches.empty()) return std::nullopt;
    c.length = *BL;
    c.field = field_of(reaches.front(), "DELL");
    c.text = "the reaches' length DELL, " + shown(*BL * 1000.0) + " m in all (" +
             cards_ref(reaches) + ")";
    c.reaches = true;
    return c;
  }
  if (method == kAreaRouting) return std::nullopt;  // its XL is printed only
  c.field = field_of(main, "XL");
  if (!c.field) return std::nullopt;
  c.length = c.field->f;
  c.text = "XL = " + km(c.field->f) + " (" + card_ref(main) + ")";
  return c;
}

}  // namespace

// The unit slip that would put the channel within Hack's factor: an area in
// hectares, a length in metres (or, for the reaches, in km).
std::optional<EnvelopeChecks::Cause> EnvelopeChecks::channel_slip(
    const BasinCards& basin) const {
  const FieldRecord* area = field_of(basin.main, "AREA");
  const std::optional<Channel> c = channel_of(method_, basin.main, basin.repeated, BL_);
  if (!area || !c || !(area->f > 0.0f) || !(c->length > 0.0)) return std::nullopt;
  const double L = hack_length(area->f);
  const double ratio = c->length / L;
  if (within_factor(ratio)) return std::nullopt;
  if (ratio < 1.0 && slip_fits(c->length / hack_length(area->f / 100.0f)))
    return Cause{area, "AREA = " + shown(area->f) + " looks typed in hectares (" +
                           shown(area->f) + " ha is " + shown(area->f / 100.0) +
                           " km2, which fits the channel)"};
  if (ratio > 1.0 && !c->reaches && slip_fits(c->length / 1000.0 / L))
    return Cause{c->field, "XL = " + shown(c->length) + " looks typed in metres (" +
                               shown(c->length) + " m is " + km(c->length / 1000.0) +
                               ", which fits the area)"};
  if (ratio < 1.0 && c->reaches && slip_fits(c->length * 1000.0 / L))
    return Cause{c->field, "the reach lengths DELL look typed in km (they are read in m)"};
  return std::nullopt;
}

void EnvelopeChecks::check_channel_length(const BasinCards& basin) {
  const FieldRecord* area = field_of(basin.main, "AREA");
  const std::optional<Channel> c = channel_of(method_, basin.main, basin.repeated, BL_);
  if (!area || !c || !c->field || !(area->f > 0.0f) || !(c->length > 0.0)) return;
  if (warned_at(findings_, others_, area) || warned_at(findings_, others_, c->field)) return;
  const double L = hack_length(area->f);
  const double ratio = c->length / L;
  if (within_factor(ratio)) return;
  const std::optional<Cause> slip = channel_slip(basin);
  std::string m = c->text + " is " + shown(ratio) + " times the main channel length that " +
                  "Hack's law gives for AREA = " + shown(area->f) + " km2 (" + hack_form() + " = " +
                  km(L) + "; channels lie within a factor of " + shown(kHackFactor) + " of it)";
  m += slip ? ": " + slip->text
            : ": neither an area in hectares nor a length in metres explains it; check both "
              "units (km2, km)";
  findings_.at(Severity::Warning, slip ? *slip->field : *c->field, m);
}

// --- the Rational formula's rain within TC -------------------------------------

// The formula takes the whole daily rainfall to fall within TC: where that
// is more than the world has seen in TC, the short TC is what makes a peak
// no river has seen.
std::optional<EnvelopeChecks::Cause> EnvelopeChecks::short_concentration(
    const BasinCards& basin, std::int32_t years) const {
  const float RAIN = rain_of(years);
  if (method_ != kRational || !TC_ || !(*TC_ > 0.0f) || !(*TC_ < kDay)) return std::nullopt;
  const float P = jennings_depth(*TC_);
  if (!(RAIN > P)) return std::nullopt;
  const FieldRecord* dell =
      basin.repeated.empty() ? nullptr : field_of(basin.repeated.front(), "DELL");
  return Cause{dell, "the concentration time TC = " + hours(*TC_) + " from the reaches (" +
                         cards_ref(basin.repeated) +
                         ") is short, and the Rational formula spreads the whole daily "
                         "rainfall over it: " +
                         mm(RAIN) + " of the " + std::to_string(years) + "-year return period in " +
                         hours(*TC_) +
                         " is more than the world's greatest point rainfall in that time (" +
                         jennings_form("TC") + " = " + mm(P) + ")",
               true};
}

// --- the peaks against the world's floods --------------------------------------

std::string EnvelopeChecks::area_source(const BasinCards& basin) const {
  if (method_ == kAreaRouting)
    return "the zones' total area, " + shown(*AREA_) + " km2 (" + cards_ref(basin.repeated) + ")";
  return "AREA = " + shown(*AREA_) + " km2 (" + card_ref(basin.main) + ")";
}

std::optional<EnvelopeChecks::Cause> EnvelopeChecks::peak_cause(const BasinCards& basin,
                                                                const Peak& worst) const {
  if (const char* name = coefficient_name(method_))
    if (const FieldRecord* c = field_of(basin.main, name); c && c->f > 1.0f)
      return Cause{c, "the runoff coefficient " + std::string(name) + " = " + shown(c->f) +
                          " is above 1, more runoff than rain"};
  if (std::optional<Cause> tc = short_concentration(basin, worst.years)) return tc;
  if (std::optional<Cause> slip = channel_slip(basin)) return slip;
  return std::nullopt;
}

void EnvelopeChecks::check_peaks(const BasinCards& basin) {
  if (above_.empty() || !AREA_) return;
  const Peak& worst = *std::max_element(above_.begin(), above_.end(),
                                        [](const Peak& a, const Peak& b) { return a.K < b.K; });
  const float envelope = envelope_peak();
  std::string m = worst.what + ", " + m3s(worst.Q) + " from " + area_source(basin) +
                  ", is above the world's maximum observed floods: its Francou-Rodier K is " +
                  k_text(worst.K) + ", where the envelope K = 6 gives " + m3s(envelope) +
                  " for " + shown(*AREA_) + " km2";
  if (peaks_ > 1)
    m += " (" + std::to_string(above_.size()) + " of the basin's " + std::to_string(peaks_) +
         " peaks " + (above_.size() == 1 ? "is" : "are") + " above it)";
  const std::optional<Cause> cause = peak_cause(basin, worst);
  // A cause that another check has warned of already says it (a
  // coefficient above 1 has its own warning at its field, which says what it
  // does to every flood of the basin).
  if (cause && (warned_at(findings_, others_, cause->field) ||
                (cause->reaches && warned_on(findings_, others_, basin.repeated))))
    return;
  m += cause ? "; likely cause: " + cause->text
             : "; the deck shows no single cause: check the area's unit (km2), the runoff "
               "coefficient, the lengths and the rainfall";
  const FieldRecord* at = cause && cause->field ? cause->field : field_of(basin.main, "AREA");
  if (at) findings_.at(Severity::Warning, *at, m);
  else findings_.at(Severity::Warning, *basin.main, m);
}

}  // namespace df
