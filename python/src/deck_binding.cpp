// The deck model in Python: records whose fields are read and set by the
// names their cards give them, checked at once (an unknown name, a value of
// another kind), and the deck read from cards, written back as cards and as
// JSON.
#include "deck_binding.h"
#include "deck_text.h"

#include "error_object.h"

#include <pybind11/stl.h>

#include <climits>
#include <string>

#include "deck/deck_json.h"
#include "deck/deck_schema.h"
#include "deck/read_deck.h"
#include "deck/write_cards.h"
#include "session/run_deck.h"

namespace py = pybind11;

namespace {

py::object value_of(const df::FieldValue& v) {
  if (std::holds_alternative<std::int32_t>(v)) return py::int_(std::get<std::int32_t>(v));
  if (std::holds_alternative<float>(v)) return py::float_(std::get<float>(v));
  if (std::holds_alternative<std::string>(v)) return deck_str(std::get<std::string>(v));
  return py::none();
}

const char* kind_name(df::FieldKind k) {
  return k == df::FieldKind::Int ? "an integer" : k == df::FieldKind::Real ? "a number" : "a text";
}

std::vector<std::string> names_of(const df::Record& r) {
  std::vector<std::string> names;
  for (const df::ModelField& f : r.fields()) names.emplace_back(f.name);
  return names;
}

// A Python value for a field: None only where the card may leave it empty,
// an int (not a bool) for an integer, an int or a float for a real, a str for
// a text; anything else raises TypeError, an unknown name AttributeError.
void set_value(df::Record& r, const std::string& name, const py::object& value) {
  const df::ModelField* f = r.field_named(name);
  if (!f) {
    try {
      r.get(name);
    } catch (const df::DeckError& e) {
      throw py::attribute_error(e.message);
    }
    throw py::attribute_error("no field " + name);
  }
  const std::string wanted = name + " takes " + kind_name(f->kind);
  df::FieldValue v;
  if (value.is_none()) {
    v = std::monostate{};
  } else if (py::isinstance<py::bool_>(value)) {
    throw py::type_error(wanted + ", not a bool");
  } else if (py::isinstance<py::int_>(value) && f->kind != df::FieldKind::Text) {
    const long long n = value.cast<long long>();
    if (n < INT32_MIN || n > INT32_MAX) throw py::value_error(name + " is beyond 32 bits");
    if (f->kind == df::FieldKind::Int) v = static_cast<std::int32_t>(n);
    else v = static_cast<float>(n);
  } else if (py::isinstance<py::float_>(value) && f->kind == df::FieldKind::Real) {
    v = value.cast<float>();
  } else if (py::isinstance<py::str>(value) && f->kind == df::FieldKind::Text) {
    v = value.cast<std::string>();
  } else {
    throw py::type_error(wanted + ", not " + std::string(py::str(value.get_type().attr("__name__"))));
  }
  try {
    r.set(name, std::move(v));
  } catch (const df::DeckError& e) {
    throw py::value_error(e.message);
  }
}

py::dict json_error(const df::JsonDeckError& e) {
  py::dict d;
  d["line"] = e.line;
  d["column"] = e.column;
  d["last_column"] = e.last_column;
  d["path"] = e.path;
  d["message"] = e.message;
  return d;
}

template <class T>
void bind_list(py::class_<T>& c, const char* count, const char* item,
               std::vector<df::Record> T::*list) {
  c.def(count, [list](const T& t) { return (t.*list).size(); });
  c.def(
      item, [list](T& t, std::size_t k) -> df::Record& { return (t.*list).at(k); },
      py::return_value_policy::reference_internal);
}

}  // namespace

void bind_deck_model(py::module_& m) {
  py::class_<df::Record>(m, "Record")
      .def("names", &names_of)
      .def("has_field", [](const df::Record& r, const std::string& n) { return r.field_named(n) != nullptr; })
      .def("get", [](const df::Record& r, const std::string& n) {
        if (!r.field_named(n)) {
          try {
            r.get(n);
          } catch (const df::DeckError& e) {
            throw py::attribute_error(e.message);
          }
        }
        return value_of(r.get(n));
      })
      .def("set", &set_value)
      .def("cards", [](const df::Record& r) { return std::string(df::record_cards(r.kind())); });

  py::class_<df::DeckStorm> storm(m, "DeckStorm");
  storm.def_property_readonly("fields", [](df::DeckStorm& s) -> df::Record& { return s.fields; },
                              py::return_value_policy::reference_internal)
      .def_property("RATIO", [](const df::DeckStorm& s) { return s.RATIO; },
                    [](df::DeckStorm& s, std::vector<float> v) { s.RATIO = std::move(v); });

  py::class_<df::DeckBasin> basin(m, "DeckBasin");
  basin.def_property_readonly("fields", [](df::DeckBasin& b) -> df::Record& { return b.fields; },
                              py::return_value_policy::reference_internal);
  bind_list(basin, "zone_count", "zone", &df::DeckBasin::zones);
  bind_list(basin, "reach_count", "reach", &df::DeckBasin::reaches);

  py::class_<df::DeckJob> job(m, "DeckJob");
  job.def_property_readonly("fields", [](df::DeckJob& j) -> df::Record& { return j.fields; },
                            py::return_value_policy::reference_internal)
      .def(
          "storm", [](df::DeckJob& j) -> df::DeckStorm* { return j.storm ? &*j.storm : nullptr; },
          py::return_value_policy::reference_internal)
      .def("basin_count", [](const df::DeckJob& j) { return j.basins.size(); })
      .def(
          "basin", [](df::DeckJob& j, std::size_t k) -> df::DeckBasin& { return j.basins.at(k); },
          py::return_value_policy::reference_internal);
  bind_list(job, "return_period_count", "return_period", &df::DeckJob::return_periods);

  py::class_<df::Deck>(m, "DeckModel")
      .def_property_readonly("fields", [](df::Deck& d) -> df::Record& { return d.fields; },
                             py::return_value_policy::reference_internal)
      .def("job_count", [](const df::Deck& d) { return d.jobs.size(); })
      .def(
          "job", [](df::Deck& d, std::size_t k) -> df::DeckJob& { return d.jobs.at(k); },
          py::return_value_policy::reference_internal)
      .def("to_cards",
           [](const df::Deck& d) {
             try {
               return py::bytes(df::to_cards(d));
             } catch (const df::DeckError& e) {
               throw py::value_error((e.path.empty() ? "" : e.path + ": ") + e.message);
             }
           })
      .def("to_json", [](const df::Deck& d) {
        try {
          return df::to_json(d);
        } catch (const df::DeckError& e) {
          throw py::value_error((e.path.empty() ? "" : e.path + ": ") + e.message);
        }
      });

  // The deck of card text, or the run's error at the card that does not read.
  m.def("read_model", [](const std::string& cards, const std::string& name) -> py::object {
    df::DeckFile deck = df::memory_deck(cards, name);
    try {
      return py::cast(df::read_deck(deck));
    } catch (const df::RunError& e) {
      return error_object(e);
    }
  });
  m.def("schema_text", [] { return df::deck_schema(); });
  // The deck of a JSON text, or where and why it is none (a dict).
  m.def("model_from_json", [](const std::string& text) -> py::object {
    try {
      return py::cast(df::from_json(text));
    } catch (const df::JsonDeckError& e) {
      return json_error(e);
    }
  });
}
