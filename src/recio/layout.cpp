#include "recio/layout.h"

#include <memory>
#include <string>

#include "recio/record_shape.h"

namespace df {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The reason, and the letter of an unknown descriptor (`descriptor`, when it
// is not 0).
[[noreturn]] void fail(std::string_view text, std::size_t pos, const char* why,
                       char descriptor = 0) {
  std::string reason(why);
  if (descriptor != 0) reason += std::string(" '") + descriptor + "'";
  throw LayoutError("layout \"" + std::string(text) + "\" at " + std::to_string(pos) + ": " +
                    reason);
}

class Parser {
 public:
  Parser(std::string_view text, std::vector<Op>& ops, std::string& literals)
      : s_(text), ops_(ops), literals_(literals) {}

  // Returns the index of the last GroupBegin at the outermost level, or 0.
  std::size_t parse();

 private:
  bool at_end() const { return pos_ >= s_.size(); }
  char peek() const { return s_[pos_]; }
  void skip_separators() {
    while (!at_end() && (peek() == ',' || peek() == ' ')) ++pos_;
  }
  int number();
  void literal();
  void group_begin(int n);
  void group_end();
  void descriptor(char d, bool has_number, int n);
  void emit(const Op& op) { ops_.push_back(op); }
  void keep_literal_char(char c) { literals_ += c; }
  std::uint16_t narrow(std::size_t v) {
    if (v > 65535) fail_here("layout too long");
    return static_cast<std::uint16_t>(v);
  }
  std::uint16_t narrow(int v) { return narrow(static_cast<std::size_t>(v)); }
  [[noreturn]] void fail_here(const char* why, char descriptor = 0) const {
    fail(s_, pos_, why, descriptor);
  }

  std::string_view s_;
  std::vector<Op>& ops_;
  std::string& literals_;
  std::size_t pos_ = 0;
  std::vector<std::size_t> open_;  // the openings of the groups open
  std::size_t last_top_group_ = 0;
};

std::size_t Parser::parse() {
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
      Op op;
      op.code = Op::Code::EndRecord;
      emit(op);
      continue;
    }
    if (c == ')') {
      ++pos_;
      group_end();
      continue;
    }
    const bool has_number = is_digit(c);
    const int n = has_number ? number() : 1;
    if (n < 1) fail_here("repeat count below 1");
    if (at_end()) fail_here("count without descriptor");
    const char d = upper(peek());
    ++pos_;
    if (d == '(') group_begin(n);
    else descriptor(d, has_number, n);
  }
  if (!open_.empty()) fail_here("unbalanced '('");
  return last_top_group_;
}

void Parser::group_begin(int n) {
  if (open_.empty()) last_top_group_ = ops_.size();
  open_.push_back(ops_.size());
  Op op;
  op.code = Op::Code::GroupBegin;
  op.count = narrow(n);
  emit(op);
}

void Parser::group_end() {
  if (open_.empty()) fail_here("unbalanced ')'");
  const std::size_t begin = open_.back();
  open_.pop_back();
  Op op;
  op.code = Op::Code::GroupEnd;
  op.match = narrow(begin);
  ops_[begin].match = narrow(ops_.size());
  emit(op);
}

void Parser::descriptor(char d, bool has_number, int n) {
  Op op;
  if (d == 'X') {
    if (!has_number) fail_here("X without a count");
    op.code = Op::Code::Skip;
    op.width = narrow(n);
  } else if (d == 'T') {
    if (has_number) fail_here("count before T");
    op.code = Op::Code::Tab;
    op.width = narrow(number());
    if (op.width < 1) fail_here("T0");
  } else if (d == 'I' || d == 'F' || d == 'A') {
    op.code = d == 'I' ? Op::Code::Int : d == 'F' ? Op::Code::Real : Op::Code::Text;
    op.count = narrow(n);
    op.width = narrow(number());
    if (op.width < 1) fail_here("field width below 1");
    if (d == 'F') {
      if (at_end() || peek() != '.') fail_here("F without .d");
      ++pos_;
      const int digits = number();
      if (digits > 60) fail_here("too many decimals");
      op.digits = static_cast<std::uint8_t>(digits);
    }
  } else {
    fail_here("unknown descriptor", d);
  }
  emit(op);
}

int Parser::number() {
  if (at_end() || !is_digit(peek())) fail_here("number expected");
  long v = 0;
  while (!at_end() && is_digit(peek())) {
    v = v * 10 + (peek() - '0');
    if (v > 32767) fail_here("number too large");
    ++pos_;
  }
  return static_cast<int>(v);
}

void Parser::literal() {
  ++pos_;  // opening apostrophe
  Op op;
  op.code = Op::Code::Literal;
  op.lit_off = static_cast<std::uint32_t>(literals_.size());
  while (true) {
    if (at_end()) fail_here("unterminated literal");
    const char c = peek();
    ++pos_;
    if (c == '\'') {
      if (!at_end() && peek() == '\'') {
        keep_literal_char('\'');
        ++pos_;
        continue;
      }
      break;
    }
    keep_literal_char(c);
  }
  op.lit_len = static_cast<std::uint32_t>(literals_.size() - op.lit_off);
  emit(op);
}

}  // namespace


