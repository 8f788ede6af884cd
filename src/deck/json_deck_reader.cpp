#include "deck/json_deck_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "deck/deck_cards.h"
#include "deck/field_text.h"
#include "deck/nearest_name.h"
#include "recio/field_read.h"
#include "run/capacities.h"

namespace df {
namespace {

// ---------------------------------------------------------------------------
// What the parse keeps: the values where they belong, with their places.

struct Span {
  std::size_t begin = 0;  // byte offsets, [begin, end)
  std::size_t end = 0;
};

enum class JsonType { Null, Bool, Integer, Real, String, Object, Array };

const char* type_name(JsonType t) {
  switch (t) {
    case JsonType::Null: return "null";
    case JsonType::Bool: return "true or false";
    case JsonType::Integer: return "an integer";
    case JsonType::Real: return "a number with a fraction or an exponent";
    case JsonType::String: return "a string";
    case JsonType::Object: return "an object";
    case JsonType::Array: return "a list";
  }
  return "";
}

struct RawValue {
  JsonType type = JsonType::Null;
  std::string text;  // a string's value, a number's text as written
  Span at;
  Span key;
};

struct RawObject {
  Span at;
  std::vector<std::pair<std::string, RawValue>> values;
  const RawValue* find(std::string_view name) const {
    for (const auto& [k, v] : values)
      if (k == name) return &v;
    return nullptr;
  }
};

struct RawList {
  bool given = false;
  Span key;
  Span at;
};

struct RawBasin {
  RawObject o;
  RawList zones_list, reaches_list;
  std::vector<RawObject> zones, reaches;
};

struct RawStorm {
  RawObject o;
  RawList ratio_list;
  std::vector<RawValue> ratios;
};

struct RawJob {
  RawObject o;
  RawList periods_list, basins_list;
  std::vector<RawObject> periods;
  std::optional<RawStorm> storm;
  Span storm_key;
  std::vector<RawBasin> basins;
};

struct RawDeck {
  bool given = false;
  RawObject o;
  RawList jobs_list;
  std::vector<RawJob> jobs;
};

// ---------------------------------------------------------------------------
// Errors at their place.

struct Failure {
  Span at;
  std::string path;
  std::string message;
};

std::string join(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string item(const std::string& path, std::size_t k) {
  return path + "[" + std::to_string(k) + "]";
}

// Where each line of the text begins, for the line and column of a place.
class LineStarts {
 public:
  explicit LineStarts(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t k = 0; k < text.size(); ++k)
      if (text[k] == '\n') starts_.push_back(k + 1);
  }

  JsonDeckError located(const Failure& f) const {
    JsonDeckError e;
    const std::size_t at = std::min(f.at.begin, text_.size());
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), at);
    const std::size_t first = *(next - 1);
    e.line = static_cast<long>(next - starts_.begin());
    e.column = at - first + 1;
    // The last column, when the place ends on its own line.
    const std::size_t end = std::min(f.at.end, text_.size());
    const std::size_t line_end = next == starts_.end() ? text_.size() : *next - 1;
    e.last_column = end > at + 1 && end <= line_end ? end - first : e.column;
    e.path = f.path;
    e.message = f.message;
    return e;
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

// ---------------------------------------------------------------------------
// The shape of a deck: which keys each object takes.

enum class Level { Top, Jobs, Job, Periods, Period, Storm, Ratios, Basins, Basin, Zones, Zone,
                   Reaches, Reach };

std::vector<std::string_view> names_of(RecordKind kind) {
  std::vector<std::string_view> names;
  for (const ModelField& f : record_fields(kind)) names.push_back(f.name);
  return names;
}

void add_unique(std::vector<std::string_view>& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// The values an object of the level takes (its lists and objects apart).
std::vector<std::string_view> value_keys(Level level) {
  switch (level) {
    case Level::Top: {
      auto names = names_of(RecordKind::Deck);
      names.insert(names.begin(), "format");
      return names;
    }
    case Level::Job: return names_of(RecordKind::Job);
    case Level::Period: return names_of(RecordKind::ReturnPeriod);
    case Level::Storm: {
      auto names = names_of(RecordKind::Storm);
      names.push_back("S1_LINES");
      return names;
    }
    case Level::Basin: {
      std::vector<std::string_view> names;
      for (RecordKind k : {RecordKind::Nakayasu, RecordKind::AreaRouting, RecordKind::Kajiyama,
                           RecordKind::Rational})
        for (std::string_view n : names_of(k)) add_unique(names, n);
      return names;
    }
    case Level::Zone: return names_of(RecordKind::Zone);
    case Level::Reach: return names_of(RecordKind::Reach);
    default: return {};
  }
}

// The lists an object of the level holds, and the level of their entries.
struct ListKey {
  std::string_view name;
  Level level;
};

std::vector<ListKey> list_keys(Level level) {
  switch (level) {
    case Level::Top: return {{"jobs", Level::Jobs}};
    case Level::Job: return {{"return_periods", Level::Periods}, {"basins", Level::Basins}};
    case Level::Storm: return {{"RATIO", Level::Ratios}};
    case Level::Basin: return {{"zones", Level::Zones}, {"reaches", Level::Reaches}};
    default: return {};
  }
}

// The capacity of a list: more entries are refused as they come.
struct Capacity {
  std::size_t most;
  const char* what;
};

std::optional<Capacity> capacity(Level list) {
  switch (list) {
    case Level::Periods: return Capacity{kMaxYears, "return periods (NYEAR)"};
    case Level::Ratios: return Capacity{kMaxRatios, "intensity ratios (NRATIO)"};
    case Level::Zones: return Capacity{kMaxZones, "zones (NA)"};
    case Level::Reaches: return Capacity{kMaxReaches, "reaches (NR)"};
    default: return std::nullopt;
  }
}

// ---------------------------------------------------------------------------
// The parse: the parser's events against the shape, as they come.

struct Frame {
  Level level;
  std::string path;
  void* target = nullptr;  // RawDeck, RawJob, RawObject, RawStorm, RawBasin, or the list's owner
  std::string key;         // the key whose value comes next
  Span key_at;
  std::vector<std::string> seen;
  std::size_t count = 0;   // entries of a list so far
};

class ShapeHandler : public nlohmann::json_sax<nlohmann::json> {
 public:
  ShapeHandler(std::string_view text, const std::size_t& consumed, RawDeck& deck)
      : text_(text), consumed_(consumed), deck_(deck) {}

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
    failure_ = Failure{{at, at + 1}, "", "not JSON: " + m};
    return false;
  }

  const std::optional<Failure>& failure() const { return failure_; }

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
    failure_ = Failure{at, std::move(path), std::move(message)};
    return false;
  }
  bool fail_here(std::string message) {
    return fail({consumed_ ? consumed_ - 1 : 0, consumed_}, frames_.empty() ? "" : frames_.back().path,
                std::move(message));
  }

