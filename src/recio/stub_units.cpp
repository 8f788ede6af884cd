// Placeholder until this routine is built: a deck that needs it ends with a
// clear report instead of made-up results.  Delete this file when the routine lands.
#include "recio/error.h"
#include "recio/units.h"
#include <cstdio>
namespace df {
[[noreturn]] static void not_built(const char* what) { throw RunError{std::string("\r\nrun-time error F6999: ") + what + "\r\n- not built yet\r\n", 1}; }
struct Units::Impl {};
Units::Units(Host) {}
Units::~Units() = default;
CardSource& Units::deck() { not_built("deck"); }
Unit& Units::report() { not_built("report"); }
Unit& Units::screen() { not_built("screen"); }
void Units::end_normally() {}
void Units::end_on_error(const RunError& e) { std::fputs(e.text.c_str(), stderr); }
}  // namespace df
