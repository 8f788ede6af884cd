// The deck model in the module _core.
#pragma once

#include <pybind11/pybind11.h>

// Record, DeckStorm, DeckBasin, DeckJob, DeckModel; read_model, model_from_json.
void bind_deck_model(pybind11::module_& m);
// field_text, value_text, is_json_deck_name: the card rules Python asks for.
void bind_field_rules(pybind11::module_& m);
