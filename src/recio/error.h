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

enum class Statement { Read, Write, Open };

enum class FpKind { Invalid, DivideByZero, Overflow };
enum class MathKind { Domain, Singularity, Overflow };

// Numbers of the input and output reports.
namespace fnum {
inline constexpr int kInvalidInteger = 6101;
inline constexpr int kIntegerOverflow = 6100;
inline constexpr int kInvalidReal = 6103;
inline constexpr int kRealOverflow = 6104;
inline constexpr int kEndOfFile = 6501;
inline constexpr int kSameFile = 6413;
inline constexpr int kNoSuchFile = 6416;
// Our own, in the same style, for what the classic table does not name.
inline constexpr int kLimit = 6900;       // a deck exceeds a capacity
inline constexpr int kCannotOpen = 6417;  // a file or device cannot be opened
inline constexpr int kWriteFailed = 6420; // a write to the report failed
}  // namespace fnum

// CR LF "run-time error F6501: READ(deck.dat)" CR LF "- description" CR LF.
[[noreturn]] void raise_io(int number, Statement statement,
                           std::string_view file_name,
                           std::string_view description);

// CR LF "run-time error M6103: MATH" CR LF "- floating-point error: divide by 0"
[[noreturn]] void raise_fp(FpKind kind);

// CR LF "run-time error M6201: MATH" CR LF "- log10: DOMAIN error" CR LF
[[noreturn]] void raise_math(std::string_view function, MathKind kind);

// CR LF "run-time error F6999: INTERNAL" CR LF "- what" CR LF: a fault of the
// program itself (never expected).
RunError internal_error(std::string_view what);

// The report text alone (for tests and for the writers above).
std::string io_report(int number, Statement statement,
                      std::string_view file_name, std::string_view description);

}  // namespace df
