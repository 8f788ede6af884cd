/*
 * Makes one pass of the SAX parser over the text: jobs are built as their objects end, the deck's
 * own fields once the parse is over, and a JsonFailure on the way leaves as an error with line and
 * columns.
 */
#include "deck/json_deck_reader.h"

#include <nlohmann/json.hpp>

#include "deck/json_line_index.h"
#include "deck/json_model_builder.h"
#include "deck/json_shape_handler.h"

namespace df {

Deck read_json_deck(std::string_view text, std::vector<JsonPlace>* places) {
  if (text.size() > kMaxJsonDeckBytes)
    throw LineIndex(text.substr(0, 1)).located(JsonFailure{{0, 1}, "",
                                "the document is " + std::to_string(text.size()) +
                                    " bytes long, more than the " +
                                    std::to_string(kMaxJsonDeckBytes >> 20) +
                                    " MiB that a JSON deck may take"});
  const LineIndex lines(text);
  try {
    ModelBuilder builder(places, lines);
    RawDeck raw;
    std::size_t consumed = 0;
    ShapeHandler handler(text, consumed, raw, [&builder](const RawJob& job, const std::string& path) {
      builder.add_job(job, path);
    });
    const CountingIterator first(text.data(), text.data(), &consumed);
    const CountingIterator last(text.data() + text.size(), text.data(), &consumed);
    nlohmann::json::sax_parse(first, last, &handler);
    // Thrown before finish, which would otherwise build a deck from a half-filled raw.
    if (handler.failure()) throw *handler.failure();
    return builder.finish(raw);
  } catch (const JsonFailure& f) {
    throw lines.located(f);
  }
}

}  // namespace df
