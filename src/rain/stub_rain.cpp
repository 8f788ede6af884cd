// Placeholder until this routine is built: a deck that needs it ends with a
// clear report instead of made-up results.  Delete this file when the routine lands.
#include "recio/error.h"
#include "rain/design_storm.h"
#include "rain/rain_report.h"
namespace df {
[[noreturn]] static void not_built(const char* what) { throw RunError{std::string("\r\nrun-time error F6999: ") + what + "\r\n- not built yet\r\n", 1}; }
void DESIGN_STORM(Run&, const std::int32_t&, const Rains&, const Years&) { not_built("DESIGN_STORM"); }
void RAIN_REPORT(Run&, const std::int32_t&, const Rains&, const Years&) { not_built("RAIN_REPORT"); }
}  // namespace df