namespace {

void fold_one_field_group(std::vector<Op>& write_ops, std::size_t begin);
void fold_one_literal_group(std::vector<Op>& write_ops, std::size_t begin);
void prepare_write_ops(const std::vector<Op>& ops, std::size_t reuse, std::vector<Op>& write_ops,
                       std::size_t& write_reuse);

}  // namespace

const Layout::Form& Layout::prepare() const {
  const std::lock_guard<std::mutex> hold(lock_);
  if (const Form* ready = form_.load(std::memory_order_relaxed)) return *ready;
  auto form = std::make_unique<Form>();
  parse_into(*form, text_);
  const Form* ready = form.release();
  form_.store(ready, std::memory_order_release);
  return *ready;
}

const RecordShape& Layout::make_shape(ShapeMaker make) const {
  prepared();  // outside the lock, which its first use takes
  const std::lock_guard<std::mutex> hold(lock_);
  if (const RecordShape* ready = shape_.load(std::memory_order_relaxed)) return *ready;
  const RecordShape* ready = make(*this).release();
  shape_.store(ready, std::memory_order_release);
  return *ready;
}

Layout::Layout(std::string_view text) {
  auto form = std::make_unique<Form>();
  form->own_text = text;
  text_ = form->own_text;
  parse_into(*form, text_);
  form_.store(form.release(), std::memory_order_release);
}

Layout::Layout(const Layout& other) : text_(other.text_), shows_(other.shows_) {
  const Form* form = other.form_.load(std::memory_order_acquire);
  if (form != nullptr && form->own_text.data() == other.text_.data()) {
    auto copy = std::make_unique<Form>(*form);
    text_ = copy->own_text;
    form_.store(copy.release(), std::memory_order_release);
  }
}

void Layout::parse_into(Form& form, std::string_view text) {
  form.reuse = Parser(text, form.ops, form.literals).parse();
  for (std::size_t k = form.reuse; k < form.ops.size(); ++k)
    if (form.ops[k].is_data()) form.reusable = true;
  prepare_write_ops(form.ops, form.reuse, form.write_ops, form.write_reuse);
}

Layout::~Layout() {
  delete form_.load(std::memory_order_relaxed);
  delete shape_.load(std::memory_order_relaxed);
}

namespace {

// Skipping n columns and then placing a field is the same as placing the
// field after n pending blanks, and no walk can arrive between the two: a
// walk only jumps to the first descriptor inside a group or to the re-use
// point, a group's opening.  When the items run out at the field, the walk
// stops there and the skip would have made only pending blanks, which are
// dropped.
void prepare_write_ops(const std::vector<Op>& ops, std::size_t reuse, std::vector<Op>& write_ops,
                       std::size_t& write_reuse) {
  std::vector<std::size_t> open;
  std::int16_t groups = 0;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    if (k == reuse) write_reuse = write_ops.size();
    Op op = ops[k];
    if (op.code == Op::Code::Real) op.reals = fixed_real_fields(op.width, op.digits);
    if (op.code == Op::Code::Skip && k + 1 < ops.size() && ops[k + 1].is_data() &&
        k + 1 != reuse) {
      Op field = ops[k + 1];
      field.lead = op.width;
      if (field.code == Op::Code::Real)
        field.reals = fixed_real_fields(field.width, field.digits);
      write_ops.push_back(field);
      ++k;
      continue;
    }
    if (op.code == Op::Code::GroupBegin) {
      if (open.empty()) op.group = groups++;
      open.push_back(write_ops.size());
    } else if (op.code == Op::Code::GroupEnd) {
      const std::size_t begin = open.back();
      open.pop_back();
      if (open.empty() && write_ops.size() == begin + 2 && write_ops[begin + 1].is_data() &&
          write_ops[begin + 1].count == 1) {
        fold_one_field_group(write_ops, begin);
        continue;
      }
      if (open.empty() && write_ops.size() == begin + 2 &&
          write_ops[begin + 1].code == Op::Code::Literal) {
        fold_one_literal_group(write_ops, begin);
        continue;
      }
      op.match = static_cast<std::uint16_t>(begin);
      write_ops[begin].match = static_cast<std::uint16_t>(write_ops.size());
    }
    write_ops.push_back(op);
  }
}

// n(lead, field) runs the field n times, each after its lead; when the items
// run out at a field, its lead was only pending blanks, dropped with the
// stop.  So the group is one data descriptor of n fields with the lead before
// each, in the group's place (a re-use that resumes at the group resumes at
// it), and with the group's ordinal, so that a call can change its count.
// Only groups at the outermost level are folded (the tables' rows); nested
// ones keep their place in the writer's limit on nesting.
void fold_one_field_group(std::vector<Op>& write_ops, std::size_t begin) {
  Op field = write_ops[begin + 1];
  field.count = write_ops[begin].count;
  field.group = write_ops[begin].group;
  field.each = true;
  write_ops.pop_back();
  write_ops.back() = field;
}

// n('text') places the text n times side by side (the rules of the tables,
// 127('-'), are one such group), so it is one literal with a repeat count,
// in the group's place and with its ordinal, as a folded field is.
void fold_one_literal_group(std::vector<Op>& write_ops, std::size_t begin) {
  Op literal = write_ops[begin + 1];
  literal.count = write_ops[begin].count;
  literal.group = write_ops[begin].group;
  write_ops.pop_back();
  write_ops.back() = literal;
}

}  // namespace
}  // namespace df
