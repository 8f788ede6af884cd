#include "driver/options.h"

#include <cctype>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "driver/option_docs.h"
#include "export/printer_paper.h"

namespace df {
namespace {

struct ValueOption {
  std::string_view name;
  std::string Options::*target;
  std::string_view needs;  // what the value names, for the refusal of a value like an option
};

const ValueOption kValueOptions[] = {
    {"--csv", &Options::csv, "a file name"},
    {"--pdf", &Options::pdf, "a file name"},
    {"--charts", &Options::charts, "a folder name"},
    {"--paper", &Options::paper, "a paper name"},
};

// `--csv --pdf x.pdf` is far more often a forgotten name than a file called
// --pdf: a value that looks like an option is refused, with the spelling
// that names such a file on purpose.
std::string looks_like_an_option(const ValueOption& option, std::string_view value) {
  std::string text = std::string(option.name) + " needs " + std::string(option.needs);
  if (option.target != &Options::paper)
    text += "; give " + std::string(option.name) + "=./" + std::string(value) + " for " +
            (option.target == &Options::charts ? "a folder" : "a file") + " of that name";
  return text;
}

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
    else if (value.starts_with("--")) o.error = looks_like_an_option(option, value);
    else if (!target.empty()) o.error = std::string(option.name) + " is given twice";
    else target = std::move(value);
    return true;
  }
  return false;
}

// --check and --explain take their deck as the next file name, or after =
// as every option with a value does.
bool take_deck_option(std::string_view arg, std::string_view name, bool& given, Options& o) {
  if (arg == name) {
    set_once(name, given, o);
  } else if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
    set_once(name, given, o);
    const std::string_view deck = arg.substr(name.size() + 1);
    if (deck.empty()) o.error = std::string(name) + " needs a value";
    else o.files.emplace_back(deck);
  } else {
    return false;
  }
  return true;
}

void take_option(const std::vector<std::string>& args, std::size_t& k, Options& o) {
  const std::string& arg = args[k];
  // The documented options are the only ones (driver/option_docs.cpp): an
  // option added here without its line there is refused, not left out of
  // --help and the manual page.
  if (!is_documented_option(std::string_view(arg).substr(0, arg.find('=')))) {
    o.error = "unknown option " + arg;
  } else if (arg == "--help" || arg == "-h") {
    set_once("--help", o.help, o);
  } else if (arg == "--version" || arg == "-v") {
    set_once("--version", o.version, o);
  } else if (!take_deck_option(arg, "--check", o.check, o) &&
             !take_deck_option(arg, "--explain", o.explain, o) &&
             !take_deck_option(arg, "--to-json", o.to_json, o) &&
             !take_deck_option(arg, "--to-cards", o.to_cards, o) &&
             !take_value_option(args, k, o)) {
    o.error = "unknown option " + arg;
  }
}

// -h and -v are the only short options: any other argument that begins
// with a single dash is still a file name.
bool is_option(const std::string& arg) {
  return arg.starts_with("--") || arg == "-h" || arg == "-v";
}

// The papers of the table: "fanfold, a4 or letter".
std::string paper_names() {
  std::string names;
  for (std::size_t k = 0; k < std::size(kPapers); ++k) {
    if (k > 0) names += k + 1 == std::size(kPapers) ? " or " : ", ";
    names += kPapers[k].name;
  }
  return names;
}

// A paper is named in any case (A4, Letter); it is kept as the table spells
// it.
void name_the_paper(Options& o) {
  if (!o.error.empty() || o.paper.empty()) return;
  std::string lower = o.paper;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (const Paper* paper = find_paper(lower)) o.paper = paper->name;
  else o.error = "unknown paper " + o.paper + " for --paper (" + paper_names() + ")";
}

// What a run leaves unused: names after the report (the classic program
// never read them) and a paper without a PDF to print it on.
void warn_of_unused(Options& o) {
  if (!o.error.empty() || o.help || o.version || o.check || o.explain || o.to_json || o.to_cards)
    return;
  for (std::size_t k = 2; k < o.files.size(); ++k)
    o.warnings.push_back("the file name " + o.files[k] +
                         " is ignored: a run reads one deck and writes one report");
  if (!o.paper.empty() && o.pdf.empty())
    o.warnings.push_back("--paper " + o.paper + " has no effect without --pdf");
}

// --check, --explain, --to-json and --to-cards read one deck and write
// nothing else.
void check_deck_options(Options& o) {
  const int modes = o.check + o.explain + o.to_json + o.to_cards;
  if (modes == 0 || !o.error.empty() || o.help || o.version) return;
  if (o.check && o.explain) {
    o.error = "--check and --explain exclude each other: give one of them";
    return;
  }
  if (modes > 1) {
    o.error = "--check, --explain, --to-json and --to-cards exclude each other: give one of them";
    return;
  }
  const char* option = o.explain ? "--explain" : o.check ? "--check" : o.to_json ? "--to-json"
                                                                                 : "--to-cards";
  if (o.files.size() != 1)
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
    } else if (!options_ended && is_option(arg)) {
      take_option(args, k, o);
    } else {
      o.files.push_back(arg);
    }
  }
  name_the_paper(o);
  check_deck_options(o);
  warn_of_unused(o);
  return o;
}

std::string usage_text() { return help_text(); }

const char* version_text() { return "designflood " DF_VERSION "\n"; }

}  // namespace df
