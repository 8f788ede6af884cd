#include "errors/where_line.h"

#include "errors/escaped.h"

namespace df {
namespace {

// Only the deck's reading and the arithmetic on its values are the deck's
// doing; --check can tell the cause of those.
bool deck_caused(const RunError& e) {
  if (!e.card || !e.line || !e.deck) return false;
  return e.math() || (e.statement == Statement::Read && e.file == *e.deck);
}

}  // namespace

std::string where_line(const RunError& e) {
  if (!deck_caused(e)) return "";
  std::string t = "- ";
  if (e.job) {
    t += "in job " + std::to_string(*e.job);
    if (e.basin) t += ", basin " + std::to_string(*e.basin);
    if (e.basin_title) t += " \"" + escaped(*e.basin_title) + "\"";
    t += ", ";
  }
  if (e.computing) t += "computing " + *e.computing + " from card ";
  else if (e.math()) t += "with the values of card ";
  else t += "reading card ";
  t += *e.card + " at line " + std::to_string(*e.line);
  t += " (run designflood --check " + escaped(*e.deck) + " for the cause)\r\n";
  return t;
}

}  // namespace df
