// designflood._core: the run and the check of a deck as calls from Python.
// A deck runs with the interpreter's lock released, so that decks run side
// by side in threads (run_many, on threads kept from call to call) on as
// many processors as there are threads.  A run's outcome stays the engine's
// own (RunOutput) until Python reads a part of it: the report's bytes, a
// frame's columns built as numpy arrays from the results' typed columns, the
// CSV written from the same columns.
#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "deck_binding.h"
#include "deck_text.h"
#include "error_object.h"
#include "export/csv_results.h"
#include "session/check_deck_text.h"
#include "session/deck_analysis.h"
#include "session/run_deck.h"

#if DF_HAVE_CAIRO
extern "C" const df_drawing_api* df_drawing_v4();
#endif

namespace py = pybind11;

namespace {

struct Options {
  bool results = true;  // the results as columns, for the frames and the CSV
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
  r.results = o.results;
  r.pdf = o.pdf;
  r.paper = o.paper;
  r.charts = o.charts;
  r.report_path = o.report_path;
  r.drawing = drawing();
  return r;
}

py::bytes as_bytes(const std::string& s) { return py::bytes(s.data(), s.size()); }

// A run's outcome as Python holds it: the run's own result, shared, each
// part turned into a Python object only when it is read.
using Output = std::shared_ptr<df::RunResult>;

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

// The rows of one quantity ("flood_peak"), or every row (None), as the
// blocks of a data frame: the names of its columns, by the CSV's names in
// its order, then one two-dimensional array a kind (integers as int64,
// reals as float64, texts as str), a column a line, each with the places of
// its columns among the names.  A quantity's own columns leave out its
// constant labels (the quantity, and but for the inputs the name and the
// unit) and the reals that none of its rows has.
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
  const bool labels = !quantity || *quantity == "input";
  std::vector<const char*> names;
  std::vector<std::int32_t Row::*> integers;
  std::vector<float Row::*> reals;
  std::vector<std::uint32_t Row::*> texts;
  std::vector<py::ssize_t> integer_places, real_places, text_places;
  const auto integer = [&](const char* name, std::int32_t Row::*field) {
    integer_places.push_back(static_cast<py::ssize_t>(names.size()));
    names.push_back(name);
    integers.push_back(field);
  };
  const auto real = [&](const char* name, float Row::*field) {
    if (quantity && !any_present(rows, field)) return;
    real_places.push_back(static_cast<py::ssize_t>(names.size()));
    names.push_back(name);
    reals.push_back(field);
  };
  const auto text = [&](const char* name, std::uint32_t Row::*field) {
    text_places.push_back(static_cast<py::ssize_t>(names.size()));
    names.push_back(name);
    texts.push_back(field);
  };
  integer("job", &Row::job);
  integer("basin", &Row::basin);
  text("title", &Row::title);
  integer("method", &Row::method);
  if (!quantity) text("quantity", &Row::quantity);
  if (labels) {
    text("name", &Row::name);
    text("unit", &Row::unit);
  }
  integer("return_period_years", &Row::return_period_years);
  integer("step", &Row::step);
  real("time_h", &Row::time_h);
  real("coefficient", &Row::coefficient);
  real("value", &Row::value);
  real("francou_rodier_k", &Row::francou_rodier_k);

