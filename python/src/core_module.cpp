// designflood._core: the run and the check of a deck as calls from Python.
// A deck runs with the interpreter's lock released, so that decks run side
// by side in threads (run_many, on threads kept from call to call) on as
// many processors as there are threads.  A run's outcome stays the engine's
// own (RunOutput, run_output.*) until Python reads a part of it: the
// report's bytes, a frame's blocks built as numpy arrays from the results'
// typed rows, the CSV written from the same rows.
#include <pybind11/functional.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deck_binding.h"
#include "deck_text.h"
#include "engine_rules.h"
#include "error_object.h"
#include "run_output.h"
#include "run_pool.h"
#include "session/check_deck_text.h"
#include "session/deck_analysis.h"
#include "session/run_deck.h"

#if DF_HAVE_CAIRO
// Declared only in a build with cairo, so drawing() is the one place that names it; a call from
// elsewhere would not compile in a build without cairo.
extern "C" const df_drawing_api* df_drawing_v4();
#endif

namespace py = pybind11;

namespace {

struct Options {
  bool results = true;  // the results as columns, for the frames and the CSV
  bool pdf = false;
  std::string paper = "fanfold";
  bool charts = false;
  bool chart_frames = false;  // each chart's frame without drawing it (the workbench)
  std::string report_path;
};

// A null pointer stands for a build that cannot draw. request_for and the module's `drawing`
// attribute both test for it.
const df_drawing_api* drawing() {
#if DF_HAVE_CAIRO
  return df_drawing_v4();
#else
  return nullptr;
#endif
}

df::RunRequest request_for(std::string cards, std::string deck_name, const Options& o) {
  if ((o.pdf || o.charts) && !drawing())
    throw std::runtime_error("this build has no PDF and chart drawing (cairo was not found "
                             "when it was built)");
  df::RunRequest r;
  r.cards = std::move(cards);
  r.deck_name = std::move(deck_name);
  r.results = o.results;
  r.pdf = o.pdf;
  r.paper = o.paper;
  r.charts = o.charts;
  r.chart_frames = o.chart_frames;
  r.report_path = o.report_path;
  r.drawing = drawing();
  return r;
}

// Goes by pointer and length and decodes nothing, so a zero byte or text that is not UTF-8 reaches
// Python unchanged.
py::bytes as_bytes(const std::string& s) { return py::bytes(s.data(), s.size()); }

// A request to stop runs under way, set from any thread (the workbench's
// server gives up a run past its time; Ctrl-C); the runs read it before
// each record and end with F6905.
struct StopFlag {
  std::atomic<bool> value{false};
  void set() { value.store(true); }
  void clear() { value.store(false); }
  bool is_set() const { return value.load(); }
};

Output run(std::string cards, std::string deck_name, const Options& o, const StopFlag* stop) {
  df::RunRequest request = request_for(std::move(cards), std::move(deck_name), o);
  if (stop) request.stop = &stop->value;
  auto result = std::make_shared<df::RunResult>();
  {
    py::gil_scoped_release unlocked;
    *result = df::run_deck(request);
  }
  return result;
}

// Each thread takes the next deck not yet taken; the results stay in the
// order of the decks.  A deck whose run fails has its error in its place.
// `reports`, when not empty, names a report file for each deck.  A signal
// that Python turns into an exception (Ctrl-C: KeyboardInterrupt) sets
// `stop` (the caller's, or one of the call's own): the runs under way end
// at their next record, those not begun at their first, and the exception
// is raised once all have ended.
py::tuple run_many(RunPool& pool, const py::list& decks, int threads, const Options& o,
                  std::vector<std::string> reports, StopFlag* stop) {
  if (!reports.empty() && reports.size() != decks.size())
    throw std::invalid_argument("run_many: one report file a deck");
  StopFlag own;
  StopFlag& flag = stop ? *stop : own;
  // Each deck's cards and name stay in their bytes and str objects, which
  // the list holds and nothing changes: the threads copy them into their
  // requests, side by side.
  struct Given {
    std::string_view cards, name;
  };
  std::vector<Given> given;
  given.reserve(decks.size());
  for (const py::handle item : decks) {
    PyObject* pair = item.ptr();
    if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2 ||
        !PyBytes_Check(PyTuple_GET_ITEM(pair, 0)) || !PyUnicode_Check(PyTuple_GET_ITEM(pair, 1)))
      throw py::type_error("run_many: each deck is a pair of its cards' bytes and its name");
    PyObject* cards = PyTuple_GET_ITEM(pair, 0);
    Py_ssize_t size = 0;
    const char* name = PyUnicode_AsUTF8AndSize(PyTuple_GET_ITEM(pair, 1), &size);
    if (!name) throw py::error_already_set();
    given.push_back(Given{std::string_view(PyBytes_AS_STRING(cards),
                                           static_cast<std::size_t>(PyBytes_GET_SIZE(cards))),
                          std::string_view(name, static_cast<std::size_t>(size))});
  }
  const df::RunRequest shared = request_for("", "", o);
  std::vector<Output> results(given.size());
  bool interrupted = false;
  {
    py::gil_scoped_release unlocked;
    const auto work = [&](std::size_t k) {
      df::RunRequest request = shared;
      request.cards = std::string(given[k].cards);
      request.deck_name = std::string(given[k].name);
      request.stop = &flag.value;
      if (!reports.empty()) request.report_path = reports[k];
      results[k] = pool.sweeper().keep(df::run_deck(request));
    };
    const auto watch = [&] {
      if (interrupted) return;
      py::gil_scoped_acquire locked;
      if (PyErr_CheckSignals() != 0) {
        interrupted = true;
        flag.set();
      }
    };
    pool.run(given.size(), static_cast<std::size_t>(std::max(threads, 1)), work, watch);
  }
  if (interrupted) throw py::error_already_set();
  // The outcomes, and which of them have another status than 0 (the
  // errors, made into Python's only there).
  py::list out(results.size());
  py::list failed;
  for (std::size_t k = 0; k < results.size(); ++k) {
    if (results[k]->status != 0) failed.append(k);
    out[k] = py::cast(std::move(results[k]));
  }
  return py::make_tuple(out, failed);
}

