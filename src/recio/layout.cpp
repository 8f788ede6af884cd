#include "recio/layout.h"

#include <cctype>

namespace df {
namespace {

class Parser {
 public:
  Parser(std::string_view text, std::vector<Op>& ops, std::string& literals)
      : s_(text), ops_(ops), literals_(literals) {}

  // Returns the index of the last top-level GroupBegin, or 0.
  std::size_t parse() {
    std::size_t last_top_group = 0;
    bool any_top_group = false;
    std::vector<std::size_t> open;
    while (true) {
      skip_separators();
      if (at_end()) break;
      const char c = peek();
      if (c == '\'') {
        literal();
        continue;
      }
      if (c == '/') {
        ++pos_;
        push(Op::Code::EndRecord);
        continue;
      }
      if (c == ')') {
        ++pos_;
        if (open.empty()) fail("unbalanced ')'");
        const std::size_t begin = open.back();
        open.pop_back();
        Op op;
        op.code = Op::Code::GroupEnd;
        op.match = narrow(begin);
        ops_[begin].match = narrow(ops_.size());
        ops_.push_back(op);
        continue;
      }
      const bool has_number = std::isdigit(static_cast<unsigned char>(c)) != 0;
      const int n = has_number ? number() : 1;
      if (n < 1) fail("repeat count below 1");
      if (at_end()) fail("count without descriptor");
      const char d = upper(peek());
      ++pos_;
      if (d == '(') {
        if (open.empty()) {
          last_top_group = ops_.size();
          any_top_group = true;
        }
        open.push_back(ops_.size());
        Op op;
        op.code = Op::Code::GroupBegin;
        op.count = narrow(n);
        ops_.push_back(op);
      } else if (d == 'X') {
        if (!has_number) fail("X without a count");
        Op op;
        op.code = Op::Code::Skip;
        op.width = narrow(n);
        ops_.push_back(op);
      } else if (d == 'T') {
        if (has_number) fail("count before T");
        Op op;
        op.code = Op::Code::Tab;
        op.width = narrow(number());
        if (op.width < 1) fail("T0");
        ops_.push_back(op);
      } else if (d == 'I' || d == 'F' || d == 'A') {
        Op op;
        op.code = d == 'I' ? Op::Code::Int : d == 'F' ? Op::Code::Real : Op::Code::Text;
        op.count = narrow(n);
        op.width = narrow(number());
        if (op.width < 1) fail("field width below 1");
        if (d == 'F') {
          if (at_end() || peek() != '.') fail("F without .d");
          ++pos_;
          const int digits = number();
          if (digits > 60) fail("too many decimals");
          op.digits = static_cast<std::uint8_t>(digits);
        }
        ops_.push_back(op);
      } else {
        fail(std::string("unknown descriptor '") + d + "'");
      }
    }
    if (!open.empty()) fail("unbalanced '('");
    return any_top_group ? last_top_group : 0;
  }

 private:
  bool at_end() const { return pos_ >= s_.size(); }
  char peek() const { return s_[pos_]; }
  static char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

  void skip_separators() {
    while (!at_end() && (peek() == ',' || peek() == ' ')) ++pos_;
  }

  int number() {
    if (at_end() || !std::isdigit(static_cast<unsigned char>(peek()))) fail("number expected");
    long v = 0;
    while (!at_end() && std::isdigit(static_cast<unsigned char>(peek()))) {
      v = v * 10 + (peek() - '0');
      if (v > 32767) fail("number too large");
      ++pos_;
    }
    return static_cast<int>(v);
  }

  void literal() {
    ++pos_;  // opening apostrophe
    Op op;
    op.code = Op::Code::Literal;
    op.lit_off = static_cast<std::uint32_t>(literals_.size());
    while (true) {
      if (at_end()) fail("unterminated literal");
      const char c = peek();
      ++pos_;
      if (c == '\'') {
        if (!at_end() && peek() == '\'') {
          literals_ += '\'';
          ++pos_;
          continue;
        }
        break;
      }
      literals_ += c;
    }
    op.lit_len = static_cast<std::uint32_t>(literals_.size() - op.lit_off);
    ops_.push_back(op);
  }

