#include "check/card_checks.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace df {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string quoted(std::string_view text) { return "`" + std::string(text) + "`"; }

std::string columns(const FieldRecord& f) {
  const std::size_t last = f.end();
  if (last <= f.column) return "column " + std::to_string(f.column);
  return "columns " + std::to_string(f.column) + "-" + std::to_string(last);
}

std::string value_text(const FieldRecord& f) {
  return f.kind == Target::Kind::Int ? std::to_string(f.i) : shown(f.f);
}

std::string with_unit(const CardRecord& card, const FieldRecord& f) {
  std::string s = value_text(f);
  const std::string_view unit = card.card->field(f.item).unit;
  if (!unit.empty() && unit != "%/h") s += " " + std::string(unit);
  if (unit == "%/h") s += " %/h";
  return s;
}

// --- how the text stands in the columns ------------------------------------

// The program counts a tab as one column, whatever an editor shows.
void check_tabs(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                Findings& out) {
  if (card.card->free_list()) return;  // a tab separates values there
  for (const LineRecord* line : lines) {
    const std::size_t tab = line->text.find('\t');
    if (tab == std::string::npos) continue;
    out.add(Severity::Warning, line->number, tab + 1, tab + 1,
            "a tab at column " + std::to_string(tab + 1) +
                " counts as one column: the fields after it are not in the columns an "
                "editor shows; line the card up with spaces");
  }
}

bool numeric(const FieldRecord& f) { return f.kind != Target::Kind::Text; }

// A value that fills its field to the last column, with the next field
// beginning at once with a character that is not blank: most often one
// value typed across the boundary of two fields.
bool runs_into(const FieldRecord& a, const FieldRecord& b) {
  return numeric(a) && numeric(b) && a.line == b.line && !a.comma && a.text.size() == a.width &&
         b.column == a.column + a.width && !a.text.empty() && !is_blank(a.text.back()) &&
         !b.text.empty() && !is_blank(b.text.front()) && a.how == FieldSeen::How::Read;
}

// Digits with blanks between them: the blanks are dropped.
bool blanks_inside(const FieldRecord& f) {
  const std::size_t first = f.text.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::size_t last = f.text.find_last_not_of(" \t");
  return f.text.find_first_of(" \t", first) < last;
}

void check_columns(const CardRecord& card, Findings& out) {
  if (card.card->free_list()) return;
  const std::vector<FieldRecord>& fields = card.fields;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const FieldRecord& f = fields[k];
    if (f.status != FieldStatus::Ok || !numeric(f)) continue;
    if (k > 0 && runs_into(fields[k - 1], f)) {
      const FieldRecord& a = fields[k - 1];
      out.at(Severity::Warning, f,
             "no blank between " + card.field_name(a) + " (" + columns(a) + ", " + quoted(a.text) +
                 ") and " + card.field_name(f) + " (" + columns(f) + ", " + quoted(f.text) +
                 "): one value may run across both fields; they read " + card.field_name(a) +
                 " = " + value_text(a) + " and " + card.field_name(f) + " = " + value_text(f));
      continue;
    }
    if (blanks_inside(f))
      out.at(Severity::Warning, f,
             "blanks inside the number " + quoted(f.text) + " of " + card.field_name(f) +
                 " are dropped, not read as zeros: it reads " + value_text(f));
  }
}

// What follows the last field read on a line is never read.
std::string not_read_reason(const CardRecord& card, const FieldRecord* last) {
  if (!last) return "the card takes this line and reads nothing from it";
  if (card.card->free_list())
    return "the free list ends with its last value; the rest of the line is not read";
  if (last->kind == Target::Kind::Text)
    return "the title is columns 1-80; the rest of the line is not read";
  if (card.card->repeats_last() && last->item + 1 == card.fields.size())
    return "not read: the card's values end with " + card.field_name(*last);
  return "text after the last field (" + card.field_name(*last) + ", " + columns(*last) +
         ") is not read";
}

