// Hands every result on to several listeners, in the order they were added.
#pragma once

#include <vector>

#include "run/results.h"

namespace df {

// Repeats a call, with the same arguments, to each listener in its list before returning. Being a
// ResultSink itself, it can stand wherever one listener is expected, even inside another tee. With
// no listener added, a call does nothing.
class ResultTee : public ResultSink {
 public:
  // Only the address is kept, so the listener must outlive the calls made here; one added twice
  // hears everything twice. Adding from within a listener's call could reallocate the vector under
  // the running loop.
  void add(ResultSink& sink) { sinks_.push_back(&sink); }

  void basin(std::int32_t job, std::int32_t basin, std::int32_t method,
             const Title& title) override {
    // An exception from one listener leaves those after it without this call.
    for (ResultSink* s : sinks_) s->basin(job, basin, method, title);
  }
  void input(const InputValue& value) override {
    for (ResultSink* s : sinks_) s->input(value);
  }
  void effective_rainfall(std::int32_t NYEAR, const Years& IYEAR, const RainfallTable& REFF,
                          std::int32_t NRAIN, const real& TSTEP) override {
    for (ResultSink* s : sinks_) s->effective_rainfall(NYEAR, IYEAR, REFF, NRAIN, TSTEP);
  }
  void unit_hydrograph(const Ordinates& UH, const Ordinates& TUH) override {
    for (ResultSink* s : sinks_) s->unit_hydrograph(UH, TUH);
  }
  void basin_area(const real& AREA) override {
    for (ResultSink* s : sinks_) s->basin_area(AREA);
  }
  void flood(std::int32_t years, const Ordinates& TUH, const Hydrograph& QFL) override {
    for (ResultSink* s : sinks_) s->flood(years, TUH, QFL);
  }
  void kajiyama_peak(std::int32_t years, const real& CK, const real& QPK) override {
    for (ResultSink* s : sinks_) s->kajiyama_peak(years, CK, QPK);
  }
  void rational_peak(std::int32_t years, const real& C, const real& QR) override {
    for (ResultSink* s : sinks_) s->rational_peak(years, C, QR);
  }
  void basin_end() override {
    for (ResultSink* s : sinks_) s->basin_end();
  }

 private:
  // Not owned: destroying the tee leaves the listeners alone, and a copied tee shares them.
  std::vector<ResultSink*> sinks_;
};

}  // namespace df