  bool scalar(JsonType type, std::string value, Span at);
  bool container(JsonType type, Span at);
  bool pop() {
    frames_.pop_back();
    return true;
  }
  bool entry_of_list(Frame& list, JsonType type, Span at);
  void push(Level level, std::string path, void* target) {
    frames_.push_back(Frame{level, std::move(path), target, {}, {}, {}, 0});
  }

  std::string_view text_;
  const std::size_t& consumed_;
  RawDeck& deck_;
  std::vector<Frame> frames_;
  std::optional<Failure> failure_;
};

RawObject& object_of(const Frame& f) {
  switch (f.level) {
    case Level::Top: return static_cast<RawDeck*>(f.target)->o;
    case Level::Job: return static_cast<RawJob*>(f.target)->o;
    case Level::Storm: return static_cast<RawStorm*>(f.target)->o;
    case Level::Basin: return static_cast<RawBasin*>(f.target)->o;
    default: return *static_cast<RawObject*>(f.target);
  }
}

bool ShapeHandler::key(string_t& k) {
  Frame& f = frames_.back();
  const Span at = string_span();
  const std::string path = join(f.path, k);
  if (std::find(f.seen.begin(), f.seen.end(), k) != f.seen.end())
    return fail(at, path, k + " is given twice");
  std::vector<std::string_view> known = value_keys(f.level);
  for (const ListKey& l : list_keys(f.level)) known.push_back(l.name);
  if (f.level == Level::Job) known.push_back("storm");
  if (std::find(known.begin(), known.end(), k) == known.end()) {
    std::string m = "unknown key \"" + k + "\"";
    const std::string_view near = nearest_name(k, known);
    if (!near.empty()) m += "; did you mean \"" + std::string(near) + "\"?";
    return fail(at, f.path.empty() ? k : path, m);
  }
  f.seen.push_back(k);
  f.key = k;
  f.key_at = at;
  return true;
}

bool ShapeHandler::scalar(JsonType type, std::string value, Span at) {
  if (frames_.empty())
    return fail(at, "", std::string("a deck is a JSON object {\"format\": \"") +
                            std::string(kDeckFormat) + "\", ...}, not " + type_name(type));
  Frame& f = frames_.back();
  if (f.level == Level::Ratios) {
    if (const auto cap = capacity(f.level); cap && f.count == cap->most)
      return fail(at, item(f.path, f.count),
                  "more than the " + std::to_string(cap->most) + " " + cap->what +
                      " that the program takes");
    auto& ratios = static_cast<RawStorm*>(f.target)->ratios;
    ratios.push_back(RawValue{type, std::move(value), at, {}});
    ++f.count;
    return true;
  }
  if (f.key.empty()) return fail(at, item(f.path, f.count), "an object {...} belongs here, not " +
                                                                 std::string(type_name(type)));
  const std::string path = join(f.path, f.key);
  for (const ListKey& l : list_keys(f.level))
    if (l.name == f.key) return fail(at, path, f.key + " is a list [...], not " + type_name(type));
  if (f.key == "storm") return fail(at, path, "storm is an object {...}, not " + std::string(type_name(type)));
  object_of(f).values.emplace_back(f.key, RawValue{type, std::move(value), at, f.key_at});
  f.key.clear();
  return true;
}

bool ShapeHandler::entry_of_list(Frame& list, JsonType type, Span at) {
  const std::string path = item(list.path, list.count);
  if (type != JsonType::Object || list.level == Level::Ratios)
    return fail(at, path, list.level == Level::Ratios
                              ? std::string("a ratio is a number, not ") + type_name(type)
                              : std::string("an object {...} belongs here, not ") + type_name(type));
  if (const auto cap = capacity(list.level); cap && list.count == cap->most)
    return fail(at, path, "more than the " + std::to_string(cap->most) + " " + cap->what +
                              " that the program takes");
  ++list.count;
  switch (list.level) {
    case Level::Jobs: {
      auto& jobs = static_cast<RawDeck*>(list.target)->jobs;
      jobs.emplace_back().o.at = at;
      push(Level::Job, path, &jobs.back());
      return true;
    }
    case Level::Periods: {
      auto& periods = static_cast<RawJob*>(list.target)->periods;
      periods.emplace_back().at = at;
      push(Level::Period, path, &periods.back());
      return true;
    }
    case Level::Basins: {
      auto& basins = static_cast<RawJob*>(list.target)->basins;
      basins.emplace_back().o.at = at;
      push(Level::Basin, path, &basins.back());
      return true;
    }
    case Level::Zones:
    case Level::Reaches: {
      RawBasin* b = static_cast<RawBasin*>(list.target);
      auto& entries = list.level == Level::Zones ? b->zones : b->reaches;
      entries.emplace_back().at = at;
      push(list.level == Level::Zones ? Level::Zone : Level::Reach, path, &entries.back());
      return true;
    }
    default: return fail(at, path, "nothing belongs here");
  }
}

bool ShapeHandler::container(JsonType type, Span at) {
  if (frames_.empty()) {
    if (type != JsonType::Object) return scalar(type, "", at);
    deck_.given = true;
    deck_.o.at = at;
    push(Level::Top, "", &deck_);
    return true;
  }
  Frame& f = frames_.back();
  const bool is_list = f.level == Level::Jobs || f.level == Level::Periods ||
                       f.level == Level::Basins || f.level == Level::Zones ||
                       f.level == Level::Reaches || f.level == Level::Ratios;
  if (is_list) return entry_of_list(f, type, at);
  if (f.key.empty()) return fail(at, f.path, "a key belongs here");
  const std::string path = join(f.path, f.key);
  const std::string key = f.key;
  f.key.clear();
  if (key == "storm" && f.level == Level::Job) {
    if (type != JsonType::Object) return fail(at, path, "storm is an object {...}, not a list");
    RawJob* job = static_cast<RawJob*>(f.target);
    job->storm.emplace().o.at = at;
    job->storm_key = f.key_at;
    push(Level::Storm, path, &*job->storm);
    return true;
  }
  for (const ListKey& l : list_keys(f.level)) {
    if (l.name != key) continue;
    if (type != JsonType::Array) return fail(at, path, key + " is a list [...], not an object");
    RawList* list = nullptr;
    void* owner = f.target;
    switch (l.level) {
      case Level::Jobs: list = &static_cast<RawDeck*>(owner)->jobs_list; break;
      case Level::Periods: list = &static_cast<RawJob*>(owner)->periods_list; break;
      case Level::Basins: list = &static_cast<RawJob*>(owner)->basins_list; break;
      case Level::Ratios: list = &static_cast<RawStorm*>(owner)->ratio_list; break;
      case Level::Zones: list = &static_cast<RawBasin*>(owner)->zones_list; break;
      default: list = &static_cast<RawBasin*>(owner)->reaches_list; break;
    }
    *list = RawList{true, f.key_at, at};
    push(l.level, path, owner);
    return true;
  }
  return fail(at, path, key + " is a value, not " + std::string(type_name(type)));
}

bool ShapeHandler::start_object(std::size_t) {
  return container(JsonType::Object, {consumed_ - 1, consumed_});
}

bool ShapeHandler::start_array(std::size_t) {
  return container(JsonType::Array, {consumed_ - 1, consumed_});
}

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

// ---------------------------------------------------------------------------
// The values into the model.

class ModelBuilder {
 public:
  // `places`, when given, receives the place of every value.
  ModelBuilder(std::vector<JsonPlace>* places, const LineStarts& lines)
      : places_(places), lines_(lines) {}

