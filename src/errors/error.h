// The run-time error reports.
//
// An error ends the run at once.  It travels as one exception that carries
// the finished report (the bytes for standard error) and the exit status;
// only the program's outermost routine writes it out, closes the units and
// exits, so that no path skips the flush of the report file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace df {

// What the report names after the number: READ(file), WRITE(file),
// OPEN(file), ARRAY(internal), MATH, INTERNAL, STOP; None for a refusal of
// the command line or its outputs, which has no number.
enum class Statement { None, Read, Write, Open, Array, Math, Internal, Stop };

// "READ", "MATH", ...; empty for None.
std::string_view statement_name(Statement statement);

// A report that ends the run: its text exactly as standard error gets it and
// the exit status, and the same report in its parts, so that nothing has to
// read the text back.  The parts of where it happened are filled in on its
// way out of the job loop, as far as they are known.
struct RunError {
  RunError(std::string text, int status) : text(std::move(text)), status(status) {}

  std::string text;  // exactly what goes to standard error
  int status;        // the process exit status

  int number = 0;  // fnum: 6501 of F6501, 6104 of M6104; 0 for a refusal
  Statement statement = Statement::None;
  std::string file;         // the unit's file of a READ, WRITE or OPEN report
  std::string description;  // the report's "- " line, without the dash

  // Where in the deck, when known.
  std::optional<long> line;               // the deck line of the card
  std::optional<std::size_t> first_column;  // of the field that did not read
  std::optional<std::size_t> last_column;
  std::optional<std::string> field_text;  // its text as the report quotes it, blanks trimmed
  std::optional<int> job;    // from 1
  std::optional<int> basin;  // within the job, from 1
  std::optional<std::string> basin_title;  // trailing blanks dropped
  std::optional<std::string> card;         // "N1": the card read, or whose values were used
  std::optional<std::string> computing;    // "the Nakayasu unit hydrograph"; none while reading
  std::optional<std::string> deck;         // the deck's name as the reports give it
  std::optional<std::string> quantity;     // "NRATIO" of a value beyond a capacity (F6900)

  // An M report (M6101 to M6203): the arithmetic failed.
  bool math() const { return statement == Statement::Math; }
  // "F6501", "M6104"; empty for a refusal.
  std::string code() const;
};

enum class FpKind { Invalid, DivideByZero, Overflow };
enum class MathKind { Domain, Singularity, Overflow };

// The numbers of the reports: those of the classic table, and our own in
// the same style for what it does not name.  Every number the program
// reports is here.
namespace fnum {
inline constexpr int kInvalidInteger = 6101;
inline constexpr int kIntegerOverflow = 6100;
inline constexpr int kInvalidReal = 6103;
inline constexpr int kRealOverflow = 6104;
inline constexpr int kEndOfFile = 6501;
inline constexpr int kSameFile = 6413;
inline constexpr int kNoSuchFile = 6416;
// Our own.
inline constexpr int kCannotOpen = 6417;   // a file or device cannot be opened or read
inline constexpr int kNotADeck = 6418;     // a deck line longer than any deck holds
inline constexpr int kWriteFailed = 6420;  // a write to the report failed
inline constexpr int kLimit = 6900;        // a deck exceeds a capacity of the program
inline constexpr int kJsonDeck = 6904;     // a JSON deck that is not a deck of this program
inline constexpr int kStopped = 6905;      // a run stopped by its caller before its end
// Faults of the program itself, never expected: "(internal)" stands for the
// file name.
inline constexpr int kIndexFault = 6901;   // an index outside an array
inline constexpr int kItemsFault = 6902;   // more items than a line's list holds
inline constexpr int kLayoutFault = 6903;  // a layout that does not suit its items
inline constexpr int kInternal = 6999;     // any other fault, caught at the top
// The M reports: the floating-point flags, then the checked functions.
inline constexpr int kFpInvalid = 6101;
inline constexpr int kFpDivideByZero = 6103;
inline constexpr int kFpOverflow = 6104;
inline constexpr int kDomain = 6201;
inline constexpr int kSingularity = 6202;
inline constexpr int kMathOverflow = 6203;
}  // namespace fnum

// The report of an input or output statement, in its parts and as text.
RunError io_error(int number, Statement statement, std::string_view file_name,
                  std::string_view description);

// CR LF "run-time error F6501: READ(deck.dat)" CR LF "- description" CR LF.
[[noreturn]] void raise_io(int number, Statement statement,
                           std::string_view file_name,
                           std::string_view description);

// CR LF "run-time error M6103: MATH" CR LF "- floating-point error: divide by 0"
[[noreturn]] void raise_fp(FpKind kind);

// CR LF "run-time error M6201: MATH" CR LF "- log10: DOMAIN error" CR LF
[[noreturn]] void raise_math(std::string_view function, MathKind kind);

// CR LF "run-time error F6903: WRITE(internal)" CR LF "- what" CR LF: a fault
// of the program itself (never expected), numbered 6901 to 6903.
[[noreturn]] void raise_fault(int number, Statement statement, std::string_view what);

// CR LF "run-time error F6999: INTERNAL" CR LF "- what" CR LF: a fault of the
// program itself (never expected) that no other report names.
RunError internal_error(std::string_view what);

// The exit status of a run stopped by its caller: a Ctrl-C's at the command
// line, 128 plus SIGINT's number.
inline constexpr int kStoppedStatus = 130;

// CR LF "run-time error F6905: STOP" CR LF "- the run was stopped before its
// end" CR LF: the caller of a run as a library call asked it to stop.
RunError stopped_error();

// The report text alone (for tests and for the writers above).
std::string io_report(int number, Statement statement,
                      std::string_view file_name, std::string_view description);

}  // namespace df