py::object field_value(const df::FieldRecord& f) {
  if (f.status != df::FieldStatus::Ok || f.how != df::FieldSeen::How::Read) return py::none();
  switch (f.kind) {
    case df::Target::Kind::Int: return py::int_(f.i);
    case df::Target::Kind::Real: return py::float_(f.f);
    default: return deck_str(f.text);
  }
}

// How a value is typed in the field: the page's form writes it that way.
const char* field_kind(const df::FieldRecord& f) {
  switch (f.kind) {
    case df::Target::Kind::Int: return "integer";
    case df::Target::Kind::Real: return "real";
    default: return "text";
  }
}

py::list explained_lines(const df::DeckChecker& checker) {
  py::list out;
  for (const df::LineRecord& line : checker.lines()) {
    py::dict d;
    d["line"] = line.number;
    d["text"] = deck_str(line.text);
    py::list fields;
    if (line.card >= 0) {
      const df::CardRecord& card = checker.cards()[static_cast<std::size_t>(line.card)];
      d["card"] = std::string(card.id());
      d["what"] = deck_str(card.label());
      d["free_list"] = card.card->free_list();
      for (const df::FieldRecord& f : card.fields) {
        if (f.line != line.number) continue;
        const df::FieldName& n = card.card->field(f.item);
        py::dict fd;
        fd["name"] = deck_str(card.field_name(f));
        fd["unit"] = std::string(n.unit);
        fd["meaning"] = std::string(n.meaning);
        fd["first_column"] = f.column;
        fd["width"] = f.width;
        fd["text"] = deck_str(f.text);
        fd["value"] = field_value(f);
        fd["kind"] = field_kind(f);
        fd["decimals"] = f.decimals;
        fields.append(fd);
      }
    } else {
      d["card"] = py::none();
      d["what"] = "not read by the run";
      d["free_list"] = false;
    }
    d["fields"] = fields;
    out.append(d);
    // A stretch of blank lines taken alike is one record: a line each here.
    for (long n = line.number + 1; n <= line.last(); ++n) {
      py::dict more = d.attr("copy")();
      more["line"] = n;
      more["fields"] = py::list();
      out.append(more);
    }
  }
  return out;
}

