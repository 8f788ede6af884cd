#include "recio/write_batch.h"

#include <cstring>
#include <new>
#include <string>

#include "recio/error.h"
#include "recio/writer.h"

namespace df {

// One call as it lies in the batch: this head, the items' values (four
// bytes each), the group counts, the items' kinds (a byte each), the
// characters of the runs, the whole padded to the alignment of a head.  A
// finished record is a head with no layout followed by its characters.
// Rows of a table of reals are a head with the group counts and then the
// values, row after row: every item is a real.
struct WriteBatch::Call {
  const Layout* layout;  // null for a finished record
  std::uint32_t size;    // bytes of the whole call
  std::uint16_t items;   // for a finished record, its length
  std::uint8_t groups;
  std::uint8_t rows;     // 0 for a single call
};

namespace {

using Call = WriteBatch::Call;
constexpr std::size_t kAlign = alignof(Call);
static_assert(kAlign <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "new[] aligns the calls");
constexpr std::size_t kMaxCount = 0xffff;
constexpr std::size_t kMaxGroups = 0xff;
constexpr std::size_t kMaxRows = 0xff;

constexpr std::size_t padded(std::size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

// The parts of a call that follow its head.
struct CallParts {
  explicit CallParts(const Call* call)
      : values(reinterpret_cast<const std::uint32_t*>(call + 1)),
        counts(reinterpret_cast<const int*>(values + call->items)),
        kinds(reinterpret_cast<const Item::Kind*>(counts + call->groups)),
        chars(reinterpret_cast<const char*>(kinds + call->items)) {}
  const std::uint32_t* values;
  const int* counts;
  const Item::Kind* kinds;
  const char* chars;
};

std::size_t fixed_size(std::size_t items, std::size_t groups) {
  return sizeof(Call) + items * (sizeof(std::uint32_t) + 1) + groups * sizeof(int);
}

std::size_t whole_size(Items items, std::span<const int> group_counts) {
  std::size_t chars = 0;
  for (const Item& item : items)
    if (item.kind == Item::Kind::Chars) chars += item.length;
  return padded(fixed_size(items.size(), group_counts.size()) + chars);
}

[[noreturn]] void raise_too_many(const Layout& layout, std::size_t items, std::size_t groups) {
  throw RunError{"\r\nrun-time error F6903: WRITE(internal)\r\n- " + std::to_string(items) +
                     " items and " + std::to_string(groups) +
                     " group counts in one write, more than the report keeps, in layout \"" +
                     layout.text() + "\"\r\n",
                 1};
}

}  // namespace

WriteBatch::WriteBatch(std::size_t capacity) : capacity_(capacity) {}

// The store is made when the batch is first filled, so that a short run
// makes only the batches it fills.  The batch is empty when a call needs
// more than it has: the larger store takes nothing over.
char* WriteBatch::room_for(std::size_t bytes) {
  const std::size_t at = used();
  if (at + bytes <= capacity_ && bytes_) return bytes_.get() + at;
  if (at != 0) return nullptr;
  if (bytes > capacity_) capacity_ = bytes;
  bytes_.reset(new char[capacity_]);
  return bytes_.get();
}

// The call's bytes are in place before the count says so, also for a signal
// handler that interrupts the run on this thread.
void WriteBatch::commit(std::size_t bytes) {
  std::atomic_signal_fence(std::memory_order_release);
  used_.store(used() + bytes, std::memory_order_relaxed);
}

bool WriteBatch::add(const Layout& layout, Items items, std::span<const int> group_counts) {
  const std::size_t n = items.size();
  const std::size_t g = group_counts.size();
  if (n > kMaxCount || g > kMaxGroups) raise_too_many(layout, n, g);
  // Most calls have no run; the characters of a run are counted as the
  // items are copied, and a call whose runs do not fit is given up and taken
  // again in the next batch.
  const std::size_t fixed = fixed_size(n, g);
  const std::size_t at = used();
  if (at == 0) room_for(whole_size(items, group_counts));  // never refused
  else if (at + fixed > capacity_) return false;
  const std::size_t room = capacity_ - at - fixed;

  auto* call = reinterpret_cast<Call*>(bytes_.get() + at);
  auto* values = reinterpret_cast<std::uint32_t*>(call + 1);
  auto* counts = reinterpret_cast<int*>(values + n);
  auto* kinds = reinterpret_cast<Item::Kind*>(counts + g);
  char* chars = reinterpret_cast<char*>(kinds + n);
  std::size_t used_chars = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const Item& item = items[k];
    kinds[k] = item.kind;
    if (item.kind != Item::Kind::Chars) {
      std::memcpy(values + k, &item.w, sizeof(std::uint32_t));  // the value's four bytes
      continue;
    }
    if (item.length > room - used_chars) return false;
    std::memcpy(chars + used_chars, item.run, item.length);
    values[k] = item.length;
    used_chars += item.length;
  }
  const std::size_t bytes = padded(fixed + used_chars);
  if (at + bytes > capacity_) return false;
  if (g != 0) std::memcpy(counts, group_counts.data(), g * sizeof(int));
  *call = Call{&layout, static_cast<std::uint32_t>(bytes), static_cast<std::uint16_t>(n),
               static_cast<std::uint8_t>(g), 0};
  commit(bytes);
  return true;
}

std::size_t WriteBatch::add_rows(const Layout& layout, std::span<const RealColumn> columns,
                                 std::size_t first, std::size_t rows,
                                 std::span<const int> group_counts) {
  const std::size_t n = columns.size();
  const std::size_t g = group_counts.size();
  if (n > kMaxCount || g > kMaxGroups) raise_too_many(layout, n, g);
  const std::size_t head = sizeof(Call) + g * sizeof(int);
  const std::size_t row_bytes = n * sizeof(float);
  const std::size_t at = used();
  if (at == 0) room_for(padded(head + row_bytes));  // one row at least
  // What is left, cut to the alignment of a head, so that the padding after
  // the rows that fit fits too.
  const std::size_t left = (capacity_ - at) & ~(kAlign - 1);
  if (left < head + row_bytes) return 0;
  std::size_t fit = row_bytes == 0 ? rows : (left - head) / row_bytes;
  if (fit > rows) fit = rows;
  if (fit > kMaxRows) fit = kMaxRows;
  if (fit == 0) return 0;

  auto* call = reinterpret_cast<Call*>(bytes_.get() + at);
  auto* counts = reinterpret_cast<int*>(call + 1);
  if (g != 0) std::memcpy(counts, group_counts.data(), g * sizeof(int));
  auto* values = reinterpret_cast<float*>(counts + g);
  for (std::size_t r = 0; r < fit; ++r)
    for (std::size_t c = 0; c < n; ++c) values[r * n + c] = columns[c].at(first + r).v;
  const std::size_t bytes = padded(head + fit * row_bytes);
  *call = Call{&layout, static_cast<std::uint32_t>(bytes), static_cast<std::uint16_t>(n),
               static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(fit)};
  commit(bytes);
  return fit;
}

bool WriteBatch::add(std::string_view record) {
  if (record.size() > kMaxCount)
    throw RunError{"\r\nrun-time error F6903: WRITE(internal)\r\n- a record of " +
                       std::to_string(record.size()) + " characters\r\n",
                   1};
  const std::size_t bytes = padded(sizeof(Call) + record.size());
  char* at = room_for(bytes);
  if (at == nullptr) return false;
  auto* call = reinterpret_cast<Call*>(at);
  *call = Call{nullptr, static_cast<std::uint32_t>(bytes),
               static_cast<std::uint16_t>(record.size()), 0, 0};
  std::memcpy(reinterpret_cast<char*>(call + 1), record.data(), record.size());
  commit(bytes);
  return true;
}

namespace {

void replay_rows(Unit& unit, const Call& call, std::vector<Item>& items) {
  const auto* counts = reinterpret_cast<const int*>(&call + 1);
  const auto* values = reinterpret_cast<const float*>(counts + call.groups);
  const std::span<const int> group_counts(counts, call.groups);
  for (std::size_t r = 0; r < call.rows; ++r) {
    items.clear();
    for (std::size_t c = 0; c < call.items; ++c) items.emplace_back(values[r * call.items + c]);
    write_now(unit, *call.layout, items, group_counts);
  }
}

}  // namespace

void WriteBatch::replay(Unit& unit, std::vector<Item>& items) const {
  const char* at = bytes_.get();
  const char* const end = at + used();
  while (at != end) {
    const auto* call = reinterpret_cast<const Call*>(at);
    at += call->size;
    if (call->layout == nullptr) {
      unit.put_record(std::string_view(reinterpret_cast<const char*>(call + 1), call->items));
      continue;
    }
    if (call->rows != 0) {
      replay_rows(unit, *call, items);
      continue;
    }
    const CallParts parts(call);
    items.clear();
    const char* chars = parts.chars;
    for (std::size_t k = 0; k < call->items; ++k) {
      if (parts.kinds[k] == Item::Kind::Chars) {
        items.emplace_back(CharRun{chars, parts.values[k]});
        chars += parts.values[k];
        continue;
      }
      Item& item = items.emplace_back(std::int32_t{0});
      item.kind = parts.kinds[k];
      std::memcpy(&item.w, parts.values + k, sizeof(std::uint32_t));
    }
    write_now(unit, *call->layout, items, std::span<const int>(parts.counts, call->groups));
  }
}

}  // namespace df
