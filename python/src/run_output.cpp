#include "run_output.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "error_object.h"
#include "export/csv_results.h"
#include "export/result_rows.h"

namespace py = pybind11;

namespace {

py::bytes as_bytes(const std::string& s) { return py::bytes(s.data(), s.size()); }

// ---- The results' columns as numpy arrays ----

// The value that a real's shortest text reads back as in double precision:
// what the CSV's text of it gives a reader, so that a frame and the CSV hold
// the same numbers.  NaN stays NaN: the row has none.
double decimal_value(float v) {
  if (std::isnan(v)) return std::numeric_limits<double>::quiet_NaN();
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, v).ptr;
  double d = 0.0;
  std::from_chars(text, end, d);
  return d;
}

// Filling a column of many rows lets other threads run.
constexpr std::size_t kRowsWithoutLock = 1 << 14;

template <class Fill>
void filled(std::size_t rows, Fill fill) {
  if (rows >= kRowsWithoutLock) {
    py::gil_scoped_release unlocked;
    fill();
  } else {
    fill();
  }
}

using Row = df::ResultTable::Row;

bool any_present(const std::vector<const Row*>& rows, float Row::*field) {
  for (const Row* r : rows)
    if (!std::isnan(r->*field)) return true;
  return rows.empty();
}

// Which of a frame's columns it has, as bits: the rest it always has.
enum LayoutBits : unsigned {
  kQuantity = 1,     // every row's frame: the quantity of each
  kLabels = 2,       // the name and the unit (the inputs; every row's frame)
  kTime = 4,         // the reals that some of its rows have
  kCoefficient = 8,
  kK = 16,
  kLayouts = 32,
};

// The columns of a frame of one layout, by the CSV's names in its order,
// each of one kind (an integer, a real, a text) and read from a field of
// the rows.
struct Layout {
  std::vector<const char*> names;
  std::vector<std::int32_t Row::*> integers;
  std::vector<float Row::*> reals;
  std::vector<std::uint32_t Row::*> texts;
  std::vector<py::ssize_t> integer_places, real_places, text_places;
};

Layout layout_of(unsigned bits) {
  Layout l;
  const auto integer = [&](const char* name, std::int32_t Row::*field) {
    l.integer_places.push_back(static_cast<py::ssize_t>(l.names.size()));
    l.names.push_back(name);
    l.integers.push_back(field);
  };
  const auto real = [&](const char* name, float Row::*field) {
    l.real_places.push_back(static_cast<py::ssize_t>(l.names.size()));
    l.names.push_back(name);
    l.reals.push_back(field);
  };
  const auto text = [&](const char* name, std::uint32_t Row::*field) {
    l.text_places.push_back(static_cast<py::ssize_t>(l.names.size()));
    l.names.push_back(name);
    l.texts.push_back(field);
  };
  integer("job", &Row::job);
  integer("basin", &Row::basin);
  text("title", &Row::title);
  integer("method", &Row::method);
  if (bits & kQuantity) text("quantity", &Row::quantity);
  if (bits & kLabels) {
    text("name", &Row::name);
    text("unit", &Row::unit);
  }
  integer("return_period_years", &Row::return_period_years);
  integer("step", &Row::step);
  if (bits & kTime) real("time_h", &Row::time_h);
  if (bits & kCoefficient) real("coefficient", &Row::coefficient);
  real("value", &Row::value);
  if (bits & kK) real("francou_rodier_k", &Row::francou_rodier_k);
  return l;
}

// Every layout, made once: a frame's call only picks its own.
const Layout& layout(unsigned bits) {
  static const std::array<Layout, kLayouts> all = [] {
    std::array<Layout, kLayouts> made;
    for (unsigned b = 0; b < kLayouts; ++b) made[b] = layout_of(b);
    return made;
  }();
  return all[bits];
}

