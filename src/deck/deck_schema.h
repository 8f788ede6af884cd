// The JSON Schema of the JSON form of a deck, made from the card
// descriptions themselves: each field's name, unit, meaning and columns,
// its codes as an enum, the capacities as limits, and which basin cards go
// with which METHOD.  docs/deck.schema.json is this text.
#pragma once

#include <string>

namespace df {

// The schema as JSON text (draft-07), two-space indents, a line end at the end.
std::string deck_schema();

}  // namespace df
