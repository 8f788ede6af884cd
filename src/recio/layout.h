// The layout notation: a short string of descriptors that fixes the columns
// of a report line or a card, e.g. "10X,I5,9X,F8.2,/" or
// "1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)".
//
// A layout is parsed once into a flat list of operations; the writer and the
// card reader walk that list.  Every layout of the program is a constant
// parsed when the program starts.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "recio/number_format.h"

namespace df {

struct Op {
  enum class Code : std::uint8_t {
    Literal,     // 'text': lit_off, lit_len into the layout's literal pool (writer: count times)
    Skip,        // nX: n = width
    Tab,         // Tn: n = width
    EndRecord,   // /
    GroupBegin,  // n( : count = n, match = index of the closing GroupEnd
    GroupEnd,    // )  : match = index of the opening GroupBegin
    Int,         // rIw: count = r, width = w
    Real,        // rFw.d: count = r, width = w, digits = d
    Text,        // rAw: count = r, width = w
  };
  Code code = Code::Literal;
  std::uint8_t digits = 0;
  std::uint16_t width = 0;
  std::uint16_t count = 1;
  std::uint16_t match = 0;
  std::uint32_t lit_off = 0;
  std::uint32_t lit_len = 0;
  // Only in the writer's form of a layout (Layout::write_ops):
  std::uint16_t lead = 0;   // data: columns skipped (nX) right before the first field
  bool each = false;        // data: the lead comes before every field
  std::int16_t group = -1;  // group at the outermost level: its ordinal from 0
  RealFieldsWriter reals = nullptr;  // Fw.d of a common shape: its stretch writer

  bool is_data() const { return code == Code::Int || code == Code::Real || code == Code::Text; }
};

class LayoutError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class Layout {
 public:
  // Parses the notation; a malformed layout throws LayoutError (the layouts
  // of the program are constants, so this is a fault of the program).
  explicit Layout(std::string_view text);

  std::span<const Op> ops() const { return ops_; }
  // Where the walk resumes when items remain at the end of the layout: the
  // opening of the last group at the outermost level, or 0 when there is none.
  std::size_t reuse() const { return reuse_; }
  std::string_view literal(const Op& op) const {
    return std::string_view(literals_).substr(op.lit_off, op.lit_len);
  }
  // Whether any data descriptor stands at or after the re-use point.
  bool reusable() const { return reusable_; }

  // The writer's form of the same layout, prepared once: an nX right before
  // a data descriptor is folded into it as `lead`, so that "1X,F7.2" is one
  // step of the walk; a group of one such field at the outermost level,
  // "12(1X,F7.2)", is folded into one data descriptor of 12 fields with the
  // lead before each; a group of one literal there, "127('-')", into one
  // literal with that repeat count (`count`); and
  // every group at the outermost level (folded or not) carries its ordinal.
  // Group matches and write_reuse() index this list.
  std::span<const Op> write_ops() const { return write_ops_; }
  std::size_t write_reuse() const { return write_reuse_; }
  const std::string& text() const { return text_; }

 private:
  void prepare_write_ops();
  void fold_one_field_group(std::size_t begin);
  void fold_one_literal_group(std::size_t begin);

  std::vector<Op> ops_;
  std::vector<Op> write_ops_;
  std::size_t write_reuse_ = 0;
  std::string literals_;
  std::size_t reuse_ = 0;
  bool reusable_ = false;
  std::string text_;
};

}  // namespace df