// The names of a layout's columns and the places of each kind among them:
// the same for every frame of the layout, which Python keeps.
py::tuple frame_layout(unsigned bits) {
  if (bits >= kLayouts) throw py::value_error("no such layout of a frame");
  const Layout& l = layout(bits);
  py::tuple names(l.names.size());
  for (std::size_t k = 0; k < l.names.size(); ++k) names[k] = py::str(l.names[k]);
  return py::make_tuple(names, py::cast(l.integer_places), py::cast(l.real_places),
                        py::cast(l.text_places));
}

// The rows of one quantity ("flood_peak"), or every row (None), as the
// blocks of a data frame: its layout (frame_layout), then one
// two-dimensional array a kind (integers as int64, reals as float64, texts
// as str), a column a line.  A quantity's own frame leaves out its constant
// labels (the quantity, and but for the inputs the name and the unit) and
// the reals that none of its rows has.
py::tuple frame_blocks(const Output& out, std::optional<std::string> quantity) {
  const df::ResultTable& t = out->results;
  std::vector<const Row*> rows;
  rows.reserve(t.size());
  // Whether each text is the quantity asked for: -1 not yet known.
  std::vector<signed char> asked(quantity ? t.texts.size() : 0, -1);
  for (const Row& r : t.rows) {
    if (quantity) {
      signed char& is = asked[r.quantity];
      if (is < 0) is = t.text(r.quantity) == *quantity;
      if (!is) continue;
    }
    rows.push_back(&r);
  }
  unsigned bits = kTime | kCoefficient | kK;
  if (quantity) {
    if (!any_present(rows, &Row::time_h)) bits &= ~kTime;
    if (!any_present(rows, &Row::coefficient)) bits &= ~kCoefficient;
    if (!any_present(rows, &Row::francou_rodier_k)) bits &= ~kK;
    if (*quantity == df::kInputQuantity) bits |= kLabels;
  } else {
    bits |= kQuantity | kLabels;
  }
  const Layout& l = layout(bits);

  const auto n = static_cast<py::ssize_t>(rows.size());
  py::array_t<std::int64_t> integer_block({static_cast<py::ssize_t>(l.integers.size()), n});
  py::array_t<double> real_block({static_cast<py::ssize_t>(l.reals.size()), n});
  std::int64_t* to_integer = integer_block.mutable_data();
  double* to_real = real_block.mutable_data();
  filled(rows.size() * (l.integers.size() + l.reals.size()), [&] {
    for (const auto field : l.integers)
      for (const Row* r : rows) *to_integer++ = r->*field;
    for (const auto field : l.reals)
      for (const Row* r : rows) *to_real++ = decimal_value(r->*field);
  });
  const std::vector<py::ssize_t> text_shape{static_cast<py::ssize_t>(l.texts.size()), n};
  py::array text_block(py::dtype("object"), text_shape);
  auto** to_text = static_cast<PyObject**>(text_block.mutable_data());
  std::vector<py::object> made(t.texts.size());
  for (const auto field : l.texts) {
    for (const Row* r : rows) {
      py::object& made_text = made[r->*field];
      if (!made_text) {
        const std::string_view s = t.text(r->*field);
        made_text = py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(
            s.data(), static_cast<Py_ssize_t>(s.size()), "surrogateescape"));
        if (!made_text) throw py::error_already_set();
      }
      PyObject* old = *to_text;
      *to_text++ = made_text.inc_ref().ptr();
      Py_XDECREF(old);
    }
  }
  return py::make_tuple(bits, integer_block, real_block, text_block);
}

py::bytes csv_bytes(const Output& out) {
  std::string text;
  {
    py::gil_scoped_release unlocked;
    text = df::csv_text(out->results);
  }
  return as_bytes(text);
}

// ---- A result in a pickle ----

