// Placeholder until this routine is built: a deck that needs it ends with a
// clear report instead of made-up results.  Delete this file when the routine lands.
#include "recio/error.h"
#include "recio/writer.h"
namespace df {
[[noreturn]] static void not_built(const char* what) { throw RunError{std::string("\r\nrun-time error F6999: ") + what + "\r\n- not built yet\r\n", 1}; }
void LAYOUT_WRITE(Unit&, const Layout&, Items) { not_built("LAYOUT_WRITE"); }
}  // namespace df
