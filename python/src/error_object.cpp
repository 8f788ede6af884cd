#include "error_object.h"

#include "deck_text.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>

namespace py = pybind11;

namespace {

template <class T>
py::object optional(const std::optional<T>& v) {
  return v ? py::cast(*v) : py::object(py::none());
}

}  // namespace

py::dict error_object(const df::RunError& error) {
  py::dict e;
  e["text"] = py::bytes(error.text);
  e["status"] = error.status;
  e["number"] = error.number;
  e["code"] = error.code();
  e["statement"] = std::string(df::statement_name(error.statement));
  e["file"] = deck_str(error.file);
  e["description"] = deck_str(error.description);
  e["line"] = optional(error.line);
  e["first_column"] = optional(error.first_column);
  e["last_column"] = optional(error.last_column);
  e["field_text"] = deck_str(error.field_text);
  e["job"] = optional(error.job);
  e["basin"] = optional(error.basin);
  e["basin_title"] = deck_str(error.basin_title);
  e["card"] = optional(error.card);
  e["computing"] = optional(error.computing);
  return e;
}
