#include "driver/deck_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "deck/deck_json.h"
#include "deck/json_deck_input.h"
#include "deck/read_deck.h"
#include "errors/where_line.h"

namespace df {
namespace {

struct FormNotWritten {
  std::string line;
};

void put(std::FILE* out, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

// The deck's new form written whole to standard output, or the errno of
// the write, the flush or the close that failed.  The close is that of a
// second descriptor of the same file: where the system reports a failed
// write only then (a file on the network), it is reported here, and the
// stream stays open for the program's own end.
int put_whole(std::FILE* out, const std::string& text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return errno ? errno : EIO;
  errno = 0;
  if (std::fflush(out) != 0) return errno ? errno : EIO;
  if (std::ferror(out)) return EIO;
  const int fd = ::fileno(out);
  if (fd < 0) return 0;  // a stream without a descriptor (a test's memory)
  const int copy = ::dup(fd);
  if (copy >= 0 && ::close(copy) != 0 && errno != EINTR) return errno;
  return 0;
}

// A deck whose new form could not be written whole is refused in one line,
// as --check refuses its diagnostics: what was written may be cut short.
void put_form(std::FILE* out, const std::string& text, const char* form) {
  if (const int e = put_whole(out, text))
    throw FormNotWritten{std::string("designflood: cannot write the ") + form +
                         " to standard output: " + std::strerror(e) + "\n"};
}

template <class Body>
int guarded(std::FILE* err, Body body) {
  try {
    body();
    return 0;
  } catch (const RunError& e) {
    // As a run ends on it: the report, then where in the deck it stopped.
    put(err, e.text + where_line(e));
    return e.status;
  } catch (const FormNotWritten& e) {
    put(err, e.line);
    return kRefusedStatus;
  } catch (const DeckError& e) {
    put(err, "designflood: " + e.path + ": " + e.message + "\n");
    return 1;
  } catch (const std::exception& e) {
    const RunError fault = internal_error(e.what());
    put(err, fault.text);
    return fault.status;
  }
}

}  // namespace

int run_to_json(Host host) {
  std::FILE* out = host.out;
  std::FILE* err = host.err;
  return guarded(err, [&] {
    // A JSON deck is read through its cards, as a run reads it.
    JsonDeckInput input;
    input.attach(host);
    auto run = std::make_unique<Run>(std::move(host));
    put_form(out, to_json(read_deck(*run)), "JSON deck");
  });
}

int run_to_cards(Host host) {
  std::FILE* out = host.out;
  std::FILE* err = host.err;
  return guarded(err, [&] {
    JsonDeckInput input(true);
    input.attach(host);
    auto run = std::make_unique<Run>(std::move(host));
    static_cast<void>(run->units.deck().next_card());
    put_form(out, input.cards(), "cards");
  });
}

}  // namespace df
