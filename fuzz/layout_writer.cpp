// Fuzz target: the layout parser and the report writer.  Half of the inputs
// write random items (of the right kinds, now and then of a wrong one)
// through a layout the report really uses, with or without group counts;
// the other half parse a layout text made of the input's bytes and, when it
// parses, write items through it.  A layout that does not parse is a
// LayoutError; a write the layout cannot take is a report (a RunError);
// nothing may crash or build a record longer than the writer's buffer.
// A report layout given what the program gives it (the right kinds, no more
// items than it takes in one walk) must write without a report and within
// the 132 columns of the printer.  A third kind of input writes one value
// through one Iw or Fw.d field and checks the field against the value
// itself: the integer exactly, the real within the rounding of the last
// decimal place or of the seventh significant digit.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "errors/error.h"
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

constexpr std::size_t kPrinterColumns = 132;

class CheckedUnit : public df::Unit {
 public:
  void put_record(std::string_view record) override {
    if (record.size() > kRecordCapacity) std::abort();
    longest = std::max(longest, record.size());
    last.assign(record);
    all.append(record);
    all += '\n';
  }
  std::size_t longest = 0;
  std::string last;
  std::string all;
};

// The records of a call and the report it ended with, if any.
struct Written {
  std::string records;
  std::string report;
  bool operator==(const Written&) const = default;
};

template <class Write>
Written written_by(const Write& write) {
  CheckedUnit unit;
  Written w;
  try {
    write(unit);
  } catch (const df::RunError& error) {
    w.report = error.text;
  }
  w.records = unit.all;
  return w;
}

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

void write_items(const Layout& layout, df::fuzz::Bytes& in, bool of_the_report) {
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
  // What the program itself hands a layout of its report.
  const bool as_the_program_does = of_the_report && !groups && !wrong_kind && count <= kinds.first_walk();
  CheckedUnit unit;
  try {
    if (groups)
      df::LAYOUT_WRITE_GROUPS(unit, layout, items, std::span<const int>(group_counts, 3));
    else
      df::LAYOUT_WRITE(unit, layout, items);
  } catch (const df::RunError& error) {
    if (as_the_program_does) std::abort();
    if (error.status != 1 || error.text.rfind("\r\nrun-time error F", 0) != 0) std::abort();
  }
  if (as_the_program_does && unit.longest > kPrinterColumns) std::abort();
  if (groups) return;
  // The layout's kept shape and the walk give the same records and the same
  // report: a group count of -1 keeps the group's own, and the writer walks
  // every call that gives group counts.
  static const int kOwnCount[] = {-1};
  const Written shaped = written_by([&](df::Unit& u) { df::LAYOUT_WRITE(u, layout, items); });
  const Written walked = written_by(
      [&](df::Unit& u) { df::LAYOUT_WRITE_GROUPS(u, layout, items, std::span<const int>(kOwnCount)); });
  if (!(shaped == walked)) std::abort();
}

// Iw: the decimal digits, right-justified, or w asterisks.
void check_integer_field(df::fuzz::Bytes& in) {
  const int w = 1 + in.byte() % 14;
  const auto v = static_cast<std::int32_t>(in.word());
  CheckedUnit unit;
  df::LAYOUT_WRITE(unit, Layout("I" + std::to_string(w)), {df::Item(v)});
  char expected[32];
  std::snprintf(expected, sizeof expected, "%*d", w, static_cast<int>(v));
  const std::string want = std::string(expected).size() > static_cast<std::size_t>(w)
                               ? std::string(static_cast<std::size_t>(w), '*')
                               : std::string(expected);
  if (unit.last != want) std::abort();
}

// Fw.d: w characters; asterisks only when the value needs more than w
// characters; otherwise a number within the rounding of the field.
void check_real_field(df::fuzz::Bytes& in) {
  const int w = 1 + in.byte() % 40;
  const int d = in.byte() % std::min(w, 21);
  const float v = in.finite_real();
  CheckedUnit unit;
  df::LAYOUT_WRITE(unit, Layout("F" + std::to_string(w) + "." + std::to_string(d)), {df::Item(v)});
  const std::string& field = unit.last;
  // The record drops leading blanks only when the whole field is blank,
  // which never happens: a field holds at least a decimal point.
  if (field.size() != static_cast<std::size_t>(w)) std::abort();
  const double value = v;
  // Characters the value needs at the least: sign, integer digits, point, d decimals.
  const double integer_part = std::floor(std::fabs(value));
  const int integer_digits = integer_part >= 1.0 ? static_cast<int>(std::log10(integer_part)) + 1 : 0;
  if (field.find_first_not_of('*') == std::string::npos) {
    // A field that overflowed: the shortest text (rounding up may add a digit) did not fit.
    if (integer_digits + d + 1 + (value < 0 ? 1 : 0) + 1 <= w) std::abort();
    return;
  }
  char* end = nullptr;
  const double shown = std::strtod(field.c_str(), &end);
  if (end == field.c_str()) {
    // Only ".", "-." are not numbers for strtod: no digit at all.
    if (field.find_first_of("0123456789") != std::string::npos) std::abort();
  }
  const double tolerance = 0.5 * std::pow(10.0, -d) + std::fabs(value) * 1.0e-6;
  if (std::fabs(shown - value) > tolerance * (1.0 + 1.0e-9)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  df::fuzz::Bytes in(data, size);
  const std::uint8_t mode = in.byte() % 4;
  if (mode == 0) {
    const Layout& layout = report_layouts()[in.word() % report_layouts().size()];
    write_items(layout, in, true);
    return 0;
  }
  if (mode == 2) {
    check_integer_field(in);
    return 0;
  }
  if (mode == 3) {
    check_real_field(in);
    return 0;
  }
  std::string text;
  for (std::size_t k = in.byte() % kMaxLayoutText; k > 0; --k) text += static_cast<char>(in.byte());
  try {
    const Layout layout(text);
    write_items(layout, in, false);
  } catch (const df::LayoutError&) {
  }
  return 0;
}
