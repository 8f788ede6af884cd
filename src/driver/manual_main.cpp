// Writes what the build makes from the documented options on standard
// output: `designflood_manual man PREFIX` (the manual page of an
// installation in PREFIX), `completion` or `readme`.
#include <cstdio>
#include <string>
#include <string_view>

#include "driver/manual_page.h"

int main(int argc, char** argv) {
  const std::string_view what = argc >= 2 ? argv[1] : "";
  std::string text;
  if (what == "man" && argc == 3) {
    const std::string prefix = argv[2];
    const std::string data = prefix + "/" DF_DATA_RELATIVE, doc = prefix + "/" DF_DOC_RELATIVE,
                      drawing = prefix + "/" DF_DRAWING_DIR;
    text = df::manual_page({data, doc, drawing, DF_MANUAL_DATE});
  } else if (what == "completion" && argc == 2)
    text = df::bash_completion();
  else if (what == "readme" && argc == 2)
    text = df::option_table_markdown();
  else {
    std::fputs("usage: designflood_manual man PREFIX | completion | readme\n", stderr);
    return 2;
  }
  return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
