/*
 * Builds the roff manual page and the Markdown option table as strings from the rows of
 * option_docs(), the same rows that --help prints. Plain text reaches the page through roff() and
 * spellings through marked_spelling(), while the long description and the example commands are
 * roff already and are appended as they stand. Text laid out for --help's columns is first made
 * one line by joined(). New text must take the way that fits it, or its dashes and backslashes
 * come out wrong.
 */
#include "driver/manual_page.h"

#include <cctype>

#include "driver/option_docs.h"

namespace df {
namespace {

// Text as roff prints it: a backslash and a minus (a hyphen would not be
// copied back as the option's dash) escaped, and a line that would begin
// with a control character guarded.
std::string roff(std::string_view text) {
  std::string out;
  bool line_start = true;
  for (char c : text) {
    // \& prints nothing but moves the character off the line's start, where roff would take the
    // line as a request. Each call begins as if at a line's start, so a guard may land in
    // mid-line, where it does no harm.
    if (line_start && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
    line_start = c == '\n';
  }
  return out;
}

// --help's lines as one sentence.
std::string joined(std::string_view lines) {
  std::string out(lines);
  // A break kept here would end a row of the Markdown table early.
  for (char& c : out)
    if (c == '\n') c = ' ';
  return out;
}

// A word the user replaces begins with a capital and has no small letter (FILE, DIR), or has some
// and ends in .json (FILE.json). The first small letter decides. The empty word is refused before
// front() is read.
bool is_placeholder(std::string_view word) {
  if (word.empty() || !std::isupper(static_cast<unsigned char>(word.front()))) return false;
  for (char c : word)
    if (std::islower(static_cast<unsigned char>(c))) return word.ends_with(".json");
  return true;
}

// A spelling with the option words in bold and what the user puts in
// their place in italics: "--check=DECK, --explain=DECK".
std::string marked_spelling(std::string_view spelling) {
  std::string out;
  std::size_t k = 0;
  // In "--csv FILE" the first word ends at 5 and goes out bold, the blank is copied, and k = 6
  // starts FILE, in italics. At the last word find_first_of gives npos, which min turns into the
  // size, so k passes the end and the loop stops. The comma and blank of "-h, --help" have an
  // empty word between them, which adds nothing.
  while (k < spelling.size()) {
    const std::size_t end = std::min(spelling.find_first_of(",= ", k), spelling.size());
    const std::string_view word = spelling.substr(k, end - k);
    if (word.starts_with('-')) out += "\\fB" + roff(word) + "\\fR";
    else if (is_placeholder(word)) out += "\\fI" + roff(word) + "\\fR";
    else out += roff(word);
    if (end < spelling.size()) out += spelling[end];
    k = end + 1;
  }
  return out;
}

void append_statuses(std::string& page, std::span<const ExitStatusDoc> statuses) {
  for (const ExitStatusDoc& status : statuses)
    page += ".TP\n.B " + roff(status.status) + "\n" + roff(joined(status.meaning)) + "\n";
}

// Already roff, and appended without roff(): a line with a leading dot is a request, \- is a dash
// that can be copied, and a line of prose must not begin with a dot or an apostrophe.
constexpr std::string_view kDescription =
    "A deck is a text file of fixed-column cards: the job cards J1 to J5, the storm cards,\n"
    "and the cards of each basin by the job's METHOD (1 Nakayasu's unit hydrograph,\n"
    "2 area routing, 3 the Kajiyama peak, 4 the Rational peak).\n"
    "The report is 132 columns wide, on pages, with CR LF line ends and the\n"
    "carriage control in column 1.\n"
    ".PP\n"
    "With fewer names the program asks for the missing ones on the screen\n"
    "(UNIT 1? for the deck, UNIT 2? for the report).\n"
    "A name may be a device: CON (the terminal), ERR (standard error), NUL (discard),\n"
    "PRN and LPT1 to LPT4 (the printers /dev/lp0 to /dev/lp3), COM1, AUX or LINE (/dev/ttyS0).\n"
    ".PP\n"
    "No output overwrites the deck or another output: names are compared by the file\n"
    "they reach, not by their spelling.\n"
    "An error ends the run with a numbered report on standard error, and the report file\n"
    "keeps every record written before it.\n"
    "The exports (CSV, PDF, charts) are written beside the report, which is the same\n"
    "with or without them.\n"
    ".PP\n"
    "The Python package designflood runs decks in a Python process (import designflood),\n"
    "and python3 \\-m designflood.workbench starts the workbench, which edits, checks and\n"
    "runs a deck in the browser.\n";

std::string files_section(const InstalledPlaces& places) {
  // Copied into strings because a string_view cannot be joined to a literal with +.
  const std::string data(places.data), doc(places.doc), drawing(places.drawing);
  const std::pair<std::string, std::string_view> files[] = {
      {data + "/examples/sample.dat", "the sample deck: four jobs, one of each method"},
      {data + "/examples/methods/", "a worked deck for each method"},
      {data + "/examples/templates/",
       "a blank deck for each method, every field marked in its columns"},
      {data + "/deck.schema.json", "the JSON Schema of a deck in its JSON form"},
      {doc + "/deck-format.md", "every card and field, their units and codes, the capacities"},
      {doc + "/csv-format.md", "the columns of the CSV that --csv writes"},
      {doc + "/hydrology-notes.md", "what users ask about the hydrology of the methods"},
      {drawing + "/designflood-draw.so",
       "the drawing of the PDF and the charts, loaded only for --pdf and --charts"},
  };
  std::string text = ".SH FILES\n";
  for (const auto& [path, what] : files) text += ".TP\n.I " + roff(path) + "\n" + roff(what) + "\n";
  return text;
}

std::string examples_section(const InstalledPlaces& places) {
  const std::string sample = std::string(places.data) + "/examples/sample.dat";
  std::string text = ".SH EXAMPLES\n";
  // The first of each pair is plain text and is escaped below; the command is roff already, so it
  // spells its dashes \- and the shell's backslash at a line's end \e.
  const std::pair<std::string_view, std::string> examples[] = {
      {"The sample deck's report, in report.txt:", "designflood " + sample + " report.txt"},
      {"The same with every result in a CSV file and the report as a PDF on A4:",
       "designflood \\-\\-csv results.csv \\-\\-pdf report.pdf \\-\\-paper a4 \\e\n    " + sample +
           " report.txt"},
      {"What looks wrong in a deck, before it is run:", "designflood \\-\\-check deck.dat"},
      {"The workbench in the browser:", "python3 \\-m designflood.workbench"},
  };
  // Between .nf and .fi roff keeps line breaks, which the command on two lines needs; .RS and .RE
  // set the indent and take it back.
  for (const auto& [what, command] : examples)
    text += ".PP\n" + roff(what) + "\n.PP\n.RS 4\n.nf\n" + command + "\n.fi\n.RE\n";
  return text;
}

}  // namespace

std::string manual_page(const InstalledPlaces& places) {
  std::string page = ".\\\" The manual page of designflood, made by the build from its options.\n";
  page += ".TH DESIGNFLOOD 1 " + std::string(places.date) + " \"designflood " DF_VERSION
          "\" \"User Commands\"\n";
  page += ".SH NAME\ndesignflood \\- " + roff(kPurpose) + "\n";
  page += ".SH SYNOPSIS\n" + marked_spelling(kSynopsis) + "\n";
  page += ".SH DESCRIPTION\n" + roff(joined(kHelpIntro)) + "\n.PP\n" + std::string(kDescription);
  page += ".SH OPTIONS\n";
  for (const OptionDoc& option : option_docs()) {
    page += ".TP\n" + marked_spelling(option.spelling) + "\n" + roff(joined(option.help));
    // The help carries no full stop, so one is added only when a further sentence follows. That
    // sentence starts a new line, which is where roff() assumes its text begins.
    if (!option.more.empty()) page += ".\n" + roff(option.more);
    page += "\n";
  }
  page += ".SH \"EXIT STATUS\"\n";
  append_statuses(page, exit_status_docs());
  page += ".PP\nWith \\fB\\-\\-check\\fR and \\fB\\-\\-explain\\fR:\n";
  append_statuses(page, check_status_docs());
  page += files_section(places) + examples_section(places);
  page += ".SH \"SEE ALSO\"\n"
          "The README and the deck reference in " + roff(places.doc) + ".\n";
  return page;
}

std::string option_table_markdown() {
  std::string table = "| option | what it does |\n|---|---|\n";
  for (const OptionDoc& option : option_docs()) {
    std::string text = joined(option.help);
    // Unlike the help, this text is not passed through joined(), so it must hold no line break.
    if (!option.more.empty()) text += ". " + std::string(option.more);
    std::string cell;
    // A bare | would start a new cell: "error|warning|note" in the --check row becomes
    // "error\|warning\|note".
    for (char c : text) cell += c == '|' ? std::string("\\|") : std::string(1, c);
    table += "| `" + std::string(option.spelling) + "` | " + cell + " |\n";
  }
  return table;
}

}  // namespace df
