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
#include "recio/shortest_text.h"
#include "session/check_deck_text.h"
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

template <class T, class From>
py::array_t<T> column(const std::vector<std::size_t>& rows, const std::vector<From>& from) {
  py::array_t<T> out(static_cast<py::ssize_t>(rows.size()));
  T* to = out.mutable_data();
  filled(rows.size(), [&] {
    for (std::size_t k = 0; k < rows.size(); ++k) to[k] = static_cast<T>(from[rows[k]]);
  });
  return out;
}

py::array_t<double> real_column(const std::vector<std::size_t>& rows,
                                const std::vector<float>& from) {
  py::array_t<double> out(static_cast<py::ssize_t>(rows.size()));
  double* to = out.mutable_data();
  filled(rows.size(), [&] {
    for (std::size_t k = 0; k < rows.size(); ++k) to[k] = decimal_value(from[rows[k]]);
  });
  return out;
}

bool any_present(const std::vector<std::size_t>& rows, const std::vector<float>& from) {
  for (const std::size_t k : rows)
    if (!std::isnan(from[k])) return true;
  return rows.empty();
}

// A column of texts: one str a distinct text, shared by its rows.
py::array text_column(const std::vector<std::size_t>& rows, const df::ResultTable& t,
                      const std::vector<std::uint32_t>& from) {
  std::vector<py::object> made(t.texts.size());
  const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(rows.size())};
  py::array out(py::dtype("object"), shape);
  auto** to = static_cast<PyObject**>(out.mutable_data());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    py::object& text = made[from[rows[k]]];
    if (!text) {
      const std::string& s = t.texts[from[rows[k]]];
      text = py::reinterpret_steal<py::object>(
          PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "surrogateescape"));
      if (!text) throw py::error_already_set();
    }
    PyObject* old = to[k];
    to[k] = text.inc_ref().ptr();
    Py_XDECREF(old);
  }
  return out;
}

// The rows of one quantity ("flood_peak"), or every row (None), as columns
// by the CSV's names, in its order.  A quantity's own columns leave out its
// constant labels (the quantity, and but for the inputs the name and the
// unit) and the reals that none of its rows has.
py::dict frame_columns(const Output& out, std::optional<std::string> quantity) {
  const df::ResultTable& t = out->results;
  std::vector<std::size_t> rows;
  rows.reserve(t.size());
  if (quantity) {
    std::uint32_t code = 0;
    while (code < t.texts.size() && t.texts[code] != *quantity) ++code;
    for (std::size_t k = 0; k < t.size(); ++k)
      if (t.quantity[k] == code) rows.push_back(k);
  } else {
    for (std::size_t k = 0; k < t.size(); ++k) rows.push_back(k);
  }
  const bool labels = !quantity || *quantity == "input";
  py::dict d;
  d["job"] = column<std::int64_t>(rows, t.job);
  d["basin"] = column<std::int64_t>(rows, t.basin);
  d["title"] = text_column(rows, t, t.title);
  d["method"] = column<std::int64_t>(rows, t.method);
  if (!quantity) d["quantity"] = text_column(rows, t, t.quantity);
  if (labels) {
    d["name"] = text_column(rows, t, t.name);
    d["unit"] = text_column(rows, t, t.unit);
  }
  d["return_period_years"] = column<std::int64_t>(rows, t.return_period_years);
  d["step"] = column<std::int64_t>(rows, t.step);
  if (!quantity || any_present(rows, t.time_h)) d["time_h"] = real_column(rows, t.time_h);
  if (!quantity || any_present(rows, t.coefficient))
    d["coefficient"] = real_column(rows, t.coefficient);
  d["value"] = real_column(rows, t.value);
  if (!quantity || any_present(rows, t.francou_rodier_k))
    d["francou_rodier_k"] = real_column(rows, t.francou_rodier_k);
  return d;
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
  v.resize(s.size() / sizeof(T));
  std::memcpy(v.data(), s.data(), v.size() * sizeof(T));
}

