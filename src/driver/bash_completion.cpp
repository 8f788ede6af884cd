// The bash completion of designflood: the options of the documented table,
// and after an option that takes a value, what that value names.
#include <string>
#include <vector>

#include "driver/manual_page.h"
#include "driver/option_docs.h"
#include "export/printer_paper.h"

namespace df {
namespace {

// The compgen call that lists the values of an option.
std::string values_of(OptionValue value) {
  switch (value) {
    case OptionValue::file: return "_designflood_files -f";
    case OptionValue::folder: return "_designflood_files -d";
    // The two calls add up, since _designflood_files appends to COMPREPLY: first the files, where
    // -X '!*.json' drops the names that do not match *.json, then the folders, so that a deck
    // deeper down can be reached.
    case OptionValue::json_file: return "_designflood_files -f -X '!*.json'; _designflood_files -d";
    case OptionValue::paper: {
      std::string names;
      // A blank between names, as compgen -W splits its list at blanks.
      for (const Paper& paper : kPapers) names += (names.empty() ? "" : " ") + std::string(paper.name);
      return "COMPREPLY=($(compgen -W '" + names + "' -- \"$cur\"))";
    }
    case OptionValue::none: break;
  }
  return "";
}

}  // namespace

std::string bash_completion() {
  std::string words;
  std::string cases;
  for (const OptionDoc& option : option_docs()) {
    const std::vector<std::string_view> spelled = option_words(option.spelling);
    for (std::string_view word : spelled) words += (words.empty() ? "" : " ") + std::string(word);
    // The words are in the option list by now; only the case is skipped. A row spelled with =
    // gives no words, and an empty pattern before the ) would be a syntax error in bash.
    if (option.value == OptionValue::none || spelled.empty()) continue;
    std::string names;
    // The spellings of one option share a case, joined by bash's | for alternatives; "--csv FILE"
    // gives the pattern --csv.
    for (std::string_view word : spelled) names += (names.empty() ? "" : "|") + std::string(word);
    cases += "        " + names + ")\n            " + values_of(option.value) + "\n            return ;;\n";
  }
  // _designflood_files sees the cur of its caller, as bash locals are visible to the functions
  // called. The cases stand before the test for a dash, so the word after --csv is completed as a
  // file whatever it begins with.
  return "# bash completion for designflood(1), made by the build from its options.\n"
         "\n"
         "_designflood_files()\n"
         "{\n"
         "    local name\n"
         "    compopt -o filenames 2>/dev/null\n"
         "    while IFS= read -r name; do COMPREPLY+=(\"$name\"); done < <(compgen \"$@\" -- \"$cur\")\n"
         "}\n"
         "\n"
         "_designflood()\n"
         "{\n"
         "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "    COMPREPLY=()\n"
         "    # --csv=FILE: the line is split at the '=' (COMP_WORDBREAKS).\n"
         "    if [[ $cur == = ]]; then\n"
         "        cur=\n"
         "    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then\n"
         "        prev=${COMP_WORDS[COMP_CWORD-2]}\n"
         "    fi\n"
         "    case $prev in\n" +
         cases +
         "    esac\n"
         "    if [[ $cur == -* ]]; then\n"
         "        COMPREPLY=($(compgen -W '" + words + "' -- \"$cur\"))\n"
         "        return\n"
         "    fi\n"
         "    _designflood_files -f\n"
         "}\n"
         "complete -F _designflood designflood\n";
}

}  // namespace df