  Deck build(const RawDeck& raw);

 private:
  [[noreturn]] void fail(Span at, std::string path, std::string message) const {
    throw Failure{at, std::move(path), std::move(message)};
  }
  void place(const std::string& path, Span at) {
    if (!places_) return;
    const JsonDeckError e = lines_.located(Failure{at, path, ""});
    places_->push_back({path, e.line, e.column, e.last_column});
  }

  // The value of field f; its path (for an error) is the parent's and the
  // field's name, with the index of a list's entry when `index` is given.
  FieldValue value(const ModelField& f, const RawValue& v, const std::string& parent,
                   long index = -1) const;
  void fill(Record& r, const RawObject& o, const std::string& path,
            const std::vector<std::string_view>& counts);
  void count(Record& r, const RawObject& o, std::string_view name, std::size_t size,
             std::size_t least, const std::string& path, std::string_view list);
  std::vector<Record> records(RecordKind kind, const std::vector<RawObject>& raw,
                              const std::string& path);
  DeckStorm storm(const RawStorm& raw, const std::string& path);
  DeckBasin basin(const RawBasin& raw, std::int32_t METHOD, const std::string& path);
  DeckJob job(const RawJob& raw, std::int32_t& NYEAR, bool nyear_given, const std::string& path);

  std::vector<JsonPlace>* places_;
  const LineStarts& lines_;
};

std::string columns_of(const ModelField& f) {
  return "the " + std::to_string(f.width) + " columns of " + std::string(f.name) + " on card " +
         std::string(f.card->id());
}

FieldValue ModelBuilder::value(const ModelField& f, const RawValue& v, const std::string& parent,
                               long index) const {
  const std::string name(f.name);
  const auto fail = [&](Span at, std::string message) {
    const std::string path = join(parent, f.name);
    this->fail(at, index < 0 ? path : item(path, static_cast<std::size_t>(index)),
               std::move(message));
  };
  if (f.kind == FieldKind::Text) {
    if (v.type != JsonType::String) fail(v.at, name + " is a string, not " + type_name(v.type));
    if (v.text.size() > f.width)
      fail(v.at, "the text is " + std::to_string(v.text.size()) + " characters long, beyond " +
                           columns_of(f));
    if (!is_one_line(v.text))
      fail(v.at, "the text holds a line end: a card is one line");
    return v.text;
  }
  if (f.kind == FieldKind::Int) {
    if (v.type != JsonType::Integer)
      fail(v.at, name + " is an integer, not " + type_name(v.type) +
                           (v.type == JsonType::Real ? " (" + v.text + ")" : ""));
    long long n = 0;
    const auto r = std::from_chars(v.text.data(), v.text.data() + v.text.size(), n);
    const bool int32 = r.ec == std::errc() && n >= INT32_MIN && n <= INT32_MAX;
    if (!int32 || (f.width > 0 && !integer_field_text(static_cast<std::int32_t>(n), f.width)))
      fail(v.at, name + " = " + v.text + " does not fit " + columns_of(f));
    return static_cast<std::int32_t>(n);
  }
  if (v.type != JsonType::Integer && v.type != JsonType::Real)
    fail(v.at, name + " is a number, not " + type_name(v.type));
  float x = 0.0f;
  if (read_real(v.text, 0, x) != FieldStatus::Ok)
    fail(v.at, name + " = " + v.text + " is beyond the range of a 32-bit real");
  if (f.width > 0 && !real_field_text(x, f.width, f.decimals))
    fail(v.at, name + " = " + v.text + " cannot be written in " + columns_of(f) +
                         " so that it reads back the same");
  return x;
}

// The record's fields from the object; a count in `counts` may be left out
// (the list says it), a free-list item too (it keeps the previous job's).
void ModelBuilder::fill(Record& r, const RawObject& o, const std::string& path,
                        const std::vector<std::string_view>& counts) {
  place(path, o.at);
  const auto fields = r.fields();
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const ModelField& f = fields[k];
    const RawValue* v = o.find(f.name);
    if (!v) {
      const bool may = f.may_be_absent ||
                       std::find(counts.begin(), counts.end(), f.name) != counts.end();
      if (!may)
        fail(o.at, join(path, f.name), std::string(f.name) + " is missing (card " + std::string(f.card->id()) +
                          ": " + std::string(f.card->field(f.item).meaning) + ")");
      continue;
    }
    r.set_at(k, value(f, *v, path));
    if (places_) place(join(path, f.name), v->at);
  }
}

