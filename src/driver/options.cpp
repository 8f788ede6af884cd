#include "driver/options.h"

#include <string_view>

#include "export/printer_paper.h"

namespace df {
namespace {

struct ValueOption {
  std::string_view name;
  std::string Options::*target;
};

const ValueOption kValueOptions[] = {
    {"--csv", &Options::csv},
    {"--pdf", &Options::pdf},
    {"--charts", &Options::charts},
    {"--paper", &Options::paper},
};

// An option given twice is refused rather than one of the two chosen.
void set_once(std::string_view name, bool& given, Options& o) {
  if (given) o.error = std::string(name) + " is given twice";
  given = true;
}

// --name VALUE or --name=VALUE; `k` moves past the value it takes.  A value
// is never empty.
bool take_value_option(const std::vector<std::string>& args, std::size_t& k, Options& o) {
  const std::string_view arg = args[k];
  for (const ValueOption& option : kValueOptions) {
    std::string& target = o.*option.target;
    std::string value;
    if (arg == option.name) {
      if (k + 1 < args.size()) value = args[++k];
    } else if (arg.starts_with(option.name) && arg.size() > option.name.size() &&
               arg[option.name.size()] == '=') {
      value = arg.substr(option.name.size() + 1);
    } else {
      continue;
    }
    if (value.empty()) o.error = std::string(option.name) + " needs a value";
    else if (!target.empty()) o.error = std::string(option.name) + " is given twice";
    else target = std::move(value);
    return true;
  }
  return false;
}

void take_option(const std::vector<std::string>& args, std::size_t& k, Options& o) {
  const std::string& arg = args[k];
  if (arg == "--help") {
    set_once(arg, o.help, o);
  } else if (arg == "--version") {
    set_once(arg, o.version, o);
  } else if (arg == "--check") {
    set_once(arg, o.check, o);
  } else if (arg == "--explain") {
    set_once(arg, o.explain, o);
  } else if (arg == "--to-json") {
    set_once(arg, o.to_json, o);
  } else if (arg == "--to-cards") {
    set_once(arg, o.to_cards, o);
  } else if (!take_value_option(args, k, o)) {
    o.error = "unknown option " + arg;
  }
}

// --check, --explain, --to-json and --to-cards read one deck and write
// nothing else; one of them at a time.
void check_deck_options(Options& o) {
  const int modes = o.check + o.explain + o.to_json + o.to_cards;
  if (modes == 0 || !o.error.empty() || o.help || o.version) return;
  const char* option = o.explain ? "--explain" : o.check ? "--check" : o.to_json ? "--to-json"
                                                                                 : "--to-cards";
  if (modes > 1 && (o.to_json || o.to_cards))
    o.error = "--check, --explain, --to-json and --to-cards go one at a time";
  else if (o.files.size() != 1)
    o.error = std::string(option) + " needs exactly one deck: designflood " + option + " DECK";
  else if (o.exports() || !o.paper.empty())
    o.error = std::string(option) +
              " writes no report: --csv, --pdf, --paper and --charts do not go with it";
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
  Options o;
  bool options_ended = false;
  for (std::size_t k = 0; k < args.size() && o.error.empty(); ++k) {
    const std::string& arg = args[k];
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg.starts_with("--")) {
      take_option(args, k, o);
    } else {
      o.files.push_back(arg);
    }
  }
  if (o.error.empty() && !o.paper.empty() && !find_paper(o.paper))
    o.error = "unknown paper " + o.paper + " for --paper (fanfold, a4 or letter)";
  check_deck_options(o);
  return o;
}

const char* usage_text() {
  return "Usage: designflood [OPTION]... [DECK [REPORT]]\n"
         "Design floods of small river basins: reads the card deck DECK and writes\n"
         "the line-printer report REPORT (asked for on the screen when not given).\n"
         "\n"
         "  --csv FILE     every computed result in one CSV file, one value a row\n"
         "  --pdf FILE     the report as a PDF of line-printer pages\n"
         "  --paper NAME   the PDF's paper: fanfold (14 7/8 x 11 in, the default), a4\n"
         "                 or letter, both landscape\n"
         "  --charts DIR   one SVG chart per basin in the folder DIR\n"
         "  --check DECK   read the deck as a run would and list what looks wrong, one\n"
         "                 DECK:LINE:COL: error|warning|note: message a line; no report\n"
         "  --explain DECK every line of the deck: its card, its fields, their columns,\n"
         "                 text, value and unit, with the --check diagnostics; no report\n"
         "  --to-json DECK the deck in its JSON form on standard output\n"
         "  --to-cards FILE.json\n"
         "                 the cards of a JSON deck on standard output; a DECK named\n"
         "                 *.json is read as JSON wherever a deck is read\n"
         "  --help         show this text and exit\n"
         "  --version      show the version and exit\n"
         "  --             end of the options (a deck named --x may also be given as ./--x)\n"
         "\n"
         "Exit status: 0 the run ended normally; 1 an input or output error; 129, 131,\n"
         "132 a floating-point error; 2 a wrong command line, an output refused (one\n"
         "that would overwrite the deck or another output), or a failed --csv, --pdf\n"
         "or --charts output.  With --check and --explain: 0 nothing to say (notes at\n"
         "most), 3 warnings, 1 the deck cannot be read (the run's report on standard\n"
         "error).\n";
}

const char* version_text() { return "designflood " DF_VERSION "\n"; }

}  // namespace df
