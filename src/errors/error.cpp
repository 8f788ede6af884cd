#include "errors/error.h"

#include "errors/escaped.h"

namespace df {
namespace {

const char* statement_name(Statement s) {
  switch (s) {
    case Statement::Read: return "READ";
    case Statement::Write: return "WRITE";
    case Statement::Open: return "OPEN";
    case Statement::Array: return "ARRAY";
  }
  return "";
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
  t += escaped(file_name);
  t += ")\r\n- ";
  t += description;
  t += "\r\n";
  return t;
}

void raise_io(int number, Statement statement, std::string_view file_name,
              std::string_view description) {
  throw RunError{io_report(number, statement, file_name, description), 1};
}

void raise_fault(int number, Statement statement, std::string_view what) {
  raise_io(number, statement, "internal", what);
}

RunError internal_error(std::string_view what) {
  std::string text = "\r\nrun-time error F" + std::to_string(fnum::kInternal) + ": INTERNAL\r\n- ";
  text += what;
  text += "\r\n";
  return RunError{text, 1};
}

void raise_fp(FpKind kind) {
  const char* number = "";
  const char* text = "";
  int status = 0;
  switch (kind) {
    case FpKind::Invalid: number = "01"; text = "invalid"; status = 129; break;
    case FpKind::DivideByZero: number = "03"; text = "divide by 0"; status = 131; break;
    case FpKind::Overflow: number = "04"; text = "overflow"; status = 132; break;
  }
  std::string t = "\r\nrun-time error M61";
  t += number;
  t += ": MATH\r\n- floating-point error: ";
  t += text;
  t += "\r\n";
  throw RunError{t, status};
}

void raise_math(std::string_view function, MathKind kind) {
  const char* digit = "";
  const char* text = "";
  switch (kind) {
    case MathKind::Domain: digit = "1"; text = ": DOMAIN error"; break;
    case MathKind::Singularity: digit = "2"; text = ": SING error"; break;
    case MathKind::Overflow: digit = "3"; text = ": OVERFLOW error"; break;
  }
  std::string t = "\r\nrun-time error M620";
  t += digit;
  t += ": MATH\r\n- ";
  t += function;
  t += text;
  t += "\r\n";
  throw RunError{t, 1};
}

}  // namespace df
