// The deck model in Python: records whose fields are read and set by the
// names their cards give them, checked at once (an unknown name, a value of
// another kind), and the deck read from cards, written back as cards and as
// JSON.
#include "deck_binding.h"
#include "deck_text.h"

#include "error_object.h"

#include <pybind11/stl.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "deck/deck_json.h"
#include "deck/deck_schema.h"
#include "deck/field_text.h"
#include "deck/json_deck_input.h"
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

// The article is part of the text because set_value puts it straight after "takes".
const char* kind_name(df::FieldKind k) {
  return k == df::FieldKind::Int ? "an integer" : k == df::FieldKind::Real ? "a number" : "a text";
}

// Copies the names into strings of their own, in the order the record lists its fields.
std::vector<std::string> names_of(const df::Record& r) {
  std::vector<std::string> names;
  for (const df::ModelField& f : r.fields()) names.emplace_back(f.name);
  return names;
}

// A Python value of a kind: a bool (Python's or numpy's) is no number, a
// text is no number however it reads.
bool is_bool(const py::handle& value) {
  if (PyBool_Check(value.ptr())) return true;
  const std::string type = py::str(value.get_type().attr("__name__"));
  return type == "bool_" || type == "bool";
}

bool is_text(const py::handle& value) {
  return PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) ||
         PyByteArray_Check(value.ptr());
}

std::string type_name(const py::handle& value) {
  return py::str(value.get_type().attr("__name__"));
}

// An integer of any kind (Python's, numpy's: whatever has __index__) within
// 32 bits, or ValueError naming the field.
std::int32_t integer_of(const std::string& name, const py::handle& value) {
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) throw py::error_already_set();
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  if (overflow != 0 || n < INT32_MIN || n > INT32_MAX)
    throw py::value_error(name + " is beyond 32 bits: " + std::string(py::str(index)));
  return static_cast<std::int32_t>(n);
}

// A real of any kind (a float, numpy's float16 to float64, an integer)
// that is finite in single precision, or TypeError/ValueError naming the field.
float real_of(const std::string& name, const py::handle& value) {
  if (is_bool(value) || is_text(value))
    throw py::type_error(name + " takes a number, not " + type_name(value));
  double d = 0.0;
  if (PyIndex_Check(value.ptr())) {
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) throw py::error_already_set();
    d = PyLong_AsDouble(index.ptr());
    if (d == -1.0 && PyErr_Occurred()) {
      PyErr_Clear();  // an integer past any double
      d = HUGE_VAL;
    }
  } else if (PyFloat_Check(value.ptr()) || PyObject_HasAttrString(value.ptr(), "__float__")) {
    d = PyFloat_AsDouble(value.ptr());
    if (d == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  } else {
    throw py::type_error(name + " takes a number, not " + type_name(value));
  }
  if (std::isinf(d) && PyIndex_Check(value.ptr()))
    throw py::value_error(name + " is beyond single precision: " + std::string(py::str(value)));
  if (!std::isfinite(d))
    throw py::value_error(name + " takes a finite number, not " + std::string(py::repr(value)));
  if (std::fabs(d) > static_cast<double>(FLT_MAX))
    throw py::value_error(name + " is beyond single precision: " + std::string(py::repr(value)));
  return static_cast<float>(d);
}

// A number beyond what its card's columns can hold is refused when it is
// set, by the card writer's own rule, rather than when the cards are written.
void refuse_beyond_columns(const df::ModelField& f, const df::FieldValue& v) {
  if (!f.card || f.card->free_list() || f.width == 0) return;
  const std::string columns = " the " + std::to_string(f.width) + " columns of " +
                              std::string(f.name) + " on card " + std::string(f.card->id());
  if (const auto* n = std::get_if<std::int32_t>(&v); n && !df::integer_field_text(*n, f.width))
    throw py::value_error(std::string(f.name) + " = " + std::to_string(*n) + " does not fit" +
                          columns);
  if (const auto* x = std::get_if<float>(&v);
      x && !df::real_field_text(*x, f.width, f.decimals))
    throw py::value_error(std::string(f.name) + " = " + df::value_text(*x) +
                          " cannot be written in" + columns + " so that it reads back the same");
}

