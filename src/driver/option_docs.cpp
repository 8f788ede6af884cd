/*
 * Holds the documented options and exit statuses as constant tables and lays them out as the
 * --help text. The manual page, the README table and the bash completion read the same tables
 * through the spans returned here, so a changed row changes them all. option_words() cuts the
 * option words out of a spelling, which makes the spelling's punctuation part of the data: commas
 * and blanks separate, and an = takes the whole row out.
 */
#include "driver/option_docs.h"

namespace df {
namespace {

// A help line is at most 79 columns: the spelling in columns 3 to 16, its
// text from column 18 (a longer spelling has a line of its own).
constexpr std::size_t kHelpIndent = 17;

// Rows are printed in this order. A line of help has 62 columns at most, 79 less the indent of 17,
// and is broken by hand with \n. The value's kind chooses what the completion offers after the
// option. The last text goes to the manual page and the README only, and may be empty.
constexpr OptionDoc kOptions[] = {
    {"--csv FILE", OptionValue::file, "every computed result in one CSV file, one value a row",
     "Its columns are described in csv-format.md."},
    {"--pdf FILE", OptionValue::file, "the report as a PDF of line-printer pages",
     "It is written into a hidden temporary file beside FILE and named FILE only when whole."},
    {"--paper NAME", OptionValue::paper,
     "the PDF's paper: fanfold (14 7/8 x 11 in, the default), a4\n"
     "or letter, both landscape, in any case (A4)",
     "Without --pdf it has no effect, and a warning says so."},
    {"--charts DIR", OptionValue::folder, "one SVG chart per basin in the folder DIR",
     "The folder is made when missing; the charts are named chart_JOB_BASIN.svg."},
    {"--check DECK", OptionValue::file,
     "run the deck, writing no report, and list what looks wrong,\n"
     "one DECK:LINE:COL: error|warning|note: message a line",
     ""},
    {"--explain DECK", OptionValue::file,
     "every line of the deck: its card, its fields, their columns,\n"
     "text, value and unit, with the --check diagnostics; no report",
     ""},
    {"--check=DECK, --explain=DECK", OptionValue::none,
     "the same; the two exclude each other",
     "Every option that takes a value takes it after = as well (--csv=FILE)."},
    {"--to-json DECK", OptionValue::file,
     "the deck in its JSON form on standard output; no report", ""},
    {"--to-cards FILE.json", OptionValue::json_file,
     "the cards of a JSON deck on standard output; a DECK named\n"
     "*.json is read as JSON wherever a deck is read",
     ""},
    {"-h, --help", OptionValue::none, "show this text and exit", ""},
    {"-v, --version", OptionValue::none, "show the version and exit", ""},
    {"--", OptionValue::none,
     "end of the options (a deck named --x or -h is given as ./--x\n"
     "or ./-h, or after --)",
     ""},
};

// Statuses are text because a row may name several or a range. 129 and 131 fall under two rows: a
// floating-point error, or SIGHUP (128 + 1) and SIGQUIT (128 + 3).
constexpr ExitStatusDoc kRunStatuses[] = {
    {"0", "the run ended normally (\"Stop - Program terminated.\")"},
    {"1", "an input or output error (an F-numbered report), a deck\n"
          "beyond a capacity of the program, or a log10 or pow error\n"
          "(M6201 to M6203)"},
    {"2", "a wrong command line, an output refused before anything is\n"
          "written (one that would overwrite the deck or another\n"
          "output), or a failed --csv, --pdf or --charts output"},
    {"129, 131, 132", "a floating-point error: M6101 invalid operation, M6103 divide\n"
                      "by 0, M6104 overflow"},
    {"129 to 143", "stopped by a signal (128 and its number: SIGHUP, SIGINT,\n"
                   "SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM); the report\n"
                   "keeps every record completed before"},
};

// A table of its own, since the same number means something else here: 1 is a deck whose run would
// not finish, and 3 exists only for the checks.
constexpr ExitStatusDoc kCheckStatuses[] = {
    {"0", "nothing to say (notes at most); --check then writes\n"
          "\"DECK: 4 jobs, 5 basins; no problems found\" on standard error"},
    {"1", "the run would not finish: an error at the card that stops it\n"
          "(the run's report on standard error)"},
    {"2", "a wrong command line, or their output could not be written"},
    {"3", "warnings only"},
};

// "  NAME           text" and the text's further lines under its first.
void append_entry(std::string& text, std::string_view name, std::string_view lines) {
  text += "  ";
  text += name;
  // A name of up to 14 characters shares the line with its text: "--csv FILE" has 10 and gets 5
  // blanks. From 15 on no blank would be left between them, so the text starts on the next line,
  // as for "--to-cards FILE.json". The test also keeps the unsigned subtraction from wrapping.
  if (2 + name.size() < kHelpIndent) text.append(kHelpIndent - 2 - name.size(), ' ');
  else text += "\n" + std::string(kHelpIndent, ' ');
  for (char c : lines) {
    text += c;
    if (c == '\n') text.append(kHelpIndent, ' ');
  }
  text += '\n';
}

}  // namespace

std::span<const OptionDoc> option_docs() { return kOptions; }
std::span<const ExitStatusDoc> exit_status_docs() { return kRunStatuses; }
std::span<const ExitStatusDoc> check_status_docs() { return kCheckStatuses; }

// The words are views into the spelling, so they last only as long as its text does; those of the
// table are literals and last for the whole program.
std::vector<std::string_view> option_words(std::string_view spelling) {
  std::vector<std::string_view> words;
  // "--check=DECK, --explain=DECK" only shows another way to write options that have rows of their
  // own, so it gives no words.
  if (spelling.find('=') != std::string_view::npos) return words;
  // "-h, --help" gives -h, then an empty word between the comma and the blank, which the dash test
  // drops, then --help. A placeholder such as FILE is dropped by the same test.
  while (!spelling.empty()) {
    const std::size_t end = spelling.find_first_of(", ");
    const std::string_view word = spelling.substr(0, end);
    if (word.starts_with('-')) words.push_back(word);
    if (end == std::string_view::npos) break;
    spelling.remove_prefix(end + 1);
  }
  return words;
}

// Only a whole word matches: --csv is documented, while --csv=FILE and --cs are not.
bool is_documented_option(std::string_view word) {
  for (const OptionDoc& option : kOptions)
    for (std::string_view documented : option_words(option.spelling))
      if (documented == word) return true;
  return false;
}

std::string help_text() {
  std::string text = "Usage: " + std::string(kSynopsis) + "\n" + std::string(kHelpIntro) + "\n";
  // The further sentence of an option is left out here, to keep the help short.
  for (const OptionDoc& option : kOptions) append_entry(text, option.spelling, option.help);
  text += "\nExit status:\n";
  for (const ExitStatusDoc& status : kRunStatuses)
    append_entry(text, status.status, status.meaning);
  text += "\nWith --check and --explain:\n";
  for (const ExitStatusDoc& status : kCheckStatuses)
    append_entry(text, status.status, status.meaning);
  return text;
}

}  // namespace df
