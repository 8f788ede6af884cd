// A batch of report writes, kept as the calls were made: for each
// LAYOUT_WRITE its layout, its items (the characters of a run copied) and
// its group counts; for a finished record, its characters.  The run fills a
// batch; a formatter replays it later into records, on another thread,
// exactly as the calls would have written them.
//
// An item is kept as its kind (one byte) and its four bytes of value (an
// integer, a real, a text word or a character; the length of a run), so that
// the run stores a third of the bytes that the items themselves occupy.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "recio/item.h"
#include "recio/layout.h"
#include "recio/unit.h"

namespace df {

struct RealColumn;  // a column of a table of reals (recio/writer.h)

class WriteBatch {
 public:
  explicit WriteBatch(std::size_t capacity);

  // Copies the call, or returns false, adding nothing, when it does not fit
  // the rest of the batch.  A call larger than the whole batch is taken by
  // an empty one, which grows for it.
  bool add(const Layout& layout, Items items, std::span<const int> group_counts);
  bool add(std::string_view record);
  // Rows `first` on of a table of reals (each row one call with the
  // column values as its items), as many as fit, up to `rows`: returns how
  // many were taken, none when not one fits the rest of the batch.
  std::size_t add_rows(const Layout& layout, std::span<const RealColumn> columns,
                       std::size_t first, std::size_t rows, std::span<const int> group_counts);

  // The bytes of complete calls.  The count is kept up to date after each
  // call, so that a stop signal handled on the run's thread finds the batch
  // whole up to here.
  std::size_t used() const { return used_.load(std::memory_order_relaxed); }
  bool empty() const { return used() == 0; }
  void clear() { used_.store(0, std::memory_order_relaxed); }

  // Writes every call, in order, into the unit; `items` is room for the
  // items of a call as the writer takes them.
  void replay(Unit& unit, std::vector<Item>& items) const;

  struct Call;  // how one call lies in the batch

 private:
  char* room_for(std::size_t bytes);
  void commit(std::size_t bytes);

  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_;
  std::atomic<std::size_t> used_{0};
};

}  // namespace df