// A Python value for a field: None only where the card may leave it empty,
// an integer of any kind (not a bool) for an integer, an integer or a real
// of any kind for a real, a str for a text; anything else raises TypeError,
// a value beyond the field's range ValueError, an unknown name AttributeError.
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
  } else if (f->kind == df::FieldKind::Text) {
    if (!PyUnicode_Check(value.ptr())) throw py::type_error(wanted + ", not " + type_name(value));
    v = value.cast<std::string>();
  } else if (is_bool(value) || is_text(value)) {
    throw py::type_error(wanted + ", not " + type_name(value));
  } else if (f->kind == df::FieldKind::Int) {
    if (!PyIndex_Check(value.ptr())) throw py::type_error(wanted + ", not " + type_name(value));
    v = integer_of(name, value);
  } else {
    v = real_of(name, value);
  }
  refuse_beyond_columns(*f, v);
  try {
    r.set(name, std::move(v));
  } catch (const df::DeckError& e) {
    throw py::value_error(e.message);
  }
}

// The storm's ratios: an iterable of reals, never a text.
std::vector<float> ratios_of(const py::object& value) {
  if (is_text(value)) throw py::type_error("RATIO takes numbers, not " + type_name(value));
  if (!py::isinstance<py::iterable>(value))
    throw py::type_error("RATIO takes numbers, not " + type_name(value));
  std::vector<float> ratios;
  for (const py::handle item : value) ratios.push_back(real_of("RATIO", item));
  return ratios;
}

py::dict json_error(const df::JsonDeckError& e) {
  py::dict d;
  d["line"] = e.line;
  d["column"] = e.column;
  d["last_column"] = e.last_column;
  d["path"] = shown(e.path);
  d["message"] = shown(e.message);
  return d;
}

// Gives a class a count method and an item method over one of its record lists. Items count from
// 0, and an index at or past the count makes at() throw, which Python sees as an IndexError.
template <class T>
void bind_list(py::class_<T>& c, const char* count, const char* item,
               std::vector<df::Record> T::*list) {
  // The member pointer is captured by value because the lambda is called long after bind_list has
  // returned.
  c.def(count, [list](const T& t) { return (t.*list).size(); });
  // Returns a reference, so a set on the record changes the deck itself; reference_internal keeps
  // the owner alive as long as Python holds the record.
  c.def(
      item, [list](T& t, std::size_t k) -> df::Record& { return (t.*list).at(k); },
      py::return_value_policy::reference_internal);
}

// A number as Python gave it (the shortest text of the double), not rounded
// to the single precision of a real field: what an integer field refuses.
std::string given(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// A value typed into a field of `width` columns, by the card writer's rule;
// ValueError when it has no text there that reads back.
std::string field_text(double value, long width, bool integer, int decimals) {
  if (width < 1) throw py::value_error("a field has at least one column, not " + std::to_string(width));
  const auto columns = static_cast<std::size_t>(width);
  const std::string wide = " does not fit in " + std::to_string(width) + " columns";
  if (integer) {
    if (!std::isfinite(value) || value != std::trunc(value))
      throw py::value_error(given(value) + " is not a whole number");
    if (value < INT32_MIN || value > INT32_MAX) throw py::value_error(given(value) + " is beyond 32 bits");
    const auto n = static_cast<std::int32_t>(value);
    if (auto t = df::integer_field_text(n, columns)) return *t;
    throw py::value_error(std::to_string(n) + wide);
  }
  const auto x = static_cast<float>(value);
  if (!std::isfinite(x)) throw py::value_error("a field holds a finite number, not " + df::value_text(x));
  if (auto t = df::real_field_text(x, columns, decimals)) return *t;
  throw py::value_error(df::value_text(x) + wide);
}

}  // namespace

void bind_field_rules(py::module_& m) {
  m.def("field_text", &field_text, py::arg("value"), py::arg("width"), py::kw_only(),
        py::arg("integer") = false, py::arg("decimals") = 0,
        "The text of `value` right in a field of `width` columns that the card reader "
        "reads back as the same value (Iw with integer=True, else Fw.d with `decimals`); "
        "ValueError when there is none.");
  m.def("value_text", [](double v) { return df::value_text(static_cast<float>(v)); },
        py::arg("value"),
        "The shortest text of the stored single-precision value, as the deck model writes "
        "it: 60, 12.5, 0.6, an exponent only where needed (1.5E20).");
  m.def("is_json_deck_name",
        [](const std::string& name) { return df::is_json_deck_name(name); }, py::arg("name"),
        "Whether the program takes a deck of this name as JSON (.json in any case, trailing "
        "blanks dropped).");
}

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
                    [](df::DeckStorm& s, const py::object& v) { s.RATIO = ratios_of(v); });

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
