// The layout notation: a short string of descriptors that fixes the columns
// of a report line or a card, e.g. "10X,I5,9X,F8.2,/" or
// "1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)".
//
// A layout is parsed once into a flat list of operations; the writer and the
// card reader walk that list.  Every layout of the program is a constant
// whose notation is checked when the program is compiled and whose list is
// made the first time a record is written or read with it, so a run starts
// without parsing the dozens of layouts that most decks never reach.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "recio/number_format.h"

namespace df {

class RecordShape;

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
  // Marks a layout whose text lives as long as the layout (a literal) and
  // that is parsed only at its first use, like a constant of the program:
  // the cards of the deck (DeckCard), made when the program starts.
  struct OnFirstUse {};
  static constexpr OnFirstUse on_first_use{};

  // A layout written in the program, `const Layout kRow("1X,F5.1")`, is a
  // constant that holds its text and is prepared at its first use: nothing
  // of it is done when the program starts, and a malformed one throws
  // LayoutError at its first use.  The text is the program's, a literal or
  // an array that lives as long as the layout.
  template <std::size_t N>
  constexpr Layout(const char (&text)[N]) noexcept : text_(text, N - 1) {}
  // The same, with the name of what its records show in the report ("the
  // flood summary table"), for a check that tells where a value did not fit
  // its field.  The name is the program's, a literal.
  template <std::size_t N>
  constexpr Layout(const char (&text)[N], std::string_view shows) noexcept
      : text_(text, N - 1), shows_(shows) {}
  // A layout made while running, from a text that may not outlive it, is
  // parsed at once; a malformed one throws LayoutError.
  explicit Layout(std::string_view text);
  constexpr Layout(OnFirstUse, std::string_view text) noexcept : text_(text) {}

  // A copy holds the same text: a program's constant is prepared again at
  // the copy's first use, a text of its own is copied and parsed at once.
  Layout(const Layout& other);
  Layout& operator=(const Layout&) = delete;
  ~Layout();

  std::span<const Op> ops() const { return prepared().ops; }
  // Where the walk resumes when items remain at the end of the layout: the
  // opening of the last group at the outermost level, or 0 when there is none.
  std::size_t reuse() const { return prepared().reuse; }
  std::string_view literal(const Op& op) const {
    return std::string_view(prepared().literals).substr(op.lit_off, op.lit_len);
  }
  // Whether any data descriptor stands at or after the re-use point.
  bool reusable() const { return prepared().reusable; }

  // The writer's form of the same layout, prepared once: an nX right before
  // a data descriptor is folded into it as `lead`, so that "1X,F7.2" is one
  // step of the walk; a group of one such field at the outermost level,
  // "12(1X,F7.2)", is folded into one data descriptor of 12 fields with the
  // lead before each; a group of one literal there, "127('-')", into one
  // literal with that repeat count (`count`); and
  // every group at the outermost level (folded or not) carries its ordinal.
  // Group matches and write_reuse() index this list.
  std::span<const Op> write_ops() const { return prepared().write_ops; }
  std::size_t write_reuse() const { return prepared().write_reuse; }
  std::string_view text() const { return text_; }
  // What the records show; empty when the layout was not given a name.
  std::string_view shows() const { return shows_; }
  // Whether the list has been made (by a use, or at once for a layout made
  // while running).
  bool is_prepared() const { return form_.load(std::memory_order_acquire) != nullptr; }

  // The shape of the records that one whole pass of the layout writes,
  // made by `make` (the writer's) at the first write and kept with the
  // layout as its list is, under the same lock.
  using ShapeMaker = std::unique_ptr<const RecordShape> (*)(const Layout&);
  const RecordShape& write_shape(ShapeMaker make) const {
    const RecordShape* shape = shape_.load(std::memory_order_acquire);
    return shape != nullptr ? *shape : make_shape(make);
  }

 private:
  struct Form {
    std::vector<Op> ops;
    std::vector<Op> write_ops;
    std::size_t write_reuse = 0;
    std::string literals;
    std::size_t reuse = 0;
    bool reusable = false;
    std::string own_text;  // of a layout made while running
  };

  // Several runs may share a process, each on a thread of its own, and meet
  // at a layout's first use: the first to come prepares it, under the lock,
  // and the others wait; afterwards a use costs one load.  The form is held
  // by a pointer, which a constant can begin with (as null).
  const Form& prepared() const {
    const Form* form = form_.load(std::memory_order_acquire);
    return form != nullptr ? *form : prepare();
  }
  const Form& prepare() const;
  const RecordShape& make_shape(ShapeMaker make) const;
  static void parse_into(Form& form, std::string_view text);

  std::string_view text_;
  std::string_view shows_;
  mutable std::mutex lock_;
  mutable std::atomic<const Form*> form_{nullptr};
  mutable std::atomic<const RecordShape*> shape_{nullptr};
};

}  // namespace df