void check_unread_text(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                       Findings& out) {
  // A card cut short by a field that does not read says nothing of the rest.
  for (const FieldRecord& f : card.fields)
    if (f.status != FieldStatus::Ok) return;
  for (const LineRecord* line : lines) {
    const FieldRecord* last = nullptr;
    std::size_t end = 0;
    bool slash = false;
    for (const FieldRecord& f : card.fields) {
      if (f.line != line->number) continue;
      if (f.how == FieldSeen::How::Slash) slash = true;
      if (f.end() >= end) {
        end = f.end();
        last = &f;
      }
    }
    if (slash) continue;                            // the slash ends the list on purpose
    if (card.card->free_list() && !last) continue;  // a blank line passed over
    if (end >= line->text.size()) continue;
    const std::string rest = line->text.substr(end);
    const std::size_t at = rest.find_first_not_of(" \t,");
    if (at == std::string::npos) continue;
    const std::size_t first = end + at + 1;
    out.add(Severity::Warning, line->number, first, line->text.size(),
            not_read_reason(card, last) + ": " + quoted(rest.substr(at)));
  }
}

// A free list ends only when all its values are read: it goes on over line
// ends and passes blank lines over, so a missing value is taken from the
// line meant for the next card.
void check_list_lines(const CardRecord& card, Findings& out) {
  if (!card.card->free_list() || card.fields.empty()) return;
  const long first = card.fields.front().line;
  for (const FieldRecord& f : card.fields) {
    if (f.line == first || f.how != FieldSeen::How::Read) continue;
    out.at(Severity::Warning, f,
           "the free list of " + std::string(card.id()) + " goes on to this line for " +
               card.field_name(f) + " (" + quoted(f.text) +
               "): a list ends only when both values are given, so this line is used "
               "up and every card after it is read one card late; give both values on "
               "one line (`0 0`)");
    return;
  }
}

// A real written without a decimal point takes its last d digits as
// decimals; for these quantities a value below `least` looks 100 or 1000
// times too small.
struct Plausible {
  std::string_view card;
  std::string_view field;
  float least;
};

constexpr Plausible kLeast[] = {
    {"J3", "RAIN", 10.0f}, {"S2", "TSTEP", 0.1f}, {"S2", "RLOSS", 0.1f}, {"S4", "RATIO", 1.0f},
    {"N1", "XL", 0.5f},    {"N1", "AREA", 0.5f},  {"N1", "DT", 0.05f},   {"N1", "C", 0.1f},
    {"A1", "DT", 0.05f},   {"A1", "XL", 0.5f},    {"A1", "COFF", 0.1f},  {"R1", "AREA", 0.05f},
    {"R1", "C", 0.1f},
};

void check_implied_decimals(const CardRecord& card, Findings& out) {
  for (const FieldRecord& f : card.fields) {
    if (f.kind != Target::Kind::Real || f.decimals == 0 || f.has_point() ||
        f.status != FieldStatus::Ok || f.f == 0.0f)
      continue;
    const std::string_view name = card.card->field(f.item).name;
    for (const Plausible& p : kLeast) {
      if (p.card != card.id() || p.field != name || !(std::fabs(f.f) < p.least)) continue;
      const std::string typed = f.digits();
      const bool plain = typed.find_first_not_of("+-0123456789") == std::string::npos;
      out.at(Severity::Warning, f,
             quoted(typed) + " has no decimal point, so its last " + std::to_string(f.decimals) +
                 " digits are decimals: " + card.field_name(f) + " reads " + with_unit(card, f) +
                 ", which looks " + (f.decimals == 2 ? "a hundred" : "a thousand") +
                 " times too small" +
                 (plain ? "; type `" + typed + ".` for " + typed
                        : "; type the value with its decimal point"));
      break;
    }
  }
}

// --- values that make no sense on their own ----------------------------------

