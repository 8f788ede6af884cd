// The deck's text, and a message that quotes it, as Python text.  A deck is
// bytes, and not all of them UTF-8 (a Latin-1 title): its UTF-8 becomes
// characters and every other byte the lone surrogate of Python's
// "surrogateescape", so that no deck fails to convert and
// text.encode("utf-8", "surrogateescape") gives its bytes back.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <string_view>

inline pybind11::str deck_str(std::string_view text) {
  PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()),
                                     "surrogateescape");
  if (!s) throw pybind11::error_already_set();
  return pybind11::reinterpret_steal<pybind11::str>(s);
}

inline pybind11::str deck_str(const std::string& text) { return deck_str(std::string_view(text)); }

inline pybind11::object deck_str(const std::optional<std::string>& text) {
  return text ? pybind11::object(deck_str(std::string_view(*text)))
              : pybind11::object(pybind11::none());
}