py::dict check(std::string cards, std::string deck_name) {
  df::CheckResult r;
  {
    py::gil_scoped_release unlocked;
    r = df::check_deck_text(cards, deck_name);
  }
  py::dict d;
  d["status"] = r.status;
  d["err"] = as_bytes(r.err);
  d["explanation"] = deck_str(r.explanation);
  py::list diagnostics;
  for (std::size_t k = 0; k < r.diagnostics.size(); ++k) {
    const df::Diagnostic& g = r.diagnostics[k];
    py::dict e;
    e["line"] = g.line;
    e["column"] = g.first;
    e["last_column"] = g.last;
    e["card"] = g.card.empty() ? py::object(py::none()) : py::object(py::str(g.card));
    e["field"] = g.field.empty() ? py::object(py::none()) : py::object(py::str(g.field));
    e["severity"] = df::severity_name(g.severity);
    e["message"] = deck_str(g.message);
    e["text"] = deck_str(r.lines.at(k));
    diagnostics.append(e);
  }
  d["diagnostics"] = diagnostics;
  d["lines"] = r.checker ? explained_lines(*r.checker) : py::list();
  return d;
}

// The workbench's check as one JSON text (session/deck_analysis.h).
py::bytes analyse(std::string cards, std::string deck_name) {
  std::string json;
  {
    py::gil_scoped_release unlocked;
    json = df::deck_analysis_json(cards, deck_name);
  }
  return as_bytes(json);
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The designflood run and check of a deck, in this process.";
  py::class_<Options>(m, "Options")
      .def(py::init<>())
      .def_readwrite("results", &Options::results)
      .def_readwrite("pdf", &Options::pdf)
      .def_readwrite("paper", &Options::paper)
      .def_readwrite("charts", &Options::charts)
      .def_readwrite("chart_frames", &Options::chart_frames)
      .def_readwrite("report_path", &Options::report_path);
  bind_run_output(m);
  // A pool is never destroyed: its threads wait for work until the process
  // ends, and a child made by fork, which has none of them, must not wait
  // for them (it makes a pool of its own, runs.py).
  py::class_<RunPool, std::unique_ptr<RunPool, py::nodelete>>(m, "RunPool")
      .def(py::init<>())
      .def_property_readonly("threads", &RunPool::threads)
      .def("forsake", [](RunPool& pool) { pool.sweeper().orphan(); },
           "In a child made by fork: the pool's threads are not there.");
  py::class_<StopFlag>(m, "StopFlag",
                       "A request to stop the runs given it: set() from any thread, and "
                       "they end before their next record with F6905.")
      .def(py::init<>())
      .def("set", &StopFlag::set)
      .def("clear", &StopFlag::clear)
      .def("is_set", &StopFlag::is_set);
  m.def("run", &run, py::arg("cards"), py::arg("deck_name"), py::arg("options"),
        py::arg("stop") = nullptr);
  m.def("run_many", &run_many, py::arg("pool"), py::arg("decks"), py::arg("threads"),
        py::arg("options"), py::arg("reports") = std::vector<std::string>(),
        py::arg("stop") = nullptr);
  m.def("check", &check, py::arg("cards"), py::arg("deck_name"));
  m.def("analyse", &analyse, py::arg("cards"), py::arg("deck_name"));
  // The severity names, least first, as the check writes them.
  py::tuple severities(std::size(df::kSeverities));
  for (std::size_t k = 0; k < std::size(df::kSeverities); ++k)
    severities[k] = df::severity_name(df::kSeverities[k]);
  m.attr("severities") = severities;
  m.attr("drawing") = drawing() != nullptr;
  bind_engine_rules(m);
#if DF_HAVE_DECK_MODEL
  bind_deck_model(m);
  bind_field_rules(m);
#endif
}
