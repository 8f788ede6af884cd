/*
 * Builds a Python dict from a run's error, its deck texts escaped for display and some repeated as
 * raw bytes under "bytes". An optional part that is absent becomes None, so its key is there
 * either way. All of it makes Python objects, so the caller must hold the GIL.
 */
#include "error_object.h"

#include <optional>
#include <string>

namespace py = pybind11;

py::object shown(const std::string& text) {
  // The escape cannot be undone: the byte E9 and a text already holding the four characters \xe9
  // come out the same, and only the raw bytes tell them apart.
  PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()),
                                     "backslashreplace");
  if (!s) throw py::error_already_set();
  // The decoder returned a new reference; taking another here would leak the string.
  return py::reinterpret_steal<py::object>(s);
}

namespace {

py::object shown_if(const std::optional<std::string>& text) {
  return text ? shown(*text) : py::object(py::none());
}

template <class T>
py::object optional(const std::optional<T>& v) {
  return v ? py::cast(*v) : py::object(py::none());
}

py::object raw(const std::optional<std::string>& text) {
  return text ? py::object(py::bytes(*text)) : py::object(py::none());
}

}  // namespace

py::dict error_object(const df::RunError& error) {
  py::dict e;
  e["text"] = py::bytes(error.text);
  e["status"] = error.status;
  e["number"] = error.number;
  e["code"] = error.code();
  e["statement"] = std::string(df::statement_name(error.statement));
  e["file"] = shown(error.file);
  e["description"] = shown(error.description);
  e["line"] = optional(error.line);
  e["first_column"] = optional(error.first_column);
  e["last_column"] = optional(error.last_column);
  e["field_text"] = shown_if(error.field_text);
  e["job"] = optional(error.job);
  e["basin"] = optional(error.basin);
  e["basin_title"] = shown_if(error.basin_title);
  e["card"] = shown_if(error.card);
  e["computing"] = shown_if(error.computing);
  // The texts' own bytes, for a deck whose texts are not UTF-8.
  py::dict bytes;
  bytes["file"] = py::bytes(error.file);
  bytes["description"] = py::bytes(error.description);
  bytes["field_text"] = raw(error.field_text);
  bytes["basin_title"] = raw(error.basin_title);
  e["bytes"] = bytes;
  return e;
}