// A count left out is the list's length; one given must agree with it.
void ModelBuilder::count(Record& r, const RawObject& o, std::string_view name, std::size_t size,
                         std::size_t least, const std::string& path, std::string_view list) {
  const RawValue* v = o.find(name);
  if (!v) {
    r.set(name, static_cast<std::int32_t>(size));
    return;
  }
  const std::int64_t given = r.integer(name);
  const std::size_t wanted = static_cast<std::size_t>(std::max<std::int64_t>(given, static_cast<std::int64_t>(least)));
  if (wanted != size)
    fail(v->at, join(path, name),
         std::string(name) + " = " + std::to_string(given) + " asks for " + std::to_string(wanted) +
             " " + std::string(list) + ", but " + std::string(list) + " holds " + std::to_string(size));
}

std::vector<Record> ModelBuilder::records(RecordKind kind, const std::vector<RawObject>& raw,
                                          const std::string& path) {
  std::vector<Record> out;
  for (std::size_t k = 0; k < raw.size(); ++k) {
    Record r(kind);
    fill(r, raw[k], item(path, k), {});
    out.push_back(std::move(r));
  }
  return out;
}

DeckStorm ModelBuilder::storm(const RawStorm& raw, const std::string& path) {
  DeckStorm s;
  fill(s.fields, raw.o, path, {"NRATIO"});
  if (const RawValue* lines = raw.o.find("S1_LINES")) {
    const ModelField f{"S1_LINES", FieldKind::Int, &ratio_card(), 0, 1, 0, 0, false};
    s.S1_LINES = std::get<std::int32_t>(value(f, *lines, path));
    if (s.S1_LINES < 1 || s.S1_LINES > 100)
      fail(lines->at, join(path, "S1_LINES"), "S1 takes 1 to 100 lines");
  }
  if (!raw.ratio_list.given) fail(raw.o.at, join(path, "RATIO"), "RATIO is missing (card S4)");
  const std::string rp = join(path, "RATIO");
  const ModelField ratio = ratio_field();
  for (std::size_t k = 0; k < raw.ratios.size(); ++k) {
    s.RATIO.push_back(std::get<float>(value(ratio, raw.ratios[k], path, static_cast<long>(k))));
    if (places_) place(item(rp, k), raw.ratios[k].at);
  }
  count(s.fields, raw.o, "NRATIO", s.RATIO.size(), 0, path, "RATIO");
  const std::int32_t NRATIO = s.fields.integer("NRATIO");
  if (NRATIO > kMaxRatios)
    fail(raw.o.find("NRATIO")->at, join(path, "NRATIO"),
         "NRATIO = " + std::to_string(NRATIO) + " exceeds the limit of " +
             std::to_string(kMaxRatios) + " (intensity ratios)");
  return s;
}

