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

// --name VALUE or --name=VALUE; `k` moves past the value it takes.
bool take_value_option(const std::vector<std::string>& args, std::size_t& k, Options& o) {
  const std::string_view arg = args[k];
  for (const ValueOption& option : kValueOptions) {
    std::string& target = o.*option.target;
    if (arg == option.name) {
      if (k + 1 >= args.size() || args[k + 1].empty()) {
        o.error = std::string(option.name) + " needs a value";
      } else {
        target = args[++k];
      }
      return true;
    }
    if (arg.size() > option.name.size() + 1 && arg.starts_with(option.name) &&
        arg[option.name.size()] == '=') {
      target = std::string(arg.substr(option.name.size() + 1));
      return true;
    }
  }
  return false;
}

void take_option(const std::vector<std::string>& args, std::size_t& k, Options& o) {
  const std::string& arg = args[k];
  if (arg == "--help") {
    o.help = true;
  } else if (arg == "--version") {
    o.version = true;
  } else if (!take_value_option(args, k, o)) {
    o.error = "unknown option " + arg;
  }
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
         "  --help         show this text and exit\n"
         "  --version      show the version and exit\n"
         "  --             end of the options (a deck named --x may also be given as ./--x)\n"
         "\n"
         "Exit status: 0 the run ended normally; 1 an input or output error; 129, 131,\n"
         "132 a floating-point error; 2 a wrong command line or a failed --csv, --pdf\n"
         "or --charts output.\n";
}

const char* version_text() { return "designflood " DF_VERSION "\n"; }

}  // namespace df
