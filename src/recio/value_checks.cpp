/*
 * Turns doubtful field values of a card into warnings and notes in the caller's Findings, leaving
 * the card unchanged. The checks that take a key look their field up through read_field, so a
 * field that did not read brings no warning although its value then counts as zero. The two scans,
 * check_least and unused_field, walk the card's fields instead and test the status themselves.
 */
#include "recio/value_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace df {
namespace {

std::string with_unit(const CardRecord& card, const FieldRecord& f) {
  std::string s = value_text(f);
  const std::string_view unit = card.card->field(f.item).unit;
  if (!unit.empty()) s += " " + std::string(unit);
  return s;
}

// Null both for a field the card has no record of and for one whose status is not Ok, so callers
// need a single test.
const FieldRecord* read_field(const CardRecord& card, std::size_t key) {
  const FieldRecord* f = card.field(key);
  return f && f->status == FieldStatus::Ok ? f : nullptr;
}

std::string name_of(const CardRecord& card, std::size_t key) {
  return std::string(card.card->field(key).name);
}

// "0.65" of 65: a percentage written as the fraction it stands for.
std::string as_fraction(float percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(percent) / 100.0);
  return text;
}

// With two decimals and a least of 1, a typed 65 reads 0.65 and is caught, while 650 reads 6.5 and
// passes. The size is compared without its sign, and zero is left out because no shift of the
// point changes it.
bool too_small(const FieldRecord& f, float least) {
  return f.kind == Target::Kind::Real && f.decimals != 0 && !f.has_point() &&
         f.status == FieldStatus::Ok && f.f != 0.0f && std::fabs(f.f) < least;
}

void warn_too_small(const CardRecord& card, const FieldRecord& f, Findings& out) {
  const std::string typed = f.digits();
  // Only signs and digits can take a point at the end; for a text such as 65E1 that would not make
  // a number, so it gets the general advice.
  const bool plain = typed.find_first_not_of("+-0123456789") == std::string::npos;
  out.at(Severity::Warning, f,
         quoted(typed) + " has no decimal point, so its last " + std::to_string(f.decimals) +
             " digits are decimals: " + card.field_name(f) + " reads " + with_unit(card, f) +
             ", which looks " + (f.decimals == 2 ? "a hundred" : "a thousand") +
             " times too small" +
             (plain ? "; type `" + typed + ".` for " + typed
                    : "; type the value with its decimal point"));
}

}  // namespace

std::string value_text(const FieldRecord& f) {
  return f.kind == Target::Kind::Int ? std::to_string(f.i) : shown(f.f);
}

std::string quoted(std::string_view text) { return "`" + std::string(text) + "`"; }

std::string columns(const FieldRecord& f) {
  const std::size_t last = f.end();
  // A field of one column ends where it begins, since end() is the last column itself and not the
  // one after.
  if (last <= f.column) return "column " + std::to_string(f.column);
  return "columns " + std::to_string(f.column) + "-" + std::to_string(last);
}

float real_of(const CardRecord& card, std::size_t key) {
  const FieldRecord* f = read_field(card, key);
  return f ? f->f : 0.0f;
}

std::int32_t int_of(const CardRecord& card, std::size_t key) {
  const FieldRecord* f = read_field(card, key);
  return f ? f->i : 0;
}

// An Ok status is not enough here: a field left empty by a list can have it too, and only
// How::Read tells the two apart.
bool given(const CardRecord& card, std::size_t key) {
  const FieldRecord* f = read_field(card, key);
  return f && f->how == FieldSeen::How::Read;
}

std::string is(const CardRecord& card, std::size_t key, const std::string& value) {
  return name_of(card, key) + " = " + value;
}

void warn_if(bool bad, const CardRecord& card, std::size_t key, const std::string& why,
             Findings& out) {
  const FieldRecord* f = read_field(card, key);
  if (bad && f) out.at(Severity::Warning, *f, why);
}

void check_least(const CardRecord& card, std::initializer_list<Least> least, Findings& out) {
  const std::size_t last = card.card->named_fields() - 1;
  for (const FieldRecord& f : card.fields)
    for (const Least& l : least) {
      // An item past the last named field counts under that last name: with 5 names, last is 4,
      // and item 7 is compared with key 4.
      if (std::min(f.item, last) != l.key || !too_small(f, l.least)) continue;
      warn_too_small(card, f, out);
      // One warning for a field is enough, even if its key is listed twice.
      break;
    }
}

void at_least_one(const CardRecord& card, std::size_t key, const std::string& consequence,
                  Findings& out) {
  // A field that did not read gives 0 here and so meets the test below, but warn_if finds no such
  // field and stays silent.
  const std::int32_t n = int_of(card, key);
  warn_if(n < 1, card, key, is(card, key, std::to_string(n)) + consequence, out);
}

void positive(const CardRecord& card, std::size_t key, const char* what, Findings& out) {
  const float v = real_of(card, key);
  // A zero counts only when the deck gives it; a value left out of a list passes without a
  // warning.
  if (!given(card, key) || v > 0.0f) return;
  warn_if(true, card, key,
          is(card, key, shown(v)) + ": " + (v == 0.0f ? "a " : "a negative ") + what +
              (v == 0.0f ? " of zero" : ""),
          out);
}

void fraction(const CardRecord& card, std::size_t key, Findings& out) {
  const FieldRecord* f = read_field(card, key);
  if (!f) return;
  const float v = f->f;
  // Unlike in positive, a zero from a blank field is reported too, and the message says that the
  // field is blank.
  if (v == 0.0f) {
    out.at(Severity::Warning, *f,
           is(card, key, "0") + (f->blank() ? " (its field is blank)" : "") +
               ": a runoff coefficient of zero makes every flood and peak of the basin 0");
    return;
  }
  // What goes on is negative or above 1. A value of 65 lies between 10 and 100 and gets the hint
  // "0.65, not 65"; 1.5 or -0.2 gets the warning without it.
  if (v > 0.0f && v <= 1.0f) return;
  out.at(Severity::Warning, *f,
         is(card, key, shown(v)) +
             " is not a runoff coefficient between 0 and 1; it multiplies every flood of the "
             "basin" +
             (v >= 10.0f && v <= 100.0f
                  ? " (a percentage? " + as_fraction(v) + ", not " + shown(v) + ")"
                  : ""));
}

void unused_field(const CardRecord& card, Findings& out) {
  for (const FieldRecord& f : card.fields)
    if (card.card->field(f.item).name == "-" && f.status == FieldStatus::Ok && f.value() != 0.0)
      out.at(Severity::Note, f,
             columns(f) + " of " + std::string(card.id()) + " are not used: " + quoted(f.text) +
                 " there is ignored");
}

}  // namespace df
