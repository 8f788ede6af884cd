// Fuzz target: the layout parser and the report writer.  Half of the inputs
// write random items (of the right kinds, now and then of a wrong one)
// through a layout the report really uses, with or without group counts;
// the other half parse a layout text made of the input's bytes and, when it
// parses, write items through it.  A layout that does not parse is a
// LayoutError; a write the layout cannot take is a report (a RunError);
// nothing may crash or build a record longer than the writer's buffer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "recio/error.h"
#include "recio/item.h"
#include "recio/writer.h"

namespace {

using df::Layout;

const std::vector<Layout>& report_layouts() {
  static const std::vector<Layout> layouts = [] {
    std::vector<Layout> v;
    for (const char* text : {
#include "report_layouts.inc"
         })
      v.emplace_back(text);
    return v;
  }();
  return layouts;
}

constexpr std::size_t kRecordCapacity = 1024;
constexpr std::size_t kMaxItems = 400;
constexpr std::size_t kMaxLayoutText = 96;

class CheckedUnit : public df::Unit {
 public:
  void put_record(std::string_view record) override {
    if (record.size() > kRecordCapacity) std::abort();
  }
};

df::Item item_of_kind(char kind, df::fuzz::Bytes& in) {
  switch (kind) {
    case 'I': return df::Item(static_cast<std::int32_t>(in.word()));
    case 'F': return df::Item(in.finite_real());
    case 'A': {
      df::Word w;
      for (char& c : w.c) c = static_cast<char>(in.byte());
      return df::Item(w);
    }
    default: return df::Item(static_cast<char>(in.byte()));
  }
}

void write_items(const Layout& layout, df::fuzz::Bytes& in) {
  const df::fuzz::LayoutKinds kinds(layout);
  const std::size_t count = in.byte() % 2 ? in.byte() % kMaxItems : in.byte() % 24;
  const bool wrong_kind = in.byte() == 0xFF;
  const bool groups = in.byte() % 4 == 0;
  int group_counts[3];
  for (int& g : group_counts) g = static_cast<int>(in.byte() % 24) - 1;

  std::vector<df::Item> items;
  items.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    char kind = kinds.at(k);
    if (wrong_kind && k == count / 2) kind = kind == 'I' ? 'F' : 'I';
    items.push_back(item_of_kind(kind, in));
  }
  CheckedUnit unit;
  try {
    if (groups)
      df::LAYOUT_WRITE_GROUPS(unit, layout, items, std::span<const int>(group_counts, 3));
    else
      df::LAYOUT_WRITE(unit, layout, items);
  } catch (const df::RunError& error) {
    if (error.status != 1 || error.text.rfind("\r\nrun-time error F", 0) != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  df::fuzz::Bytes in(data, size);
  if (in.byte() % 2 == 0) {
    const Layout& layout = report_layouts()[in.word() % report_layouts().size()];
    write_items(layout, in);
    return 0;
  }
  std::string text;
  for (std::size_t k = in.byte() % kMaxLayoutText; k > 0; --k) text += static_cast<char>(in.byte());
  try {
    const Layout layout(text);
    write_items(layout, in);
  } catch (const df::LayoutError&) {
  }
  return 0;
}
