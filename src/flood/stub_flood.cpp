// Placeholder until this routine is built: a deck that needs it ends with a
// clear report instead of made-up results.  Delete this file when the routine lands.
#include "recio/error.h"
#include "flood/flood_hydrograph.h"
#include "flood/hydrograph_plot.h"
namespace df {
[[noreturn]] static void not_built(const char* what) { throw RunError{std::string("\r\nrun-time error F6999: ") + what + "\r\n- not built yet\r\n", 1}; }
void FLOOD_HYDROGRAPH(Run&, const std::int32_t&, const Rains&, const Years&, const real&, const real&) { not_built("FLOOD_HYDROGRAPH"); }
void HYDROGRAPH_PLOT(Run&, const std::int32_t&, const real&, const real&, const Years&) { not_built("HYDROGRAPH_PLOT"); }
}  // namespace df
