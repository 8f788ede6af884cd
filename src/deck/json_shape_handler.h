// The parse of a JSON deck: the parser's events checked against the deck's
// shape as they come.  An unknown key, a list where a value belongs, a list
// longer than its capacity end the parse at once, so a document of any
// depth or length is refused without being held; each job is handed on as
// its object ends.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deck/json_raw.h"

namespace df {

// The objects of a deck, by where they stand.
enum class JsonLevel { Top, Jobs, Job, Periods, Period, Storm, Ratios, Basins, Basin, Zones, Zone,
                   Reaches, Reach };

// An object or a list being read: where it stands, its path, where its
// values go and the keys it has had.
struct JsonFrame {
  JsonLevel level;
  std::string path;
  void* target = nullptr;  // RawDeck, RawJob, RawObject, RawStorm, RawBasin, or the list's owner
  std::string key;         // the key whose value comes next
  Span key_at;
  std::vector<std::string_view> seen;  // the keys given so far, as the level names them
  std::size_t count = 0;   // entries of a list so far
};

class ShapeHandler : public nlohmann::json_sax<nlohmann::json> {
 public:
  // `job_read` takes each job as its object ends (the job's path given).
  using JobRead = std::function<void(const RawJob&, const std::string&)>;
  ShapeHandler(std::string_view text, const std::size_t& consumed, RawDeck& deck, JobRead job_read)
      : text_(text), consumed_(consumed), deck_(deck), job_read_(std::move(job_read)) {}

  bool null() override { return scalar(JsonType::Null, "null", literal_span(4)); }
  bool boolean(bool b) override {
    return scalar(JsonType::Bool, b ? "true" : "false", literal_span(b ? 4 : 5));
  }
  bool number_integer(number_integer_t) override { return number(JsonType::Integer); }
  bool number_unsigned(number_unsigned_t) override { return number(JsonType::Integer); }
  bool number_float(number_float_t, const string_t& s) override {
    // An integer beyond 64 bits comes as a float: it is still an integer.
    const bool integral = s.find_first_of(".eE") == std::string::npos;
    return number(integral ? JsonType::Integer : JsonType::Real);
  }
  bool string(string_t& s) override { return scalar(JsonType::String, s, string_span()); }
  bool binary(binary_t&) override { return fail_here("binary data is not JSON text"); }

  bool start_object(std::size_t) override;
  bool end_object() override { return pop(); }
  bool start_array(std::size_t) override;
  bool end_array() override { return pop(); }
  bool key(string_t& k) override;

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    std::string m = ex.what();
    const std::size_t colon = m.find(": ", m.find("column"));
    if (colon != std::string::npos) m = m.substr(colon + 2);
    const std::size_t at = position == 0 ? 0 : position - 1;
    failure_ = JsonFailure{{at, at + 1}, "", "not JSON: " + m};
    return false;
  }

  const std::optional<JsonFailure>& failure() const { return failure_; }

 private:
  // The places of the token just read, found back in the text from where
  // the parser stands (one character past a number, which it looks at).
  Span literal_span(std::size_t length) const { return {consumed_ - length, consumed_}; }
  Span string_span() const {
    const std::size_t end = consumed_;
    std::size_t k = end >= 2 ? end - 2 : 0;
    while (k > 0) {
      if (text_[k] == '"') {
        std::size_t slashes = 0;
        while (k > slashes && text_[k - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) break;
      }
      --k;
    }
    return {k, end};
  }
  static bool number_char(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
  }
  Span number_span() const {
    std::size_t end = consumed_;
    if (end > 0 && (end > text_.size() || !number_char(text_[end - 1]))) --end;
    std::size_t begin = end;
    while (begin > 0 && number_char(text_[begin - 1])) --begin;
    return {begin, end};
  }

  bool number(JsonType type) {
    const Span at = number_span();
    return scalar(type, std::string(text_.substr(at.begin, at.end - at.begin)), at);
  }

  bool fail(Span at, std::string path, std::string message) {
    failure_ = JsonFailure{at, std::move(path), std::move(message)};
    return false;
  }
  bool fail_here(std::string message) {
    return fail({consumed_ ? consumed_ - 1 : 0, consumed_}, frames_.empty() ? "" : frames_.back().path,
                std::move(message));
  }

  bool scalar(JsonType type, std::string value, Span at);
  bool container(JsonType type, Span at);
  bool pop();
  bool entry_of_list(JsonFrame& list, JsonType type, Span at);
  void push(JsonLevel level, std::string path, void* target) {
    frames_.push_back(JsonFrame{level, std::move(path), target, {}, {}, {}, 0});
  }

  std::string_view text_;
  const std::size_t& consumed_;
  RawDeck& deck_;
  JobRead job_read_;
  std::vector<JsonFrame> frames_;
  std::optional<JsonFailure> failure_;
};

// The text as the parser reads it, with how far it has read.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* p, const char* base, std::size_t* consumed)
      : p_(p), base_(base), consumed_(consumed) {}
  reference operator*() const { return *p_; }
  CountingIterator& operator++() {
    ++p_;
    *consumed_ = static_cast<std::size_t>(p_ - base_);
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& o) const { return p_ == o.p_; }

 private:
  const char* p_;
  const char* base_;
  std::size_t* consumed_;
};

}  // namespace df
