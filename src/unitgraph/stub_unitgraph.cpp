// Placeholder until this routine is built: a deck that needs it ends with a
// clear report instead of made-up results.  Delete this file when the routine lands.
#include "recio/error.h"
#include "unitgraph/nakayasu.h"
#include "unitgraph/area_routing.h"
namespace df {
[[noreturn]] static void not_built(const char* what) { throw RunError{std::string("\r\nrun-time error F6999: ") + what + "\r\n- not built yet\r\n", 1}; }
void NAKAYASU_UH(Run&, const std::int32_t&, const Rains&, const Years&) { not_built("NAKAYASU_UH"); }
void AREA_ROUTING_UH(Run&, const std::int32_t&, const Rains&, const Years&) { not_built("AREA_ROUTING_UH"); }
}  // namespace df
