/*
 * Reports an index outside an Array or Table as a fault.
 */
#include "arith/array.h"

#include <string>

#include "errors/error.h"

namespace df {

void raise_index(std::size_t index, std::size_t capacity) {
  // Signed again, so that index -1 prints as -1.
  raise_fault(fnum::kIndexFault, Statement::Array,
              "index " + std::to_string(static_cast<long long>(index)) + " outside an array of " +
                  std::to_string(capacity) + " entries");
}

}  // namespace df
