// Fixed-capacity arrays indexed from 1, as the formulas and the report
// number their steps, zones and return periods.  An index outside the
// capacity is never used to touch memory: it ends the run with a report, so
// that a deck the limits did not catch cannot write outside an array.
#pragma once

#include <array>
#include <cstddef>

namespace df {

[[noreturn]] void raise_index(std::size_t index, std::size_t capacity);

template <class T, std::size_t N>
class Array {
 public:
  T& operator()(std::ptrdiff_t i) { return cells_[at(i)]; }
  const T& operator()(std::ptrdiff_t i) const { return cells_[at(i)]; }
  static constexpr std::size_t size() { return N; }
  T* data() { return cells_.data(); }
  const T* data() const { return cells_.data(); }
  void fill(const T& v) { cells_.fill(v); }

 private:
  static std::size_t at(std::ptrdiff_t i) {
    if (i < 1 || static_cast<std::size_t>(i) > N) raise_index(static_cast<std::size_t>(i), N);
    return static_cast<std::size_t>(i - 1);
  }
  std::array<T, N> cells_{};
};

// R rows by C columns; T(I, J) is row I, column J.
template <class T, std::size_t R, std::size_t C>
class Table {
 public:
  T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) { return cells_[at(i, j)]; }
  const T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) const { return cells_[at(i, j)]; }
  static constexpr std::size_t rows() { return R; }
  static constexpr std::size_t columns() { return C; }
  void fill(const T& v) { cells_.fill(v); }
  // The cells row after row: T(I, J) is data()[(I - 1) * C + J - 1].  For
  // loops that have checked their bounds against the table once, before
  // they begin.
  T* data() { return cells_.data(); }
  const T* data() const { return cells_.data(); }

 private:
  static std::size_t at(std::ptrdiff_t i, std::ptrdiff_t j) {
    if (i < 1 || static_cast<std::size_t>(i) > R) raise_index(static_cast<std::size_t>(i), R);
    if (j < 1 || static_cast<std::size_t>(j) > C) raise_index(static_cast<std::size_t>(j), C);
    return static_cast<std::size_t>(i - 1) * C + static_cast<std::size_t>(j - 1);
  }
  std::array<T, R * C> cells_{};
};

}  // namespace df