  const auto n = static_cast<py::ssize_t>(rows.size());
  py::array_t<std::int64_t> integer_block({static_cast<py::ssize_t>(integers.size()), n});
  py::array_t<double> real_block({static_cast<py::ssize_t>(reals.size()), n});
  std::int64_t* to_integer = integer_block.mutable_data();
  double* to_real = real_block.mutable_data();
  filled(rows.size() * (integers.size() + reals.size()), [&] {
    for (const auto field : integers)
      for (const Row* r : rows) *to_integer++ = r->*field;
    for (const auto field : reals)
      for (const Row* r : rows) *to_real++ = decimal_value(r->*field);
  });
  const std::vector<py::ssize_t> text_shape{static_cast<py::ssize_t>(texts.size()), n};
  py::array text_block(py::dtype("object"), text_shape);
  auto** to_text = static_cast<PyObject**>(text_block.mutable_data());
  std::vector<py::object> made(t.texts.size());
  for (const auto field : texts) {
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
  py::tuple column_names(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) column_names[k] = py::str(names[k]);
  return py::make_tuple(column_names, integer_block, py::cast(integer_places), real_block,
                        py::cast(real_places), text_block, py::cast(text_places));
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

// ---- The runs ----

// Threads kept from one run_many to the next: each call hands its decks to
// as many of them as it asks for, while the calling thread watches for a
// stop from outside (Ctrl-C).  Calls from several Python threads take their
// turns.
class RunPool {
 public:
  RunPool() = default;
  RunPool(const RunPool&) = delete;
  RunPool& operator=(const RunPool&) = delete;
  ~RunPool() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  std::size_t threads() const { return workers_.size(); }

  // work(k) for every k below count, on `threads` of the kept threads;
  // the calling thread meanwhile calls watch() every 50 ms.
  void run(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work,
           const std::function<void()>& watch) {
    std::lock_guard<std::mutex> turn(turn_);
    threads = std::max<std::size_t>(1, std::min(threads, count));
    std::unique_lock<std::mutex> lock(m_);
    while (workers_.size() < threads) workers_.emplace_back([this] { serve(); });
    work_ = &work;
    count_ = count;
    next_ = 0;
    wanted_ = threads;
    joined_ = 0;
    taken_ = 0;
    ++batch_;
    wake_.notify_all();
    while (!done_.wait_for(lock, std::chrono::milliseconds(50),
                           [this] { return taken_ == count_ && active_ == 0; })) {
      lock.unlock();
      watch();
      lock.lock();
    }
    wanted_ = joined_;  // a helper that wakes late finds the batch closed
    work_ = nullptr;
  }

 private:
  // Takes decks until none is left; the count of those done is counted
  // under the lock by the caller of take.
  std::size_t take(const std::function<void(std::size_t)>& work) {
    std::size_t done = 0;
    for (std::size_t k; (k = next_.fetch_add(1)) < count_; ++done) work(k);
    return done;
  }

  void serve() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || (batch_ != seen && joined_ < wanted_); });
      if (stopping_) return;
      seen = batch_;
      ++joined_;
      ++active_;
      const std::function<void(std::size_t)>& work = *work_;
      lock.unlock();
      const std::size_t done = take(work);
      lock.lock();
      taken_ += done;
      if (--active_ == 0) done_.notify_all();
    }
  }

  std::mutex turn_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> workers_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::size_t wanted_ = 0, joined_ = 0, active_ = 0, taken_ = 0;
  std::uint64_t batch_ = 0;
  bool stopping_ = false;
};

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
py::list run_many(RunPool& pool, const py::list& decks, int threads, const Options& o,
                  std::vector<std::string> reports, StopFlag* stop) {
  if (!reports.empty() && reports.size() != decks.size())
    throw std::invalid_argument("run_many: one report file a deck");
  StopFlag own;
  StopFlag& flag = stop ? *stop : own;
  // Each deck's cards stay in their bytes object, which the list holds and
  // nothing changes: the threads copy them into their requests, side by side.
  struct Given {
    std::string_view cards;
    std::string name;
  };
  std::vector<Given> given;
  given.reserve(decks.size());
  for (const py::handle item : decks) {
    const auto pair = item.cast<py::tuple>();
    if (pair.size() != 2 || !PyBytes_Check(pair[0].ptr()))
      throw py::type_error("run_many: each deck is a pair of its cards' bytes and its name");
    char* data = nullptr;
    Py_ssize_t size = 0;
    PyBytes_AsStringAndSize(pair[0].ptr(), &data, &size);
    given.push_back(Given{std::string_view(data, static_cast<std::size_t>(size)),
                          pair[1].cast<std::string>()});
  }
  const df::RunRequest shared = request_for("", "", o);
  std::vector<Output> results(given.size());
  bool interrupted = false;
  {
    py::gil_scoped_release unlocked;
    const auto work = [&](std::size_t k) {
      df::RunRequest request = shared;
      request.cards = std::string(given[k].cards);
      request.deck_name = given[k].name;
      request.stop = &flag.value;
      if (!reports.empty()) request.report_path = reports[k];
      results[k] = std::make_shared<df::RunResult>(df::run_deck(request));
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
  py::list out(results.size());
  for (std::size_t k = 0; k < results.size(); ++k) out[k] = py::cast(std::move(results[k]));
  return out;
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
      .def_readwrite("report_path", &Options::report_path);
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
  py::class_<RunPool>(m, "RunPool")
      .def(py::init<>())
      .def_property_readonly("threads", &RunPool::threads);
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
#if DF_HAVE_DECK_MODEL
  bind_deck_model(m);
  bind_field_rules(m);
#endif
}
