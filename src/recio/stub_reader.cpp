// Placeholder until this routine is built: a deck that needs it ends with a
// clear report instead of made-up results.  Delete this file when the routine lands.
#include "recio/error.h"
#include "recio/reader.h"
namespace df {
[[noreturn]] static void not_built(const char* what) { throw RunError{std::string("\r\nrun-time error F6999: ") + what + "\r\n- not built yet\r\n", 1}; }
void LAYOUT_READ(CardSource&, const Layout&, Targets) { not_built("LAYOUT_READ"); }
void LIST_READ(CardSource&, Targets) { not_built("LIST_READ"); }
}  // namespace df
