#include "deck/json_deck_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>

#include "errors/error.h"

namespace df {
namespace {

[[noreturn]] void refuse_size(const DeckInput& input, std::size_t limit) {
  raise_io(fnum::kJsonDeck, Statement::Read, input.name,
           "the JSON deck is longer than the " + std::to_string(limit >> 20) +
               " MiB that a JSON deck may take");
}

// A place of one column gives last_column equal to column and is written "column 7"; a wider one
// becomes "columns 7-12".
std::string where(const JsonDeckError& e) {
  std::string t = ", in line " + std::to_string(e.line);
  if (e.last_column > e.column)
    return t + ", columns " + std::to_string(e.column) + "-" + std::to_string(e.last_column);
  return t + ", column " + std::to_string(e.column);
}

}  // namespace

bool is_json_deck_name(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // The shortest name that passes is ".json" itself, five characters long.
  if (name.size() < 5) return false;
  std::string tail(name.substr(name.size() - 5));
  // std::tolower is undefined for negative values, so a char above 127 goes through unsigned char
  // first.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".json";
}

std::string read_whole_deck(DeckInput& input, std::size_t limit) {
  std::string bytes;
  if (input.stream) {
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, input.stream)) > 0) {
      if (bytes.size() + n > limit) refuse_size(input, limit);
      bytes.append(buf, n);
    }
    return bytes;
  }
  if (!input.fd) return bytes;
  struct stat st {};
  if (::fstat(input.fd.get(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (static_cast<std::size_t>(st.st_size) > limit) refuse_size(input, limit);
    bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);  // the read that finds the end
  }
  char buf[65536];
  while (true) {
    const ssize_t got = ::read(input.fd.get(), buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      raise_io(fnum::kCannotOpen, Statement::Read, input.name,
               std::string("the deck could not be read: ") + std::strerror(errno));
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > limit) refuse_size(input, limit);
    bytes.append(buf, static_cast<std::size_t>(got));
  }
  return bytes;
}

JsonDeckInput::Placed JsonDeckInput::placed(long line, std::size_t column) const {
  Placed p;
  // The cards are written line by line: the values of a line stand together.
  const auto first = std::lower_bound(written_.begin(), written_.end(), line,
                                      [](const WrittenField& w, long l) { return w.line < l; });
  const WrittenField* at = nullptr;
  for (auto w = first; w != written_.end() && w->line == line; ++w) {
    if (w->first == 0) {
      at = &*w;
    } else if (column >= w->first && column <= w->last) {
      at = &*w;
      break;
    }
  }
  if (!at) return p;
  p.path = at->path();
  // The places of a record's values (its ratios for the storm) follow the
  // place of its object: the records are looked up, then their values.
  if (!lines_) {
    for (std::size_t k = 0; k < places_.size(); ++k)
      if (places_[k].field == -1) records_.emplace_back(places_[k].value, k);
    std::sort(records_.begin(), records_.end());
    lines_ = std::make_unique<LineIndex>(text_);
  }
  const auto record = std::lower_bound(records_.begin(), records_.end(),
                                       std::pair<const void*, std::size_t>(at->record, 0));
  if (record == records_.end() || record->first != at->record) return p;
  const JsonPlace* place = &places_[record->second];
  for (std::size_t k = record->second + 1; k < places_.size() && places_[k].field != -1; ++k)
    if (places_[k].value == at->value && places_[k].field == at->field) place = &places_[k];
  const LineIndex::Position where = lines_->position({place->begin, place->end});
  p.found = true;
  p.line = where.line;
  p.column = where.column;
  p.last_column = where.last_column;
  return p;
}

void JsonDeckInput::operator()(DeckInput& input) {
  if (!always_ && !is_json_deck_name(input.name)) return;
  std::string bytes = read_whole_deck(input, kMaxJsonDeckBytes);
  try {
    // The model is let go once its cards are made: a run reads the cards.
    const Deck deck = keep_places_ ? from_json(bytes, places_) : from_json(bytes);
    // The text is let go before the cards are made (a deck is held once),
    // unless the places in it are asked for.
    if (keep_places_) text_ = std::move(bytes);
    std::string().swap(bytes);
    cards_ = to_cards(deck, keep_places_ ? &written_ : nullptr);
    translated_ = true;
  } catch (const DeckError& e) {
    raise_io(fnum::kJsonDeck, Statement::Read, input.name, e.path + ": " + e.message);
  } catch (const JsonDeckError& e) {
    error_ = e;
    raise_io(fnum::kJsonDeck, Statement::Read, input.name,
             (e.path.empty() ? "" : e.path + ": ") + e.message + where(e));
  }
  input.fd.reset();
  input.stream = nullptr;
  input.text = cards_;  // held here for the whole run
  input.in_memory = true;
}

}  // namespace df
