// The input deck read from a file, a device or the console, one card (line)
// at a time.  The bytes come in chunks through a fixed buffer, so memory
// stays the same however long the deck is; only the current line is kept,
// and a line is at most kLongestLine long.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "units/posix_file.h"
#include "recio/unit.h"

namespace df {

// What a deck reads from once it is connected.  With neither a descriptor
// nor a stream the deck is the null device: it ends at once.
struct DeckInput {
  std::string name;
  Fd fd;                        // a file or device, owned by the deck
  std::FILE* stream = nullptr;  // the host's standard input (CON), not owned
  // A deck held in memory (a run in a library call), not owned; read when
  // `in_memory`, through the same buffer as a file.
  std::string_view text;
  bool in_memory = false;
};

class DeckFile : public CardSource {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;
  // A card reads at most 80 columns; a line of more than a MiB is no card
  // of a deck (a device that never ends a line, a binary file), and the run
  // ends there rather than keep it.
  static constexpr std::size_t kLongestLine = 1024 * 1024;

  // `connect` names and opens the deck; it is called by the first read.
  using Connect = std::function<DeckInput()>;
  explicit DeckFile(Connect connect, std::size_t chunk = kChunk);

  // A line ends at LF; a CR before the LF belongs to the line end.  The
  // last line may lack its LF.
  std::optional<std::string_view> next_line() override;
  RunError end_of_deck() const override;
  long line_number() const override { return line_; }
  long pass_blank_lines() override;
  const std::string& name() const override { return input_.name; }

  bool connected() const { return connected_; }
  void close();

 private:
  bool fill();
  std::size_t read_stream(char* into, std::size_t size);
  [[noreturn]] void raise_not_a_deck() const;

  Connect connect_;
  bool connected_ = false;
  DeckInput input_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  std::string line_text_;
  long line_ = 0;
};

}  // namespace df
