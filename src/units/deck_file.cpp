#include "units/deck_file.h"

#include <algorithm>
#include <cerrno>

#include "errors/error.h"

namespace df {

// A chunk of 0 is raised to 1, since an empty buffer would make fill report the end at once.
DeckFile::DeckFile(Connect connect, std::size_t chunk)
    : connect_(std::move(connect)),
      buffer_(new char[std::max<std::size_t>(chunk, 1)]),
      capacity_(std::max<std::size_t>(chunk, 1)) {}

std::optional<std::string_view> DeckFile::next_line() {
  if (!connected_) {
    input_ = connect_();
    connected_ = true;
  }
  line_text_.clear();
  bool any = false;
  for (;;) {
    if (begin_ == end_ && !fill()) {
      if (!any) return std::nullopt;
      break;  // a last line without its LF
    }
    any = true;
    const char* from = buffer_.get() + begin_;
    const char* to = buffer_.get() + end_;
    const char* lf = std::find(from, to, '\n');
    // One more for the CR of a CR LF line end.
    if (line_text_.size() + static_cast<std::size_t>(lf - from) > kLongestLine + 1)
      raise_not_a_deck();
    line_text_.append(from, lf);
    begin_ = static_cast<std::size_t>(lf - buffer_.get());
    if (lf != to) {
      ++begin_;
      if (!line_text_.empty() && line_text_.back() == '\r') line_text_.pop_back();
      break;
    }
  }
  if (line_text_.size() > kLongestLine) raise_not_a_deck();
  ++line_;
  return line_text_;
}

// Whole lines of nothing but blanks and tabs in the buffer are passed over; a line that goes on past
// the buffer's end is left for next_line, which reads it across the chunks.
long DeckFile::pass_blank_lines() {
  long passed = 0;
  for (;;) {
    if (begin_ == end_ && !fill()) break;
    const char* p = buffer_.get() + begin_;
    const char* const to = buffer_.get() + end_;
    const char* line = p;
    while (p != to) {
      while (p != to && (*p == ' ' || *p == '\t')) ++p;
      if (p != to && *p == '\r' && p + 1 != to && p[1] == '\n') ++p;
      if (p == to || *p != '\n') break;
      line = ++p;
      ++passed;
    }
    begin_ = static_cast<std::size_t>(line - buffer_.get());
    if (line != to) break;
  }
  line_ += passed;
  return passed;
}

bool DeckFile::fill() {
  begin_ = end_ = 0;
  // Once the end is seen the source is not read again, so a console is not asked for more input.
  if (at_end_) return false;
  std::size_t n = 0;
  if (input_.in_memory) {
    n = std::min(capacity_, input_.text.size());
    std::copy_n(input_.text.data(), n, buffer_.get());
    input_.text.remove_prefix(n);
  } else if (input_.stream) {
    n = read_stream(buffer_.get(), capacity_);
  } else if (input_.fd) {
    const ssize_t got = read_some(input_.fd.get(), buffer_.get(), capacity_);
    if (got < 0) {
      std::string d = "the deck could not be read: ";
      d += reason(errno);
      raise_io(fnum::kCannotOpen, Statement::Read, input_.name, d);
    }
    n = static_cast<std::size_t>(got);
  }
  if (n == 0) at_end_ = true;
  end_ = n;
  return n > 0;
}

// The console is read a line at a time, so that a deck typed in goes on
// as soon as each card's line is entered.
std::size_t DeckFile::read_stream(char* into, std::size_t size) {
  std::size_t n = 0;
  // A line longer than the buffer is returned in parts, which next_card joins.
  while (n < size) {
    const int c = std::getc(input_.stream);
    if (c == EOF) break;
    into[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  return n;
}

RunError DeckFile::end_of_deck() const {
  return io_error(fnum::kEndOfFile, Statement::Read, input_.name,
                  "end of file: a card was read after the last line of the deck (" +
                      std::to_string(line_) + (line_ == 1 ? " line)" : " lines)"));
}

void DeckFile::raise_not_a_deck() const {
  RunError error = io_error(fnum::kNotADeck, Statement::Read, input_.name,
                            "not a deck: line " + std::to_string(line_ + 1) + " is longer than " +
                                std::to_string(kLongestLine) +
                                " characters (a card reads at most 80 columns)");
  error.line = line_ + 1;
  throw error;
}

void DeckFile::close() {
  input_.fd.reset();
  input_.stream = nullptr;
  input_.in_memory = false;
  // Keeps fill from reading again, so a card asked for after close() is reported as end of file.
  at_end_ = true;
  begin_ = end_ = 0;
}

}  // namespace df
