// A number too wide for its field is written as asterisks: the report shows
// that the value did not fit, not what it was.  A unit may carry a watch
// (a deck check) that the writer tells of each such field, with the layout,
// the field, the value and the record; without one the writer looks for
// nothing, and a run pays nothing for it.
#pragma once

#include <cstddef>

#include "recio/item.h"

namespace df {

class Layout;

struct FieldOverflow {
  const Layout& layout;
  char descriptor;     // 'I' or 'F'
  int width;
  int digits;          // after the point, for Fw.d
  std::size_t column;  // the field's first column in its record, from 1
  std::size_t record;  // which record of the call, from 1
  std::size_t item;    // which item of the call, from 1
  Item value;
};

class OverflowWatch {
 public:
  virtual ~OverflowWatch() = default;
  virtual void overflowed(const FieldOverflow& field) = 0;
};

}  // namespace df