void warn_if(bool bad, const CardRecord& card, const char* name, const std::string& why,
             Findings& out) {
  const FieldRecord* f = card.field(name);
  if (bad && f && f->status == FieldStatus::Ok) out.at(Severity::Warning, *f, why);
}

float real_of(const CardRecord& card, const char* name) {
  const FieldRecord* f = card.field(name);
  return f && f->status == FieldStatus::Ok ? f->f : 0.0f;
}

std::int32_t int_of(const CardRecord& card, const char* name) {
  const FieldRecord* f = card.field(name);
  return f && f->status == FieldStatus::Ok ? f->i : 0;
}

bool given(const CardRecord& card, const char* name) {
  const FieldRecord* f = card.field(name);
  return f && f->status == FieldStatus::Ok && f->how == FieldSeen::How::Read;
}

std::string is(const char* name, const std::string& value) {
  return std::string(name) + " = " + value;
}

// Zero or less: the quantity of a basin or a channel.
void positive(const CardRecord& card, const char* name, const char* what, Findings& out) {
  const float v = real_of(card, name);
  if (!given(card, name) || v > 0.0f) return;
  warn_if(true, card, name,
          is(name, shown(v)) + ": " + (v == 0.0f ? "a " : "a negative ") + what +
              (v == 0.0f ? " of zero" : ""),
          out);
}

// "0.65" of 65: a percentage written as the fraction it stands for.
std::string as_fraction(float percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(percent) / 100.0);
  return text;
}

// A runoff coefficient multiplies every flood and peak of the basin.
void fraction(const CardRecord& card, const char* name, Findings& out) {
  const FieldRecord* f = card.field(name);
  if (!f || f->status != FieldStatus::Ok) return;
  const float v = f->f;
  if (v == 0.0f) {
    out.at(Severity::Warning, *f,
           is(name, "0") + (f->blank() ? " (its field is blank)" : "") +
               ": a runoff coefficient of zero makes every flood and peak of the basin 0");
    return;
  }
  if (v > 0.0f && v <= 1.0f) return;
  out.at(Severity::Warning, *f,
         is(name, shown(v)) +
             " is not a runoff coefficient between 0 and 1; it multiplies every flood of the "
             "basin" +
             (v >= 10.0f && v <= 100.0f
                  ? " (a percentage? " + as_fraction(v) + ", not " + shown(v) + ")"
                  : ""));
}

// A reach that falls more than its length: lengths typed in km where the
// card takes metres.
void fall_within_length(const CardRecord& card, Findings& out) {
  const FieldRecord* dell = card.field("DELL");
  const FieldRecord* delh = card.field("DELH");
  if (!dell || !delh || dell->status != FieldStatus::Ok || delh->status != FieldStatus::Ok) return;
  if (!(dell->f > 0.0f) || !(delh->f > dell->f)) return;
  out.at(Severity::Warning, *delh,
         "DELH = " + shown(delh->f) + " m is more than the reach's length DELL = " +
             shown(dell->f) +
             " m: the reaches are probably typed in km where m are meant, and the travel times "
             "and peaks come out far off");
}

// A fixed-column line that ends before the card's last field: the fields
// beyond its end read as 0.
void check_short_lines(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                       Findings& out) {
  if (card.card->free_list()) return;
  for (const LineRecord* line : lines) {
    std::string missing;
    int count = 0;
    for (const FieldRecord& f : card.fields) {
      if (f.line != line->number || f.kind == Target::Kind::Text) continue;
      if (f.column <= line->text.size() || card.card->field(f.item).name == "-") continue;
      missing += (count++ == 0 ? "" : ", ") + card.field_name(f) + " (" + columns(f) + ")";
    }
    if (count == 0) continue;
    const std::size_t end = line->text.size();
    out.add(Severity::Warning, line->number, end + 1, end + 1,
            "the line ends at column " + std::to_string(end) + ", before " +
                (count == 1 ? "the field " : "the fields ") + missing + " of " +
                std::string(card.id()) + ": " + (count == 1 ? "it reads" : "they read") +
                " as 0; a value may be missing");
  }
}

