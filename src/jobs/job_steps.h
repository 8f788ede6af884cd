// What the job loop hands over between the job-level cards it reads itself
// (J1 to J5): a run (and a check of the deck, which is the run, watched)
// writes the report and gives the storm and every basin to the routines of
// the method; the deck model's reader reads the same cards through the
// routines' own card readers and computes nothing.  The order of the deck
// is the job loop's alone.
#pragma once

#include <cstdint>

#include "run/run.h"

namespace df {

class JobSteps {
 public:
  virtual ~JobSteps() = default;
  // A job begins; its NYEAR J3 cards follow.
  virtual void job_begins(Run& run) = 0;
  // J3 number I has been read into IYEAR(I) and RAIN(I).
  virtual void return_period(Run& run, std::int32_t I) = 0;
  // J4 has been read and METHOD is neither 3 nor 4: the storm cards follow.
  virtual void storm(Run& run) = 0;
  // The title of basin `basin` of job `job` (both from 1) has been read:
  // the basin's cards follow, for the routine of the job's METHOD, one of
  // the four below; then the basin ends.
  virtual void basin_begins(Run& run, int job, int basin) = 0;
  virtual void nakayasu(Run& run) = 0;      // METHOD 1, and any value other than 2, 3, 4
  virtual void area_routing(Run& run) = 0;  // METHOD 2
  virtual void kajiyama(Run& run) = 0;      // METHOD 3
  virtual void rational(Run& run) = 0;      // METHOD 4
  virtual void basin_ends(Run& run) = 0;
};

}  // namespace df
