// deck_schema: writes the JSON Schema of the JSON form of a deck on standard
// output.  `cmake --build build --target deck_schema_file` puts it in
// docs/deck.schema.json, where editors find it.
#include <cstdio>
#include <string>

#include "deck/deck_schema.h"

int main() {
  const std::string schema = df::deck_schema();
  return std::fwrite(schema.data(), 1, schema.size(), stdout) == schema.size() ? 0 : 1;
}