const char* method_name(RecordKind kind) {
  switch (kind) {
    case RecordKind::AreaRouting: return "area routing";
    case RecordKind::Kajiyama: return "Kajiyama";
    case RecordKind::Rational: return "Rational";
    default: return "Nakayasu";
  }
}

DeckBasin ModelBuilder::basin(const RawBasin& raw, std::int32_t METHOD, const std::string& path) {
  const RecordKind kind = basin_kind(METHOD);
  DeckBasin b(kind);
  const std::string cards(record_cards(kind));
  const std::string method = "METHOD " + std::to_string(METHOD) + " (" + method_name(kind) + ")";
  for (const auto& [key, v] : raw.o.values)
    if (!b.fields.field_named(key))
      fail(v.key, join(path, key),
           method + " takes the basin cards " + cards + ", which have no " + key);
  if (raw.zones_list.given && kind != RecordKind::AreaRouting)
    fail(raw.zones_list.key, join(path, "zones"), method + " has no zone cards A2");
  if (raw.reaches_list.given && kind != RecordKind::Rational)
    fail(raw.reaches_list.key, join(path, "reaches"), method + " has no reach cards R2");
  fill(b.fields, raw.o, path, {"NA", "NR"});
  if (kind == RecordKind::AreaRouting) {
    if (!raw.zones_list.given) fail(raw.o.at, join(path, "zones"), "zones is missing (cards A2)");
    b.zones = records(RecordKind::Zone, raw.zones, join(path, "zones"));
    if (raw.zones.empty())
      fail(raw.zones_list.at, join(path, "zones"), "a basin of METHOD 2 has at least one zone");
    count(b.fields, raw.o, "NA", b.zones.size(), 0, path, "zones");
  }
  if (kind == RecordKind::Rational) {
    if (!raw.reaches_list.given)
      fail(raw.o.at, join(path, "reaches"), "reaches is missing (cards R2)");
    b.reaches = records(RecordKind::Reach, raw.reaches, join(path, "reaches"));
    count(b.fields, raw.o, "NR", b.reaches.size(), 0, path, "reaches");
  }
  return b;
}

