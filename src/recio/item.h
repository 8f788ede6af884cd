// The items that a layout writes or reads: integers, reals, 4-character text
// words (a quarter of an 80-character title), single characters (one cell
// of a chart line) and runs of characters (a row of a chart's grid, handed
// on in one item instead of one item a cell).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>

#include "arith/array.h"
#include "arith/real.h"

namespace df {

struct Word {
  char c[4] = {' ', ' ', ' ', ' '};
};

// `length` characters from `first` on, written as if each were an item of
// its own: every A1 repetition takes the next character, and a run may go on
// over several descriptors or a re-use of the layout.
struct CharRun {
  const char* first;
  std::uint32_t length;
};

struct Item {
  enum class Kind : std::uint8_t { Int, Real, Text, Char, Chars };
  Kind kind;
  std::uint32_t length;  // of a run; 1 for every other kind
  union {
    std::int32_t i;
    float f;
    char w[4];
    const char* run;
  };

  Item(std::int32_t v) : kind(Kind::Int), length(1), i(v) {}
  Item(float v) : kind(Kind::Real), length(1), f(v) {}
  Item(real v) : kind(Kind::Real), length(1), f(v.v) {}
  Item(const Word& v) : kind(Kind::Text), length(1) { for (int k = 0; k < 4; ++k) w[k] = v.c[k]; }
  Item(char v) : kind(Kind::Char), length(1) { w[0] = v; }
  Item(CharRun v) : kind(Kind::Chars), length(v.length), run(v.first) {}
  Item(double) = delete;  // the report shows stored single-precision values
};

using Items = std::span<const Item>;

// Cells 1 to n of row i of a character table (a chart's grid), which lie
// side by side, as one run; the last cell is checked against the table as
// the first is.
template <std::size_t R, std::size_t C>
CharRun row_cells(const Table<char, R, C>& table, std::ptrdiff_t i, std::ptrdiff_t n) {
  const char* first = &table(i, 1);
  if (n <= 0) return {first, 0};
  static_cast<void>(table(i, n));
  return {first, static_cast<std::uint32_t>(n)};
}

// A short list of items built in a loop (a row of a table, the cells of a
// chart line), on the stack.  Pushing past the capacity is a program fault.
template <std::size_t N>
class ItemList {
 public:
  void push(const Item& item);
  Items items() const { return {reinterpret_cast<const Item*>(store_), size_}; }
  std::size_t size() const { return size_; }
  operator Items() const { return items(); }
  // The k-th item, already pushed, given another value of its kind.
  void set_real(std::size_t k, float value) { reinterpret_cast<Item*>(store_)[k].f = value; }

 private:
  alignas(Item) unsigned char store_[N * sizeof(Item)];
  std::size_t size_ = 0;
};

[[noreturn]] void raise_item_list_full(std::size_t capacity);

template <std::size_t N>
void ItemList<N>::push(const Item& item) {
  // The count is read once and written once: the item goes into raw bytes,
  // which may alias size_, so ++size_ after the store would reload it (the
  // chart lines push 107 items each).
  const std::size_t n = size_;
  if (n == N) raise_item_list_full(N);
  new (store_ + n * sizeof(Item)) Item(item);
  size_ = n + 1;
}

// What a card field is read into.
struct Target {
  enum class Kind : std::uint8_t { Int, Real, Text };
  Kind kind;
  void* p;

  Target() : kind(Kind::Int), p(nullptr) {}  // filled in before use
  Target(std::int32_t* v) : kind(Kind::Int), p(v) {}
  Target(float* v) : kind(Kind::Real), p(v) {}
  Target(real* v) : kind(Kind::Real), p(&v->v) {}
  Target(Word* v) : kind(Kind::Text), p(v) {}
};

using Targets = std::span<const Target>;

}  // namespace df
