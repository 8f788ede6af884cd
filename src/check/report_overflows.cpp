#include "check/report_overflows.h"

#include <cmath>
#include <limits>

#include "recio/layout.h"

namespace df {
namespace {

// How large a value is, to find the largest that did not fit: an infinity
// or a NaN has no digits at all and ranks above every number.
double size_of(const Item& value) {
  if (value.kind == Item::Kind::Int) return std::fabs(static_cast<double>(value.i));
  if (!std::isfinite(value.f)) return std::numeric_limits<double>::infinity();
  return std::fabs(static_cast<double>(value.f));
}

std::string text_of(const Item& value) {
  return value.kind == Item::Kind::Int ? std::to_string(value.i) : shown(value.f);
}

std::string lines_text(long first, long last) {
  if (first == last) return "report line " + std::to_string(first);
  return "report lines " + std::to_string(first) + "-" + std::to_string(last);
}

// "A, B and C"; of more than three, "A, B, 3 more and F".
std::string all_of(const std::vector<std::string>& texts) {
  const std::size_t n = texts.size();
  std::string s = texts.front();
  if (n > 3) return s + ", " + texts[1] + ", " + std::to_string(n - 3) + " more and " + texts.back();
  for (std::size_t k = 1; k < n; ++k) s += (k + 1 == n ? " and " : ", ") + texts[k];
  return s;
}

}  // namespace

// The run computes with its cards in their order, so the blocks of the
// card it computes with are the last ones; only those are looked through (a
// card come back to after another would get a second block, and a second
// warning, never a wrong one).
ReportOverflows::Block& ReportOverflows::block_of(const FieldOverflow& field, long card) {
  for (auto b = blocks_.rbegin(); b != blocks_.rend() && b->card == card; ++b)
    if (b->layout == &field.layout) return *b;
  Block& b = blocks_.emplace_back();
  b.layout = &field.layout;
  b.card = card;
  return b;
}

void ReportOverflows::add(const FieldOverflow& field, long line, std::string_view computing,
                          const CardPlace& from) {
  Block& b = block_of(field, from.serial);
  if (!computing.empty() && (b.computing.empty() || b.computing.back() != computing))
    b.computing.emplace_back(computing);
  if (b.records == 0 || line != b.last_line) {
    ++b.records;
    if (b.records == 1) b.first_line = line;
    b.last_line = line;
  }
  if (b.fields++ == 0 || size_of(field.value) > size_of(b.value)) {
    b.value = field.value;
    b.descriptor = field.descriptor;
    b.width = field.width;
    b.digits = field.digits;
    b.column = field.column;
    b.line = line;
  }
}

namespace {

bool holds(const FieldRecord& f, const Item& value) {
  if (f.status != FieldStatus::Ok || f.how != FieldSeen::How::Read) return false;
  if (value.kind == Item::Kind::Int) return f.kind == Target::Kind::Int && f.i == value.i;
  return f.kind == Target::Kind::Real && f.f == value.f;
}

}  // namespace

// The field of the job's cards, up to the block's own, that holds the value
// as read: the report echoes it.  (The cards of the deck's own, J1 and J2,
// hold nothing the report shows.)
const FieldRecord* ReportOverflows::holder(const std::vector<CardRecord>& cards, std::size_t k,
                                           const Item& value, const CardRecord*& card) {
  const int job = cards[k].job;
  for (std::size_t n = k + 1; n-- > 0;) {
    if (cards[n].job != job) break;
    for (const FieldRecord& f : cards[n].fields)
      if (holds(f, value)) {
        card = &cards[n];
        return &f;
      }
  }
  return nullptr;
}

std::string ReportOverflows::message(const Block& b, const CardRecord* card,
                                     const CardRecord* holder, const FieldRecord* field) {
  const std::string_view shows = b.layout->shows();
  std::string m = shows.empty() ? std::string("a record of the report") : std::string(shows);
  m += " prints asterisks in " + std::to_string(b.records) +
       (b.records == 1 ? " line (" : " lines (") + lines_text(b.first_line, b.last_line) + ")";
  if (!b.computing.empty()) m += ", written while the run computes " + all_of(b.computing);
  m += ": ";
  std::string where = std::string(1, b.descriptor) + std::to_string(b.width);
  if (b.descriptor == 'F') where += "." + std::to_string(b.digits);
  where += " field at columns " + std::to_string(b.column) + "-" +
           std::to_string(b.column + static_cast<std::size_t>(b.width) - 1);
  if (b.records > 1) where += " of report line " + std::to_string(b.line);
  const std::string value = text_of(b.value);
  if (b.fields == 1)
    m += value + " does not fit its " + where;
  else
    m += std::to_string(b.fields) + " values do not fit their fields, the largest " + value +
         " in the " + where;
  if (field)
    m += "; it is " + holder->field_name(*field) + " = " + value + " of card " + holder->label();
  else if (card)
    m += "; it comes from the values of card " + card->label();
  return m;
}

void ReportOverflows::warn(const std::vector<CardRecord>& cards, Findings& findings) {
  for (const Block& b : blocks_) {
    const bool known = b.card >= 1 && b.card <= static_cast<long>(cards.size());
    const std::size_t k = known ? static_cast<std::size_t>(b.card - 1) : 0;
    const CardRecord* card = known ? &cards[k] : nullptr;
    const CardRecord* of = nullptr;
    const FieldRecord* field = known ? holder(cards, k, b.value, of) : nullptr;
    const std::string m = message(b, card, of, field);
    if (field) findings.at(Severity::Warning, *field, m);
    else if (card && card->first_line > 0) findings.at(Severity::Warning, *card, m);
    else findings.add(Severity::Warning, 1, 1, 1, m);
  }
  blocks_.clear();
}

}  // namespace df
