#include "driver/deck_commands.h"

#include <exception>
#include <memory>
#include <string>

#include "deck/deck_json.h"
#include "deck/json_deck_input.h"
#include "deck/read_deck.h"
#include "errors/where_line.h"

namespace df {
namespace {

void put(std::FILE* out, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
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
    put(out, to_json(read_deck(*run)));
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
    put(out, input.cards());
  });
}

}  // namespace df
