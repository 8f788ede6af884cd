// The run-time error reports.
//
// An error ends the run at once.  It travels as one exception that carries
// the finished report (the bytes for standard error) and the exit status;
// only the program's outermost routine writes it out, closes the units and
// exits, so that no path skips the flush of the report file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace df {

struct RunError {
  std::string text;  // exactly what goes to standard error
  int status;        // the process exit status
};

enum class Statement { Read, Write, Open, Array };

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
inline constexpr int kWriteFailed = 6420;  // a write to the report failed
inline constexpr int kLimit = 6900;        // a deck exceeds a capacity of the program
inline constexpr int kJsonDeck = 6904;     // a JSON deck that is not a deck of this program
// Faults of the program itself, never expected: "(internal)" stands for the
// file name.
inline constexpr int kIndexFault = 6901;   // an index outside an array
inline constexpr int kItemsFault = 6902;   // more items than a line's list holds
inline constexpr int kLayoutFault = 6903;  // a layout that does not suit its items
inline constexpr int kInternal = 6999;     // any other fault, caught at the top
}  // namespace fnum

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

// The report text alone (for tests and for the writers above).
std::string io_report(int number, Statement statement,
                      std::string_view file_name, std::string_view description);

}  // namespace df
