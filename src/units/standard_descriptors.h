// A program started with its standard input, output or error closed
// (`designflood deck.dat rep.txt <&- >&-`) would hand those numbers to the
// first files it opens: the deck would become standard input, the report
// standard output, and the screen's basin titles and the error reports would
// be written into the report.
#pragma once

namespace df {

// Opens each of descriptors 0, 1 and 2 that is closed on the null device
// (for reading 0, for writing 1 and 2), so that no file the run opens takes
// their place.  For the program's main routine, before any file is opened.
void open_closed_standard_descriptors() noexcept;

}  // namespace df
