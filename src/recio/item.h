// The items that a layout writes or reads: integers, reals, 4-character text
// words (a quarter of an 80-character title) and single characters (one cell
// of a chart line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>

#include "recio/real.h"

namespace df {

struct Word {
  char c[4] = {' ', ' ', ' ', ' '};
};

struct Item {
  enum class Kind : std::uint8_t { Int, Real, Text, Char };
  Kind kind;
  union {
    std::int32_t i;
    float f;
    char w[4];
  };

  Item(std::int32_t v) : kind(Kind::Int), i(v) {}
  Item(float v) : kind(Kind::Real), f(v) {}
  Item(real v) : kind(Kind::Real), f(v.v) {}
  Item(const Word& v) : kind(Kind::Text) { for (int k = 0; k < 4; ++k) w[k] = v.c[k]; }
  Item(char v) : kind(Kind::Char) { w[0] = v; }
  Item(double) = delete;  // the report shows stored single-precision values
};

using Items = std::span<const Item>;

// A short list of items built in a loop (a row of a table, the cells of a
// chart line), on the stack.  Pushing past the capacity is a program fault.
template <std::size_t N>
class ItemList {
 public:
  void push(const Item& item);
  Items items() const { return {reinterpret_cast<const Item*>(store_), size_}; }
  std::size_t size() const { return size_; }
  operator Items() const { return items(); }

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
