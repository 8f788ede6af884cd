// The PDF and the charts are drawn with cairo, in a module of their own
// (export/drawing_api.h).  A build made where cairo was not found leaves the
// module out: --pdf and --charts are still understood on the command line,
// and refused before anything is read or written, so that a batch script
// learns at once that it asked this build for too much.  So are they when
// the module of a build with cairo cannot be loaded.
#pragma once

namespace df {

#if DF_HAVE_CAIRO
inline constexpr bool kDrawingBuilt = true;
#else
inline constexpr bool kDrawingBuilt = false;
#endif

// The start of both refusals; the reason follows in parentheses.
inline constexpr const char kNoDrawingLead[] = "designflood: this build has no PDF and chart drawing";

// On standard error when --pdf or --charts is given to a build without them.
inline constexpr const char kNoDrawingMessage[] =
    "designflood: this build has no PDF and chart drawing (cairo was not found when it was "
    "built)\n";

// After the usage text of such a build.
inline constexpr const char kNoDrawingNote[] =
    "\n"
    "This build has no PDF and chart drawing: --pdf and --charts are unavailable\n"
    "(cairo was not found when it was built).\n";

}  // namespace df
