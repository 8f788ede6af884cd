// Helpers shared by the fuzz targets: the fuzzer's bytes taken a piece at a
// time, and the kinds of items that a layout's data descriptors take.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "recio/layout.h"

namespace df::fuzz {

// The input bytes, taken from the front; past the end every value is zero.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint32_t word() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | byte();
    return v;
  }
  // A finite float: the program never stores an infinity or a NaN (a store
  // that would make one ends the run), so the writer never sees one.
  float finite_real() {
    const std::uint32_t bits = word();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) f = static_cast<float>(bits % 100000) / 7.0f;
    return f;
  }
  // The bytes not yet taken.
  std::string_view rest() const {
    return {reinterpret_cast<const char*>(data_) + pos_, size_ - pos_};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The kinds of the data descriptors met in one walk of layout ops [from, to),
// groups expanded: 'I' integer, 'F' real, 'A' text word, 'C' one character.
inline void collect_kinds(const Layout& layout, std::size_t from, std::size_t to,
                          std::string& kinds) {
  const auto ops = layout.ops();
  for (std::size_t k = from; k < to; ++k) {
    const Op& op = ops[k];
    if (op.code == Op::Code::GroupBegin) {
      std::string inner;
      collect_kinds(layout, k + 1, op.match, inner);
      for (std::size_t r = 0; r < op.count; ++r) kinds += inner;
      k = op.match;
    } else if (op.is_data()) {
      const char kind = op.code == Op::Code::Int    ? 'I'
                        : op.code == Op::Code::Real ? 'F'
                        : op.width == 1             ? 'C'
                                                    : 'A';
      kinds.append(op.count, kind);
    }
  }
}

// The kinds the k-th item of a call takes: one walk of the whole layout,
// then the walk from the re-use point again and again.
class LayoutKinds {
 public:
  explicit LayoutKinds(const Layout& layout) {
    collect_kinds(layout, 0, layout.ops().size(), first_);
    collect_kinds(layout, layout.reuse(), layout.ops().size(), again_);
  }
  bool empty() const { return first_.empty(); }
  // How many items one walk of the whole layout takes.
  std::size_t first_walk() const { return first_.size(); }
  char at(std::size_t k) const {
    if (k < first_.size()) return first_[k];
    if (again_.empty()) return first_.empty() ? 'I' : first_.back();
    return again_[(k - first_.size()) % again_.size()];
  }

 private:
  std::string first_;
  std::string again_;
};

}  // namespace df::fuzz
