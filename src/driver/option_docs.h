// The command line as it is documented: every option with its help, and the
// exit statuses.  One table feeds --help, the manual page designflood(1),
// the bash completion and the README's option table (the last compared with
// it by a test), so that none of them can say what the others do not.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace df {

// What the completion offers after an option that takes a value.
enum class OptionValue { none, file, folder, json_file, paper };

struct OptionDoc {
  std::string_view spelling;  // as --help shows it: "--csv FILE", "-h, --help"
  OptionValue value;          // what follows the option on the command line
  std::string_view help;      // --help's lines beside the spelling, '\n' between them
  std::string_view more;      // the manual page's further sentences, "" for none
};

struct ExitStatusDoc {
  std::string_view status;   // "0", "129, 131, 132"
  std::string_view meaning;  // --help's lines, '\n' between them
};

std::span<const OptionDoc> option_docs();
// The statuses of a run, and those of --check and --explain.
std::span<const ExitStatusDoc> exit_status_docs();
std::span<const ExitStatusDoc> check_status_docs();

// The first line of --help and the manual's synopsis.
inline constexpr std::string_view kSynopsis = "designflood [OPTION]... [DECK [REPORT]]";

// What the program does: the manual's name line, and the lines of --help
// under its first (the manual's first paragraph).
inline constexpr std::string_view kPurpose = "design floods of small river basins from a card deck";
inline constexpr std::string_view kHelpIntro =
    "Design floods of small river basins: reads the card deck DECK and writes\n"
    "the line-printer report REPORT (asked for on the screen when not given).\n";

// The words of a spelling that a user types: "-h, --help" has -h and --help,
// "--csv FILE" has --csv; a spelling with '=' ("--check=DECK") has none.
std::vector<std::string_view> option_words(std::string_view spelling);

// Whether a word (the part of an argument before any '=') is a documented
// option: the command line takes no other.
bool is_documented_option(std::string_view word);

// The --help text, ending with a line end.
std::string help_text();

}  // namespace df
