// The texts made from the documented options (driver/option_docs.h) at
// build time: the manual page designflood(1) in the roff that man reads,
// the bash completion, and the README's option table in Markdown.
#pragma once

#include <string>
#include <string_view>

namespace df {

// Where an installation keeps what the manual page names.
struct InstalledPlaces {
  std::string_view data;     // the examples, templates and schema
  std::string_view doc;      // the deck reference, the CSV format, the hydrology notes
  std::string_view drawing;  // the folder of designflood-draw.so
  std::string_view date;     // the manual's date, YYYY-MM-DD
};

std::string manual_page(const InstalledPlaces& places);
std::string bash_completion();
std::string option_table_markdown();

}  // namespace df
