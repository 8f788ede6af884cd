#include "driver/option_docs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/manual_page.h"
#include "driver/options.h"

namespace df {
namespace {

// Every word of the documented options is one the command line takes: with
// a value where the option takes one, alone otherwise.
TEST(OptionDocs, EveryDocumentedOptionIsTakenByTheCommandLine) {
  for (const OptionDoc& option : option_docs()) {
    for (std::string_view word : option_words(option.spelling)) {
      std::vector<std::string> args{std::string(word)};
      if (option.value == OptionValue::paper) args.push_back("a4");
      else if (option.value != OptionValue::none) args.push_back("x.json");
      if (option.value == OptionValue::paper) args.insert(args.end(), {"--pdf", "r.pdf"});
      const Options o = parse_options(args);
      EXPECT_EQ(o.error.find("unknown option"), std::string::npos) << word << ": " << o.error;
      EXPECT_EQ(o.error, "") << word;
    }
  }
}

// The command line takes only what the table documents.
TEST(OptionDocs, OnlyDocumentedOptionsAreOptions) {
  for (const char* word : {"--csv", "--check", "--explain", "-h", "--help", "--to-cards", "--"})
    EXPECT_TRUE(is_documented_option(word)) << word;
  for (const char* word : {"--cvs", "--check=DECK", "-x", "--CSV", ""})
    EXPECT_FALSE(is_documented_option(word)) << word;
  EXPECT_EQ(parse_options({"--cvs", "x"}).error, "unknown option --cvs");
  EXPECT_EQ(parse_options({"--cvs=x"}).error, "unknown option --cvs=x");
}

TEST(OptionDocs, WordsOfASpelling) {
  using Words = std::vector<std::string_view>;
  EXPECT_EQ(option_words("-h, --help"), (Words{"-h", "--help"}));
  EXPECT_EQ(option_words("--csv FILE"), (Words{"--csv"}));
  EXPECT_EQ(option_words("--"), (Words{"--"}));
  EXPECT_EQ(option_words("--check=DECK, --explain=DECK"), Words{});
}

// --help fits a terminal of 80 columns and shows every option and status.
TEST(OptionDocs, HelpShowsEveryOptionAndStatusWithinEightyColumns) {
  const std::string help = usage_text();
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  const auto shown = [&help](std::string_view name) {
    const std::string entry = "\n  " + std::string(name);
    for (std::size_t at = help.find(entry); at != std::string::npos; at = help.find(entry, at + 1))
      if (help[at + entry.size()] == ' ' || help[at + entry.size()] == '\n') return true;
    return false;
  };
  for (const OptionDoc& option : option_docs())
    EXPECT_TRUE(shown(option.spelling)) << option.spelling;
  for (auto statuses : {exit_status_docs(), check_status_docs()})
    for (const ExitStatusDoc& status : statuses) EXPECT_TRUE(shown(status.status)) << status.status;
}

// The manual page has the sections a manual page has, every option in bold
// with its dashes as minus signs (so that a copied option still works), and
// nothing that roff would take for a request of its own.
TEST(ManualPage, HoldsEveryOptionStatusAndFile) {
  const std::string page = manual_page({"/usr/share/designflood", "/usr/share/doc/designflood",
                                        "/usr/lib/designflood", "2027-01-04"});
  EXPECT_EQ(page.find(".TH DESIGNFLOOD 1 2027-01-04 \"designflood 1.0.0\""), page.find(".TH"));
  for (const char* section : {".SH NAME\ndesignflood \\- ", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n",
                              ".SH OPTIONS\n", ".SH \"EXIT STATUS\"\n", ".SH FILES\n",
                              ".SH EXAMPLES\n", ".SH \"SEE ALSO\"\n"})
    EXPECT_NE(page.find(section), std::string::npos) << section;
  EXPECT_NE(page.find(".TP\n\\fB\\-\\-csv\\fR \\fIFILE\\fR\n"), std::string::npos);
  EXPECT_NE(page.find(".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"), std::string::npos);
  EXPECT_NE(page.find(".TP\n\\fB\\-\\-check\\fR=\\fIDECK\\fR, \\fB\\-\\-explain\\fR=\\fIDECK\\fR\n"),
            std::string::npos);
  EXPECT_NE(page.find(".I /usr/share/designflood/examples/sample.dat\n"), std::string::npos);
  EXPECT_NE(page.find(".I /usr/lib/designflood/designflood\\-draw.so\n"), std::string::npos);
  for (const ExitStatusDoc& status : exit_status_docs())
    EXPECT_NE(page.find(".TP\n.B " + std::string(status.status) + "\n"), std::string::npos);
  EXPECT_EQ(page.find("--"), std::string::npos);
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind('\'', 0), 0u) << line;
}

// The completion offers every option word, and after an option with a value
// what that value names.
TEST(BashCompletion, NamesEveryOptionAndEachValueKind) {
  const std::string completion = bash_completion();
  std::string words;
  for (const OptionDoc& option : option_docs())
    for (std::string_view word : option_words(option.spelling))
      words += (words.empty() ? "" : " ") + std::string(word);
  EXPECT_NE(completion.find("COMPREPLY=($(compgen -W '" + words + "' -- \"$cur\"))"),
            std::string::npos);
  EXPECT_NE(words.find("--csv --pdf --paper --charts --check --explain"), std::string::npos);
  EXPECT_NE(completion.find("--paper)\n            COMPREPLY=($(compgen -W 'fanfold a4 letter'"),
            std::string::npos);
  EXPECT_NE(completion.find("--charts)\n            _designflood_files -d\n"), std::string::npos);
  EXPECT_NE(completion.find("complete -F _designflood designflood\n"), std::string::npos);
}

}  // namespace
}  // namespace df
