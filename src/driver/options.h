// The command line in the usual form: arguments that begin with -- are
// options, and so are -h and -v (the short --help and --version); every
// other argument is a file name (the deck, then the report), and -- alone
// ends the options.  Without options the file names are used exactly as
// before, and missing ones are asked for; a third name is ignored, as it
// always was, with a warning.
#pragma once

#include <string>
#include <vector>

namespace df {

struct Options {
  bool help = false;
  bool version = false;
  bool check = false;    // --check: the deck's diagnostics, no report
  bool explain = false;  // --explain: the deck explained line by line, no report
  bool to_json = false;  // --to-json: the deck in its JSON form on standard output
  bool to_cards = false; // --to-cards: a JSON deck's cards on standard output
  std::string csv;     // --csv FILE: every computed result, one value a row
  std::string pdf;     // --pdf FILE: the report on printer pages
  std::string paper;   // --paper NAME: the PDF's paper, fanfold when empty
  std::string charts;  // --charts DIR: one SVG chart per basin
  std::vector<std::string> files;  // the deck and the report, in order
  std::string error;   // a usage error, empty when the line is sound
  // What the line holds that does nothing (a third file name, --paper without
  // --pdf): a line each for standard error, the run going on as before.
  std::vector<std::string> warnings;

  bool exports() const { return !csv.empty() || !pdf.empty() || !charts.empty(); }
};

Options parse_options(const std::vector<std::string>& args);

// The text of --help, ending with a line end: the documented options
// (driver/option_docs.h), which the manual page is made from as well.
std::string usage_text();

// "designflood" and the version number.
const char* version_text();

}  // namespace df
