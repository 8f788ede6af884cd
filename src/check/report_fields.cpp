/*
 * Formats items through a report layout into memory instead of onto the report. One function finds
 * overflow by formatting the same items twice, the second time with a zero in place of the value,
 * and looking at where the two texts part. The other trims the formatted text down to what is
 * visible.
 */
#include "check/report_fields.h"

#include <string_view>

#include "recio/unit.h"
#include "recio/writer.h"

namespace df {
namespace {

struct Capture : Unit {
  void put_record(std::string_view record) override {
    text += record;
    text += '\n';
  }
  std::string text;
};

std::string written(const Layout& layout, Items items) {
  Capture capture;
  LAYOUT_WRITE(capture, layout, items);
  return capture.text;
}

// Keeps the item's kind, so the zero goes through the same edit descriptor as the value it
// replaces.
Item zero_like(const Item& item) {
  if (item.kind == Item::Kind::Int) return Item(std::int32_t{0});
  return Item(0.0f);
}

}  // namespace

std::string asterisks(const Layout& layout, std::vector<Item> items, std::size_t k) {
  const std::string with = written(layout, items);
  items[k] = zero_like(items[k]);
  const std::string without = written(layout, items);
  // A zero prints in every field: where the two records part, the value's
  // field begins, and when it is asterisks the value did not fit.
  std::size_t at = 0;
  while (at < with.size() && at < without.size() && with[at] == without[at]) ++at;
  // Equal texts mean the value prints just as zero does, so it fits; a difference that is not an
  // asterisk is an ordinary digit, sign or blank.
  if (at >= with.size() || with[at] != '*') return "";
  std::size_t first = at;
  while (first > 0 && with[first - 1] == '*') --first;
  std::size_t last = at;
  while (last + 1 < with.size() && with[last + 1] == '*') ++last;
  return with.substr(first, last - first + 1);
}

std::string printed(const Layout& layout, const std::vector<Item>& items) {
  const std::string text = written(layout, items);
  const std::size_t first = text.find_first_not_of(" \n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

}  // namespace df
