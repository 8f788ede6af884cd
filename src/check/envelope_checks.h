// A basin's results held against the published envelopes of observed
// extremes (run/envelopes.h): every peak against the world's maximum
// observed floods (Francou-Rodier, K = 6), the rainfall against the world's
// greatest point rainfalls (Jennings), the main channel's length against the
// basin's area (Hack).  A value beyond an envelope is almost always a slip of
// the deck (an area in hectares, a length in metres, a coefficient above 1,
// a concentration time of minutes), so each warning names the card and, where
// the deck shows one, the likely cause.  They are warnings, never changes of
// the run, and a value within the envelopes can still be wrong.
//
// The checker hands on what the run hands out; these checks compute nothing
// of the run's own: the peaks, the area, TC and the basin length are the
// routines', the storm's depths the routine's effective rainfall without its
// losses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recio/card_record.h"
#include "run/run.h"

namespace df {

class EnvelopeChecks {
 public:
  explicit EnvelopeChecks(Findings& findings) : findings_(findings) {}

  void job_begins() { rains_.clear(); }
  // The job's daily rainfall of a return period, read on card `j3`.
  void daily_rain(const CardRecord* j3, std::int32_t years, float RAIN);
  // The job's design storm (METHOD 1 and 2): PSTEP the first return
  // period's step depths, `s4` the ratio card.
  void storm(const Run& run, std::int32_t NRATIO, const Array<real, kMaxRainSteps>& PSTEP,
             const CardRecord* s4);

  void basin_begins(std::int32_t method);
  void area(float AREA) {
    AREA_ = AREA;
    envelope_.reset();
  }
  void concentration_time(float TC) { TC_ = TC; }
  void basin_length(float BL) { BL_ = BL; }
  void flood_peak(std::int32_t years, const Hydrograph& QFL);
  void kajiyama_peak(std::int32_t years, float CK, float Q);
  void rational_peak(std::int32_t years, float C, float Q);
  // The basin is finished: cards[first] is its card after the title (N1,
  // A1, K1 or R1), the cards after it its zones or reaches and the rest.
  void basin_ends(const std::vector<CardRecord>& cards, int first);

 private:
  struct Peak {
    std::string what;  // "the flood peak QMAX of the 100-year return period"
    std::int32_t years = 0;
    float Q = 0.0f;
    float K = 0.0f;
  };
  // Where a warning goes and why: a field of the deck and the words for it.
  struct Cause {
    const FieldRecord* field = nullptr;
    std::string text;
    bool reaches = false;  // the reaches' TC, from every R2 card
  };
  struct BasinCards {
    const CardRecord* main = nullptr;                // N1, A1, K1, R1
    std::vector<const CardRecord*> repeated;        // A2 or R2
  };

  // `what` names the peak; it is asked only of a peak beyond the envelope.
  template <class What>
  void peak(const What& what, std::int32_t years, float Q);
  void check_peaks(const BasinCards& basin);
  std::optional<Cause> channel_slip(const BasinCards& basin) const;
  void check_channel_length(const BasinCards& basin);
  std::optional<Cause> short_concentration(const BasinCards& basin, std::int32_t years) const;
  std::string area_source(const BasinCards& basin) const;
  std::optional<Cause> peak_cause(const BasinCards& basin, const Peak& worst) const;
  float rain_of(std::int32_t years) const;

  Findings& findings_;
  std::vector<std::pair<std::int32_t, float>> rains_;  // the job's (years, RAIN)
  std::int32_t method_ = 0;
  std::optional<float> AREA_;
  // The envelope's peak for AREA_ (K = 6), worked out once a basin: a
  // Kajiyama basin has sixty peaks.
  std::optional<float> envelope_;
  float envelope_peak();
  std::optional<float> TC_;
  std::optional<float> BL_;
  std::vector<Peak> above_;  // the basin's peaks above the envelope
  int peaks_ = 0;            // all of the basin's peaks
  std::size_t others_ = 0;   // the diagnostics of the other checks, before these
};

}  // namespace df