DeckJob ModelBuilder::job(const RawJob& raw, std::int32_t& NYEAR, bool nyear_given,
                          const std::string& path) {
  DeckJob j;
  fill(j.fields, raw.o, path, {"NBASIN"});
  if (!raw.periods_list.given)
    fail(raw.o.at, join(path, "return_periods"), "return_periods is missing (cards J3)");
  j.return_periods = records(RecordKind::ReturnPeriod, raw.periods, join(path, "return_periods"));
  if (!nyear_given && NYEAR < 0) NYEAR = static_cast<std::int32_t>(j.return_periods.size());
  const std::size_t wanted = static_cast<std::size_t>(std::max(NYEAR, 0));
  if (j.return_periods.size() != wanted)
    fail(raw.periods_list.at, join(path, "return_periods"),
         std::to_string(j.return_periods.size()) + " return periods, but NYEAR = " +
             std::to_string(NYEAR) + (nyear_given ? "" : " (those of the first job)") +
             " asks for " + std::to_string(wanted) + " in every job");
  const std::int32_t METHOD = j.fields.integer("METHOD");
  const bool storm_cards = METHOD != 3 && METHOD != 4;
  if (storm_cards && !raw.storm)
    fail(raw.o.at, join(path, "storm"),
         "storm is missing: METHOD " + std::to_string(METHOD) + " takes the storm cards S1 to S4");
  if (!storm_cards && raw.storm)
    fail(raw.storm_key, join(path, "storm"),
         "METHOD " + std::to_string(METHOD) + " has no storm cards");
  if (raw.storm) j.storm = storm(*raw.storm, join(path, "storm"));
  if (!raw.basins_list.given) fail(raw.o.at, join(path, "basins"), "basins is missing");
  if (raw.basins.empty())
    fail(raw.basins_list.at, join(path, "basins"), "a job has at least one basin");
  for (std::size_t k = 0; k < raw.basins.size(); ++k)
    j.basins.push_back(basin(raw.basins[k], METHOD, item(join(path, "basins"), k)));
  count(j.fields, raw.o, "NBASIN", j.basins.size(), 1, path, "basins");
  return j;
}