template <class T>
py::bytes vector_bytes(const std::vector<T>& v) {
  return py::bytes(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

template <class T>
void vector_from(std::vector<T>& v, const py::bytes& b) {
  const std::string s = b;
  if (s.size() % sizeof(T) != 0) throw std::invalid_argument("not the state of a run's results");
  v.resize(s.size() / sizeof(T));
  std::memcpy(v.data(), s.data(), v.size() * sizeof(T));
}

// The rows as their bytes: a pickle goes to a process of the same build.
py::tuple table_state(const df::ResultTable& t) {
  return py::make_tuple(vector_bytes(t.rows), py::bytes(t.text_bytes), vector_bytes(t.texts));
}

df::ResultTable table_of(const py::tuple& s) {
  df::ResultTable t;
  if (s.size() != 3) throw std::invalid_argument("not the state of a run's results");
  vector_from(t.rows, s[0]);
  t.text_bytes = s[1].cast<std::string>();
  vector_from(t.texts, s[2]);
  if (!t.whole()) throw std::invalid_argument("not the state of a run's results");
  return t;
}

py::tuple output_state(const Output& o) {
  py::list charts;
  for (const auto& [name, svg] : o->charts) charts.append(py::make_tuple(name, as_bytes(svg)));
  return py::make_tuple(o->status, as_bytes(o->report), as_bytes(o->screen), as_bytes(o->err),
                        o->pdf ? py::object(as_bytes(*o->pdf)) : py::object(py::none()), charts,
                        table_state(o->results));
}

Output output_of(const py::tuple& s) {
  if (s.size() != 7) throw std::invalid_argument("not the state of a run");
  auto o = std::make_shared<df::RunResult>();
  o->status = s[0].cast<int>();
  o->report = s[1].cast<std::string>();
  o->screen = s[2].cast<std::string>();
  o->err = s[3].cast<std::string>();
  if (!s[4].is_none()) o->pdf = s[4].cast<std::string>();
  for (const py::handle c : s[5].cast<py::list>())
    o->charts.emplace_back(c.cast<py::tuple>()[0].cast<std::string>(),
                           c.cast<py::tuple>()[1].cast<std::string>());
  o->results = table_of(s[6].cast<py::tuple>());
  return o;
}

// A part of a run's bytes lent to Python as a read-only buffer
// (memoryview), without a copy; the view keeps the run's outcome alive.
struct BytesView {
  Output owner;
  const std::string* bytes;
};

BytesView view_of(const Output& o, const std::string& part) {
  if (part == "report") return {o, &o->report};
  if (part == "screen") return {o, &o->screen};
  if (part == "err") return {o, &o->err};
  throw py::value_error("a run's bytes are its report, screen or err, not " + part);
}

}  // namespace

void bind_run_output(py::module_& m) {
  m.def("frame_layout", &frame_layout, py::arg("layout"));
  py::class_<df::RunResult, Output>(m, "RunOutput")
      .def_property_readonly("status", [](const Output& o) { return o->status; })
      .def("report", [](const Output& o) { return as_bytes(o->report); })
      .def("screen", [](const Output& o) { return as_bytes(o->screen); })
      .def("err", [](const Output& o) { return as_bytes(o->err); })
      .def("pdf", [](const Output& o) {
        return o->pdf ? py::object(as_bytes(*o->pdf)) : py::object(py::none());
      })
      .def("charts", [](const Output& o) {
        py::dict charts;
        for (const auto& [name, svg] : o->charts) charts[py::str(name)] = as_bytes(svg);
        return charts;
      })
      .def("chart_frames", [](const Output& o) { return o->chart_frames; })
      .def("error", [](const Output& o) {
        return o->error ? py::object(error_object(*o->error)) : py::object(py::none());
      })
      .def("rows", [](const Output& o) { return o->results.size(); })
      .def("view", &view_of, py::arg("part"))
      .def("frame_blocks", &frame_blocks, py::arg("quantity") = py::none())
      .def("csv_bytes", &csv_bytes)
      .def(py::pickle(&output_state, &output_of));
  py::class_<BytesView>(m, "BytesView", py::buffer_protocol())
      .def_buffer([](BytesView& v) {
        return py::buffer_info(const_cast<char*>(v.bytes->data()), 1, "B", 1,
                               {static_cast<py::ssize_t>(v.bytes->size())}, {1}, true);
      });
}
