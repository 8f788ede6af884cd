// Placeholder until this routine is built: a deck that needs it ends with a
// clear report instead of made-up results.  Delete this file when the routine lands.
#include "recio/error.h"
#include "peak/kajiyama.h"
#include "peak/rational.h"
namespace df {
[[noreturn]] static void not_built(const char* what) { throw RunError{std::string("\r\nrun-time error F6999: ") + what + "\r\n- not built yet\r\n", 1}; }
void KAJIYAMA_PEAK(Run&, const std::int32_t&, const Rains&, const Years&) { not_built("KAJIYAMA_PEAK"); }
void RATIONAL_PEAK(Run&, const std::int32_t&, const Rains&, const Years&) { not_built("RATIONAL_PEAK"); }
}  // namespace df
