/*
 * Builds every run-time error as a RunError that holds the finished report text and, beside it,
 * the same facts as separate fields. The functions differ in how they hand it over: the raise_
 * ones throw it, while io_error, internal_error and stopped_error return it and leave the throwing
 * or reporting to the caller.
 */
#include "errors/error.h"

#include "errors/escaped.h"

namespace df {

std::string_view statement_name(Statement s) {
  switch (s) {
    case Statement::None: return "";
    case Statement::Read: return "READ";
    case Statement::Write: return "WRITE";
    case Statement::Open: return "OPEN";
    case Statement::Array: return "ARRAY";
    case Statement::Math: return "MATH";
    case Statement::Internal: return "INTERNAL";
    case Statement::Stop: return "STOP";
  }
  // Reached only by a value outside the enumeration; with no default in the switch, a compiler can
  // warn when a new Statement lacks its case.
  return "";
}

// The letter is part of the identity, because the two families share numbers: 6103 is F6103 for an
// invalid real but M6103 for a division by zero.
std::string RunError::code() const {
  if (number == 0) return "";
  std::string text(1, math() ? 'M' : 'F');
  text += std::to_string(number);
  return text;
}

namespace {

// The views are copied into the error's own strings, so they need not outlive the call. The deck
// position fields stay unset here.
RunError parts(std::string text, int status, int number, Statement statement,
               std::string_view file, std::string_view description) {
  RunError e(std::move(text), status);
  e.number = number;
  e.statement = statement;
  e.file = file;
  e.description = description;
  return e;
}

}  // namespace

std::string io_report(int number, Statement statement,
                      std::string_view file_name,
                      std::string_view description) {
  std::string t = "\r\nrun-time error F";
  t += std::to_string(number);
  t += ": ";
  t += statement_name(statement);
  t += '(';
  // Only the text gets the escaped name; io_error keeps the raw one in the file field, which
  // where_line compares with the deck's name.
  t += escaped(file_name);
  t += ")\r\n- ";
  t += description;
  t += "\r\n";
  return t;
}

RunError io_error(int number, Statement statement, std::string_view file_name,
                  std::string_view description) {
  return parts(io_report(number, statement, file_name, description), 1, number, statement,
               file_name, description);
}

void raise_io(int number, Statement statement, std::string_view file_name,
              std::string_view description) {
  throw io_error(number, statement, file_name, description);
}

void raise_fault(int number, Statement statement, std::string_view what) {
  raise_io(number, statement, "internal", what);
}

RunError internal_error(std::string_view what) {
  std::string text = "\r\nrun-time error F" + std::to_string(fnum::kInternal) + ": INTERNAL\r\n- ";
  text += what;
  text += "\r\n";
  return parts(text, 1, fnum::kInternal, Statement::Internal, "", what);
}

// Ends with status 130 where internal_error ends with 1, so a caller can tell a requested stop
// from a fault.
RunError stopped_error() {
  const std::string_view what = "the run was stopped before its end";
  std::string text = "\r\nrun-time error F" + std::to_string(fnum::kStopped) + ": STOP\r\n- ";
  text += what;
  text += "\r\n";
  return parts(text, kStoppedStatus, fnum::kStopped, Statement::Stop, "", what);
}

// The exit status depends on the kind: DivideByZero throws M6103 with status 131, whereas
// raise_math ends with 1 for each of its kinds.
void raise_fp(FpKind kind) {
  int number = 0;
  const char* text = "";
  int status = 0;
  switch (kind) {
    case FpKind::Invalid: number = fnum::kFpInvalid; text = "invalid"; status = 129; break;
    case FpKind::DivideByZero: number = fnum::kFpDivideByZero; text = "divide by 0"; status = 131; break;
    case FpKind::Overflow: number = fnum::kFpOverflow; text = "overflow"; status = 132; break;
  }
  const std::string description = std::string("floating-point error: ") + text;
  const std::string t =
      "\r\nrun-time error M" + std::to_string(number) + ": MATH\r\n- " + description + "\r\n";
  throw parts(t, status, number, Statement::Math, "", description);
}

void raise_math(std::string_view function, MathKind kind) {
  int number = 0;
  const char* text = "";
  switch (kind) {
    case MathKind::Domain: number = fnum::kDomain; text = ": DOMAIN error"; break;
    case MathKind::Singularity: number = fnum::kSingularity; text = ": SING error"; break;
    case MathKind::Overflow: number = fnum::kMathOverflow; text = ": OVERFLOW error"; break;
  }
  // The kind's text brings its own colon, so "log10" with Domain becomes "log10: DOMAIN error".
  const std::string description = std::string(function) + text;
  const std::string t =
      "\r\nrun-time error M" + std::to_string(number) + ": MATH\r\n- " + description + "\r\n";
  throw parts(t, 1, number, Statement::Math, "", description);
}

}  // namespace df