py::tuple table_state(const df::ResultTable& t) {
  return py::make_tuple(vector_bytes(t.job), vector_bytes(t.basin), vector_bytes(t.method),
                        vector_bytes(t.return_period_years), vector_bytes(t.step),
                        vector_bytes(t.title), vector_bytes(t.quantity), vector_bytes(t.name),
                        vector_bytes(t.unit), vector_bytes(t.time_h),
                        vector_bytes(t.coefficient), vector_bytes(t.value),
                        py::cast(t.texts), vector_bytes(t.francou_rodier_k));
}

df::ResultTable table_of(const py::tuple& s) {
  df::ResultTable t;
  if (s.size() != 14) throw std::invalid_argument("not the state of a run's results");
  vector_from(t.job, s[0]);
  vector_from(t.basin, s[1]);
  vector_from(t.method, s[2]);
  vector_from(t.return_period_years, s[3]);
  vector_from(t.step, s[4]);
  vector_from(t.title, s[5]);
  vector_from(t.quantity, s[6]);
  vector_from(t.name, s[7]);
  vector_from(t.unit, s[8]);
  vector_from(t.time_h, s[9]);
  vector_from(t.coefficient, s[10]);
  vector_from(t.value, s[11]);
  t.texts = s[12].cast<std::vector<std::string>>();
  vector_from(t.francou_rodier_k, s[13]);
  const std::size_t n = t.size();
  for (const std::size_t size : {t.job.size(), t.basin.size(), t.method.size(),
                                 t.return_period_years.size(), t.step.size(), t.title.size(),
                                 t.quantity.size(), t.name.size(), t.unit.size(),
                                 t.time_h.size(), t.coefficient.size(),
                                 t.francou_rodier_k.size()})
    if (size != n) throw std::invalid_argument("the columns of a run's results differ in length");
  for (const auto* texts : {&t.title, &t.quantity, &t.name, &t.unit})
    for (const std::uint32_t k : *texts)
      if (k >= t.texts.size()) throw std::invalid_argument("a text of a run's results is missing");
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
py::list run_many(RunPool& pool, std::vector<std::pair<std::string, std::string>> decks,
                  int threads, const Options& o, std::vector<std::string> reports,
                  StopFlag* stop) {
  if (!reports.empty() && reports.size() != decks.size())
    throw std::invalid_argument("run_many: one report file a deck");
  StopFlag own;
  StopFlag& flag = stop ? *stop : own;
  std::vector<df::RunRequest> requests;
  requests.reserve(decks.size());
  for (auto& [cards, name] : decks) {
    requests.push_back(request_for(std::move(cards), name, o));
    requests.back().stop = &flag.value;
  }
  for (std::size_t k = 0; k < reports.size(); ++k) requests[k].report_path = reports[k];
  std::vector<Output> results(requests.size());
  bool interrupted = false;
  {
    py::gil_scoped_release unlocked;
    const auto work = [&](std::size_t k) {
      results[k] = std::make_shared<df::RunResult>(df::run_deck(requests[k]));
    };
    const auto watch = [&] {
      if (interrupted) return;
      py::gil_scoped_acquire locked;
      if (PyErr_CheckSignals() != 0) {
        interrupted = true;
        flag.set();
      }
    };
    pool.run(requests.size(), static_cast<std::size_t>(std::max(threads, 1)), work, watch);
  }
  if (interrupted) throw py::error_already_set();
  py::list out;
  for (Output& r : results) out.append(py::cast(std::move(r)));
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
      .def("frame_columns", &frame_columns, py::arg("quantity") = py::none())
      .def("csv_bytes", &csv_bytes)
      .def(py::pickle(&output_state, &output_of));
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
  // The shortest text that reads back as the same single-precision value.
  m.def("shortest_text", [](float v) { return df::shortest_text(v); });
  m.def("check", &check, py::arg("cards"), py::arg("deck_name"));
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
