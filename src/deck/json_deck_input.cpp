/*
 * Swaps a JSON deck for the text of its cards before the run reads it. The deck's name or the
 * constructor's flag picks which inputs are translated; their bytes are read whole under a size
 * limit, converted to a Deck and then to cards, and the input is pointed at that text. Conversion
 * errors leave through raise_io under the deck's name.
 */
#include "deck/json_deck_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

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
  // A regular file that is too long is refused before a byte is read. Pipes and devices have no
  // useful size here, so the running total in the loop holds the limit for them.
  if (::fstat(input.fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::size_t>(st.st_size) > limit)
    refuse_size(input, limit);
  char buf[65536];
  while (true) {
    const ssize_t got = ::read(input.fd.get(), buf, sizeof buf);
    // A signal that interrupts the read is no error; the same read is tried again.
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

void JsonDeckInput::operator()(DeckInput& input) {
  if (!always_ && !is_json_deck_name(input.name)) return;
  const std::string bytes = read_whole_deck(input, kMaxJsonDeckBytes);
  try {
    deck_ = keep_places_ ? from_json(bytes, places_) : from_json(bytes);
    cards_ = to_cards(*deck_, keep_places_ ? &written_ : nullptr);
  } catch (const DeckError& e) {
    raise_io(fnum::kJsonDeck, Statement::Read, input.name, e.path + ": " + e.message);
  } catch (const JsonDeckError& e) {
    // The error is kept before raise_io leaves, so that error() can still give its line and
    // column.
    error_ = e;
    raise_io(fnum::kJsonDeck, Statement::Read, input.name,
             (e.path.empty() ? "" : e.path + ": ") + e.message + where(e));
  }
  // Descriptor and stream are dropped only after both conversions have succeeded; from here on the
  // input is its text in memory.
  input.fd.reset();
  input.stream = nullptr;
  input.text = cards_;  // held here for the whole run
  input.in_memory = true;
}

}  // namespace df
