// designflood._core: the run and the check of a deck as calls from Python.
// A deck runs with the interpreter's lock released, so that decks run side
// by side in threads (run_many) on as many processors as there are threads.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "deck_binding.h"
#include "error_object.h"
#include "session/check_deck_text.h"
#include "session/run_deck.h"

#if DF_HAVE_CAIRO
extern "C" const df_drawing_api* df_drawing_v4();
#endif

namespace py = pybind11;

namespace {

struct Options {
  bool csv = true;
  bool pdf = false;
  std::string paper = "fanfold";
  bool charts = false;
  std::string report_path;
};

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
  r.csv = o.csv;
  r.pdf = o.pdf;
  r.paper = o.paper;
  r.charts = o.charts;
  r.report_path = o.report_path;
  r.drawing = drawing();
  return r;
}

py::bytes as_bytes(const std::string& s) { return py::bytes(s.data(), s.size()); }

py::dict result_dict(const df::RunResult& r) {
  py::dict d;
  d["status"] = r.status;
  d["report"] = as_bytes(r.report);
  d["screen"] = as_bytes(r.screen);
  d["err"] = as_bytes(r.err);
  d["csv"] = as_bytes(r.csv);
  d["pdf"] = r.pdf ? py::object(as_bytes(*r.pdf)) : py::object(py::none());
  py::dict charts;
  for (const auto& [name, svg] : r.charts) charts[py::str(name)] = as_bytes(svg);
  d["charts"] = charts;
  if (r.error) {
    d["error"] = error_object(*r.error);
  } else {
    d["error"] = py::none();
  }
  return d;
}

py::dict run(std::string cards, std::string deck_name, const Options& o) {
  df::RunRequest request = request_for(std::move(cards), std::move(deck_name), o);
  df::RunResult result;
  {
    py::gil_scoped_release unlocked;
    result = df::run_deck(request);
  }
  return result_dict(result);
}

// Each thread takes the next deck not yet taken; the results stay in the
// order of the decks.  A deck whose run fails has its error in its place.
// `reports`, when not empty, names a report file for each deck.
py::list run_many(std::vector<std::pair<std::string, std::string>> decks, int threads,
                  const Options& o, std::vector<std::string> reports) {
  if (!reports.empty() && reports.size() != decks.size())
    throw std::invalid_argument("run_many: one report file a deck");
  std::vector<df::RunRequest> requests;
  requests.reserve(decks.size());
  for (auto& [cards, name] : decks) requests.push_back(request_for(cards, name, o));
  for (std::size_t k = 0; k < reports.size(); ++k) requests[k].report_path = reports[k];
  std::vector<df::RunResult> results(requests.size());
  {
    py::gil_scoped_release unlocked;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t k; (k = next.fetch_add(1)) < requests.size();)
        results[k] = df::run_deck(requests[k]);
    };
    const std::size_t n = std::max<std::size_t>(
        1, std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), requests.size()));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < n; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
  }
  py::list out;
  for (const df::RunResult& r : results) out.append(result_dict(r));
  return out;
}

py::object field_value(const df::FieldRecord& f) {
  if (f.status != df::FieldStatus::Ok || f.how != df::FieldSeen::How::Read) return py::none();
  switch (f.kind) {
    case df::Target::Kind::Int: return py::int_(f.i);
    case df::Target::Kind::Real: return py::float_(f.f);
    default: return py::str(f.text);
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
    d["text"] = line.text;
    py::list fields;
    if (line.card >= 0) {
      const df::CardRecord& card = checker.cards()[static_cast<std::size_t>(line.card)];
      d["card"] = std::string(card.id());
      d["what"] = card.label();
      d["free_list"] = card.card->free_list();
      for (const df::FieldRecord& f : card.fields) {
        if (f.line != line.number) continue;
        const df::FieldName& n = card.card->field(f.item);
        py::dict fd;
        fd["name"] = card.field_name(f);
        fd["unit"] = std::string(n.unit);
        fd["meaning"] = std::string(n.meaning);
        fd["first_column"] = f.column;
        fd["width"] = f.width;
        fd["text"] = f.text;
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
  d["explanation"] = r.explanation;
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
    e["message"] = g.message;
    e["text"] = r.lines.at(k);
    diagnostics.append(e);
  }
  d["diagnostics"] = diagnostics;
  d["lines"] = r.checker ? explained_lines(*r.checker) : py::list();
  return d;
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The designflood run and check of a deck, in this process.";
  py::class_<Options>(m, "Options")
      .def(py::init<>())
      .def_readwrite("csv", &Options::csv)
      .def_readwrite("pdf", &Options::pdf)
      .def_readwrite("paper", &Options::paper)
      .def_readwrite("charts", &Options::charts)
      .def_readwrite("report_path", &Options::report_path);
  m.def("run", &run, py::arg("cards"), py::arg("deck_name"), py::arg("options"));
  m.def("run_many", &run_many, py::arg("decks"), py::arg("threads"), py::arg("options"),
        py::arg("reports") = std::vector<std::string>());
  m.def("check", &check, py::arg("cards"), py::arg("deck_name"));
  // The severity names, least first, as the check writes them.
  py::tuple severities(std::size(df::kSeverities));
  for (std::size_t k = 0; k < std::size(df::kSeverities); ++k)
    severities[k] = df::severity_name(df::kSeverities[k]);
  m.attr("severities") = severities;
  m.attr("drawing") = drawing() != nullptr;
#if DF_HAVE_DECK_MODEL
  bind_deck_model(m);
#endif
}