void unused_field(const CardRecord& card, Findings& out) {
  for (const FieldRecord& f : card.fields)
    if (card.card->field(f.item).name == "-" && f.status == FieldStatus::Ok && f.value() != 0.0)
      out.at(Severity::Note, f,
             columns(f) + " of " + std::string(card.id()) + " are not used: " + quoted(f.text) +
                 " there is ignored");
}

bool looks_numeric(const std::string& title) {
  bool digit = false;
  for (char c : title) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (!(is_blank(c) || c == '.' || c == '-' || c == '+' || c == ','))
      return false;
  }
  return digit;
}

void check_values(const CardRecord& card, Findings& out) {
  const std::string_view id = card.id();
  if (id == "J1") {
    const std::int32_t n = int_of(card, "NJOB");
    warn_if(n < 1, card, "NJOB",
            is("NJOB", std::to_string(n)) + ": the deck is run as one job all the same", out);
  } else if (id == "J2") {
    const std::int32_t n = int_of(card, "NYEAR");
    warn_if(n <= 0, card, "NYEAR",
            is("NYEAR", std::to_string(n)) +
                ": no return period, so no J3 card is read and the report has headings only",
            out);
  } else if (id == "J3") {
    const float rain = real_of(card, "RAIN");
    warn_if(rain <= 0.0f, card, "RAIN",
            is("RAIN", shown(rain)) + " mm: a design daily rainfall of " +
                (rain == 0.0f ? "zero" : "less than zero") +
                (card.ordinal == 1 ? "; the storm of METHOD 1 and 2 is scaled from the "
                                     "first return period's rainfall, which must not be 0"
                                   : ""),
            out);
    warn_if(int_of(card, "IYEAR") <= 0, card, "IYEAR",
            is("IYEAR", std::to_string(int_of(card, "IYEAR"))) + ": a return period of no years",
            out);
  } else if (id == "J4") {
    const std::int32_t n = int_of(card, "NBASIN");
    warn_if(n < 1, card, "NBASIN",
            is("NBASIN", std::to_string(n)) + ": one basin is read and run all the same", out);
    const std::int32_t m = int_of(card, "METHOD");
    const FieldRecord* f = card.field("METHOD");
    if (f && (m < 1 || m > 4))
      out.at(Severity::Note, *f,
             is("METHOD", std::to_string(m)) +
                 " is not 1 to 4: the job is run by the Nakayasu method (1), with storm cards");
  } else if (id == "J5") {
    std::string title;
    for (const FieldRecord& f : card.fields) title += f.text;
    if (!card.fields.empty() && looks_numeric(title))
      out.at(Severity::Warning, card.fields.front(),
             "the title holds only numbers: a card may be missing, or one too many, "
             "before it");
  } else if (id == "S1") {
    const std::int32_t iscs = int_of(card, "ISCS");
    const float cn = real_of(card, "CN");
    if (iscs != 0 && given(card, "CN") && !(cn > 0.0f && cn <= 100.0f))
      warn_if(true, card, "CN",
              is("CN", shown(cn)) + " is outside 0 to 100 with the SCS excess on (ISCS = " +
                  std::to_string(iscs) + ")" +
                  (cn == 0.0f ? ": the retention 25400 / CN divides by zero"
                   : cn > 100.0f
                       ? ": the retention is negative, so the excess comes out larger than the "
                         "rain itself and the floods are meaningless (with IPLOT 1 the rainfall "
                         "chart cannot hold it and the run stops); the curve number is at most 100"
                       : ": the retention is negative, so the excess is no effective rainfall"),
              out);
  } else if (id == "S2") {
    const std::int32_t idur = int_of(card, "IDUR");
    warn_if(idur <= 0, card, "IDUR",
            is("IDUR", std::to_string(idur)) + ": no rainfall reaches the flood hydrographs", out);
    const float tstep = real_of(card, "TSTEP");
    warn_if(!(tstep > 0.0f), card, "TSTEP",
            is("TSTEP", shown(tstep)) + ": a rainfall step " +
                (tstep == 0.0f ? "of zero (NRAIN = IDUR / TSTEP divides by zero)"
                               : "of less than zero"),
            out);
    warn_if(
        real_of(card, "RLOSS") < 0.0f, card, "RLOSS",
        is("RLOSS", shown(real_of(card, "RLOSS"))) + ": a negative loss adds rain to every step",
        out);
    unused_field(card, out);
  } else if (id == "S3") {
    const std::int32_t n = int_of(card, "NRATIO");
    warn_if(n <= 0, card, "NRATIO",
            is("NRATIO", std::to_string(n)) +
                ": no intensity ratio, so no rainfall; the next line is still taken for the ratios",
            out);
  } else if (id == "S4") {
    for (const FieldRecord& f : card.fields)
      if (f.status == FieldStatus::Ok && f.f < 0.0f)
        out.at(Severity::Warning, f,
               card.field_name(f) + " = " + shown(f.f) + ": a negative intensity ratio");
  } else if (id == "N1") {
    positive(card, "XL", "basin length", out);
    positive(card, "AREA", "basin area", out);
    warn_if(given(card, "DT") && real_of(card, "DT") == 0.0f, card, "DT",
            "DT = 0: a unit-hydrograph step of zero (the flood hydrograph divides by it)", out);
    fraction(card, "C", out);
  } else if (id == "A1") {
    warn_if(given(card, "DT") && real_of(card, "DT") == 0.0f, card, "DT",
            "DT = 0: a unit-hydrograph step of zero (the time-area diagram divides by it)", out);
    warn_if(real_of(card, "XL") < 0.0f, card, "XL",
            is("XL", shown(real_of(card, "XL"))) + ": a negative basin length", out);
    warn_if(real_of(card, "BET") < 0.0f, card, "BET",
            is("BET", shown(real_of(card, "BET"))) + ": a negative concentration time", out);
    fraction(card, "COFF", out);
    unused_field(card, out);
  } else if (id == "A2") {
    positive(card, "ZAREA", "zone area", out);
    positive(card, "ZLEN", "zone length", out);
    positive(card, "ZFALL", "fall over the zone", out);
  } else if (id == "K1") {
    positive(card, "XL", "basin length", out);
    positive(card, "AREA", "basin area", out);
  } else if (id == "R1") {
    const std::int32_t nr = int_of(card, "NR");
    warn_if(given(card, "NR") && nr < 1, card, "NR",
            is("NR", std::to_string(nr)) +
                ": no reach, so no concentration time (the peak divides by it)",
            out);
    positive(card, "AREA", "basin area", out);
    fraction(card, "C", out);
    const std::int32_t kf = int_of(card, "KF");
    const FieldRecord* f = card.field("KF");
    if (f && f->status == FieldStatus::Ok && kf != 1 && kf != 2 && kf != 3)
      out.at(Severity::Note, *f,
             is("KF", std::to_string(kf)) + " is not 1, 2 or 3: the Rziha formula (1) is used");
  } else if (id == "R2") {
    positive(card, "DELL", "reach length", out);
    positive(card, "DELH", "fall over the reach", out);
    fall_within_length(card, out);
  }
}

}  // namespace

void check_card(const CardRecord& card, const std::vector<const LineRecord*>& lines,
                Findings& out) {
  // A card with a field that does not read stops the run there: its error
  // says all, and no value of the card is judged beside it.
  for (const FieldRecord& f : card.fields)
    if (f.status != FieldStatus::Ok) return;
  check_tabs(card, lines, out);
  check_short_lines(card, lines, out);
  check_columns(card, out);
  check_unread_text(card, lines, out);
  check_list_lines(card, out);
  check_implied_decimals(card, out);
  check_values(card, out);
}

}  // namespace df