  void push(Op::Code code) {
    Op op;
    op.code = code;
    ops_.push_back(op);
  }

  std::uint16_t narrow(std::size_t v) {
    if (v > 65535) fail("layout too long");
    return static_cast<std::uint16_t>(v);
  }
  std::uint16_t narrow(int v) { return narrow(static_cast<std::size_t>(v)); }

  [[noreturn]] void fail(const std::string& why) {
    throw LayoutError("layout \"" + std::string(s_) + "\" at " + std::to_string(pos_) + ": " + why);
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::vector<Op>& ops_;
  std::string& literals_;
};

}  // namespace

Layout::Layout(std::string_view text) : text_(text) {
  reuse_ = Parser(text, ops_, literals_).parse();
  for (std::size_t k = reuse_; k < ops_.size(); ++k)
    if (ops_[k].is_data()) reusable_ = true;
  prepare_write_ops();
}

// Skipping n columns and then placing a field is the same as placing the
// field after n pending blanks, and no walk can arrive between the two: a
// walk only jumps to the first descriptor inside a group or to the re-use
// point, a group's opening.  When the items run out at the field, the walk
// stops there and the skip would have made only pending blanks, which are
// dropped.
void Layout::prepare_write_ops() {
  std::vector<std::size_t> open;
  std::int16_t groups = 0;
  for (std::size_t k = 0; k < ops_.size(); ++k) {
    if (k == reuse_) write_reuse_ = write_ops_.size();
    Op op = ops_[k];
    if (op.code == Op::Code::Real) op.reals = fixed_real_fields(op.width, op.digits);
    if (op.code == Op::Code::Skip && k + 1 < ops_.size() && ops_[k + 1].is_data() &&
        k + 1 != reuse_) {
      Op field = ops_[k + 1];
      field.lead = op.width;
      if (field.code == Op::Code::Real)
        field.reals = fixed_real_fields(field.width, field.digits);
      write_ops_.push_back(field);
      ++k;
      continue;
    }
    if (op.code == Op::Code::GroupBegin) {
      if (open.empty()) op.group = groups++;
      open.push_back(write_ops_.size());
    } else if (op.code == Op::Code::GroupEnd) {
      const std::size_t begin = open.back();
      open.pop_back();
      if (open.empty() && write_ops_.size() == begin + 2 && write_ops_[begin + 1].is_data() &&
          write_ops_[begin + 1].count == 1) {
        fold_one_field_group(begin);
        continue;
      }
      if (open.empty() && write_ops_.size() == begin + 2 &&
          write_ops_[begin + 1].code == Op::Code::Literal) {
        fold_one_literal_group(begin);
        continue;
      }
      op.match = static_cast<std::uint16_t>(begin);
      write_ops_[begin].match = static_cast<std::uint16_t>(write_ops_.size());
    }
    write_ops_.push_back(op);
  }
}

// n(lead, field) runs the field n times, each after its lead; when the items
// run out at a field, its lead was only pending blanks, dropped with the
// stop.  So the group is one data descriptor of n fields with the lead before
// each, in the group's place (a re-use that resumes at the group resumes at
// it), and with the group's ordinal, so that a call can change its count.
// Only groups at the outermost level are folded (the tables' rows); nested
// ones keep their place in the writer's limit on nesting.
void Layout::fold_one_field_group(std::size_t begin) {
  Op field = write_ops_[begin + 1];
  field.count = write_ops_[begin].count;
  field.group = write_ops_[begin].group;
  field.each = true;
  write_ops_.pop_back();
  write_ops_.back() = field;
}

// n('text') places the text n times side by side (the rules of the tables,
// 127('-'), are one such group), so it is one literal with a repeat count,
// in the group's place and with its ordinal, as a folded field is.
void Layout::fold_one_literal_group(std::size_t begin) {
  Op literal = write_ops_[begin + 1];
  literal.count = write_ops_[begin].count;
  literal.group = write_ops_[begin].group;
  write_ops_.pop_back();
  write_ops_.back() = literal;
}

}  // namespace df