Deck ModelBuilder::build(const RawDeck& raw) {
  Deck d;
  const RawValue* format = raw.o.find("format");
  if (!format)
    fail(raw.o.at, "format",
         "format is missing: a deck begins with \"format\": \"" + std::string(kDeckFormat) + "\"");
  if (format->type != JsonType::String || format->text != kDeckFormat)
    fail(format->at, "format",
         "this program reads the format \"" + std::string(kDeckFormat) + "\", not " +
             (format->type == JsonType::String ? "\"" + format->text + "\""
                                               : std::string(type_name(format->type))));
  fill(d.fields, raw.o, "", {"NJOB", "NYEAR"});
  const bool nyear_given = raw.o.find("NYEAR") != nullptr;
  std::int32_t NYEAR = nyear_given ? d.fields.integer("NYEAR") : -1;
  if (NYEAR > kMaxYears)
    fail(raw.o.find("NYEAR")->at, "NYEAR",
         "NYEAR = " + std::to_string(NYEAR) + " exceeds the limit of " + std::to_string(kMaxYears) +
             " (return periods)");
  if (!raw.jobs_list.given) fail(raw.o.at, "jobs", "jobs is missing");
  if (raw.jobs.empty()) fail(raw.jobs_list.at, "jobs", "a deck has at least one job");
  for (std::size_t k = 0; k < raw.jobs.size(); ++k)
    d.jobs.push_back(job(raw.jobs[k], NYEAR, nyear_given, item("jobs", k)));
  if (!nyear_given) d.fields.set("NYEAR", std::max(NYEAR, 0));
  count(d.fields, raw.o, "NJOB", d.jobs.size(), 1, "", "jobs");
  return d;
}

}  // namespace

Deck read_json_deck(std::string_view text, std::vector<JsonPlace>* places) {
  if (text.size() > kMaxJsonDeckBytes)
    throw LineStarts(text.substr(0, 1)).located(Failure{{0, 1}, "",
                                "the document is " + std::to_string(text.size()) +
                                    " bytes long, more than the " +
                                    std::to_string(kMaxJsonDeckBytes >> 20) +
                                    " MiB that a JSON deck may take"});
  RawDeck raw;
  std::size_t consumed = 0;
  ShapeHandler handler(text, consumed, raw);
  const CountingIterator first(text.data(), text.data(), &consumed);
  const CountingIterator last(text.data() + text.size(), text.data(), &consumed);
  nlohmann::json::sax_parse(first, last, &handler);
  const LineStarts lines(text);
  if (handler.failure()) throw lines.located(*handler.failure());
  try {
    ModelBuilder builder(places, lines);
    return builder.build(raw);
  } catch (const Failure& f) {
    throw lines.located(f);
  }
}

}  // namespace df
