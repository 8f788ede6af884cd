/*
 * Checks how a DeckFile turns a deck's bytes into cards, whether they come from a file descriptor,
 * a stream, memory or no source at all. Each deck is built from a function that returns a
 * DeckInput, and that function runs at the first read, not before. From there next_card raises a
 * RunError at the end of the deck, next_line returns no value, and pass_blank_lines skips ahead,
 * with one line number shared between them. The table-driven tests repeat each deck with several
 * chunk sizes, so that a result that depends on where the buffer is cut shows up.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "units/deck_file.h"
#include "errors/error.h"
#include "temp_file.h"

namespace df {
namespace {

using TempDeck = test::TempFile;

// The path is opened and the name is what reports show, so the two may differ. Both are captured
// by value, because the function runs later, when the caller's strings may be gone.
DeckFile::Connect file_input(const std::string& path, const std::string& name) {
  return [path, name] {
    DeckInput in;
    in.name = name;
    in.fd = Fd(::open(path.c_str(), O_RDONLY));
    return in;
  };
}

// The caller passes the count with its noun, such as "1 line" or "3 lines".
std::string end_of_file_report(const std::string& name, const std::string& lines) {
  return "\r\nrun-time error F6501: READ(" + name +
         ")\r\n- end of file: a card was read after the last line of the deck (" +
         lines + ")\r\n";
}

// Every card of the deck, then the report of the read past its end.
std::vector<std::string> all_cards(DeckFile& deck, std::string& report) {
  std::vector<std::string> cards;
  try {
    // The only way out is the RunError at the end of the deck. Lines count from 1, so after each
    // read the line number equals the number of cards so far.
    for (;;) {
      cards.emplace_back(deck.next_card());
      EXPECT_EQ(deck.line_number(), static_cast<long>(cards.size()));
    }
  } catch (const RunError& e) {
    report = e.text;
    EXPECT_EQ(e.status, 1);
  }
  return cards;
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<std::string> cards;
};

// On a failure googletest prints the label instead of the raw bytes of the case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class DeckLines : public testing::TestWithParam<Case> {};

// Chunks of 1, 3 and the normal size cut lines and CR LF pairs anywhere.
TEST_P(DeckLines, SplitsAtLineEndsWhateverTheChunkSize) {
  const Case& c = GetParam();
  TempDeck file(c.bytes);
  // Three bytes at a time, "    1\r\n" arrives with its CR and its LF in different chunks, so the
  // CR can be dropped only once the LF has been seen.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, DeckFile::kChunk}) {
    DeckFile deck(file_input(file.path, "deck.dat"), chunk);
    std::string report;
    EXPECT_EQ(all_cards(deck, report), c.cards) << c.what << ", chunk " << chunk;
    EXPECT_EQ(report, end_of_file_report("deck.dat", std::to_string(c.cards.size()) +
                                                         (c.cards.size() == 1 ? " line" : " lines")))
        << c.what;
  }
}

// A deck held in memory goes through the same buffer: the same cards and
// the same report at its end.
TEST_P(DeckLines, ADeckInMemorySplitsAsTheFileDoes) {
  const Case& c = GetParam();
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, DeckFile::kChunk}) {
    DeckFile deck(
        [&c] {
          DeckInput in;
          in.name = "deck.dat";
          in.text = c.bytes;
          in.in_memory = true;
          return in;
        },
        chunk);
    std::string report;
    EXPECT_EQ(all_cards(deck, report), c.cards) << c.what << ", chunk " << chunk;
    EXPECT_EQ(report, end_of_file_report("deck.dat", std::to_string(c.cards.size()) +
                                                         (c.cards.size() == 1 ? " line" : " lines")))
        << c.what;
  }
}

// Read by next_line, the end is a value, not a report: the same lines, then
// none, as often as it is asked, the line number staying at the last line.
TEST_P(DeckLines, NextLineGivesTheSameLinesAndThenNone) {
  const Case& c = GetParam();
  TempDeck file(c.bytes);
  for (const std::size_t chunk : {std::size_t{1}, DeckFile::kChunk}) {
    DeckFile deck(file_input(file.path, "deck.dat"), chunk);
    // Each view is copied into a string of its own, so the comparison does not rely on views from
    // earlier reads.
    std::vector<std::string> lines;
    while (const std::optional<std::string_view> line = deck.next_line()) lines.emplace_back(*line);
    EXPECT_EQ(lines, c.cards) << c.what << ", chunk " << chunk;
    EXPECT_FALSE(deck.next_line().has_value()) << c.what;
    EXPECT_EQ(deck.line_number(), static_cast<long>(c.cards.size())) << c.what;
    // The end found by next_line holds for next_card too, which still raises its report.
    EXPECT_THROW(deck.next_card(), RunError) << c.what;
  }
}

// An LF ends a card and takes one CR directly before it along. Bytes after the last LF make a card
// only if there are some: "A\nB" gives two cards, "TITLE\n" just one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeckLines,
    testing::Values(
        Case{"LF line ends", "    1\n    2\n", {"    1", "    2"}},
        Case{"CR LF line ends", "    1\r\n    2\r\n", {"    1", "    2"}},
        Case{"a last line without LF", "A\nB", {"A", "B"}},
        Case{"empty lines are cards", "\n\r\n\n", {"", "", ""}},
        Case{"a CR inside a line stays", "A\rB\n", {"A\rB"}},
        Case{"a last lone CR stays", "A\r", {"A\r"}},
        Case{"an empty deck", "", {}},
        Case{"one card", "TITLE\n", {"TITLE"}}),
    [](const testing::TestParamInfo<Case>& info) {
      // Test names may not hold spaces, so the index is used and not the label.
      return "case" + std::to_string(info.index);
    });

// The function keeps a reference to the bytes and runs at the first read, so the caller's string
// must live until then; a temporary would be gone.
DeckFile memory_deck(const std::string& bytes, std::size_t chunk = DeckFile::kChunk) {
  return DeckFile(
      [&bytes] {
        DeckInput in;
        in.name = "deck.dat";
        in.text = bytes;
        in.in_memory = true;
        return in;
      },
      chunk);
}

// A line of more than a MiB is no card of a deck: the run ends at it with
// the report that names it, whatever the chunks; a MiB (and its CR) reads.
struct LongLine {
  const char* what;
  std::string bytes;
  int cards_before;  // cards read whole before the report, -1 for none
};

void PrintTo(const LongLine& c, std::ostream* os) { *os << c.what; }

class DeckLineBound : public testing::TestWithParam<LongLine> {};

TEST_P(DeckLineBound, EndsTheRunAtTheLineWithItsReport) {
  const LongLine& c = GetParam();
  for (const std::size_t chunk : {std::size_t{4096}, DeckFile::kChunk}) {
    DeckFile deck = memory_deck(c.bytes, chunk);
    int read = 0;
    try {
      for (;;) {
        const std::string_view card = deck.next_card();
        EXPECT_LE(card.size(), DeckFile::kLongestLine);
        ++read;
      }
    } catch (const RunError& e) {
      // Where every line fits, the loop must end with the ordinary end-of-file report; any other
      // number means that a permitted line was refused.
      if (c.cards_before < 0) {
        EXPECT_EQ(e.number, fnum::kEndOfFile) << c.what;
        continue;
      }
      const std::string line = std::to_string(c.cards_before + 1);
      EXPECT_EQ(e.text, "\r\nrun-time error F6418: READ(deck.dat)\r\n- not a deck: line " + line +
                            " is longer than 1048576 characters (a card reads at most 80 "
                            "columns)\r\n")
          << c.what;
      EXPECT_EQ(e.status, 1);
      ASSERT_TRUE(e.line.has_value());
      EXPECT_EQ(*e.line, c.cards_before + 1);
      // No part of the long line may have been handed out as a card.
      EXPECT_EQ(read, c.cards_before) << c.what;
    }
  }
}

const std::string kMiB(DeckFile::kLongestLine, ' ');

INSTANTIATE_TEST_SUITE_P(
    Lines, DeckLineBound,
    testing::Values(LongLine{"a MiB and LF reads", "    1\n" + kMiB + "\n", -1},
                    LongLine{"a MiB and CR LF reads", kMiB + "\r\n    1", -1},
                    LongLine{"a MiB as the last line reads", kMiB, -1},
                    LongLine{"one more ends the run", "    1\n" + kMiB + "x\n", 1},
                    LongLine{"one more with CR LF too", kMiB + "x\r\n", 0},
                    LongLine{"one more as the last line", "A\nB\n" + kMiB + "x", 2},
                    LongLine{"a CR inside counts", kMiB + "\r\r\n", 0}),
    [](const testing::TestParamInfo<LongLine>& info) {
      return "case" + std::to_string(info.index);
    });

// Lines of blanks and tabs alone are passed over at once, from chunk to
// chunk, and counted in the line numbers; the first line with anything else
// is left whole.  (A blank line that a chunk cuts is left to next_card.)
TEST(DeckFile, PassesOverBlankLinesAtOnce) {
  const std::string bytes =
      "    1\n\n   \n \r\n\n  \t\n\n\n \r \n  x\n" + std::string(10000, '\n') + "  ";
  for (const std::size_t chunk : {std::size_t{4096}, DeckFile::kChunk}) {
    DeckFile deck = memory_deck(bytes, chunk);
    EXPECT_EQ(deck.next_card(), "    1");
    EXPECT_EQ(deck.pass_blank_lines(), 7) << chunk;
    EXPECT_EQ(deck.line_number(), 8);
    EXPECT_EQ(deck.pass_blank_lines(), 0);
    EXPECT_EQ(deck.next_card(), " \r ");
    EXPECT_EQ(deck.pass_blank_lines(), 0);
    EXPECT_EQ(deck.next_card(), "  x");
    EXPECT_EQ(deck.line_number(), 10);
    EXPECT_EQ(deck.pass_blank_lines(), 10000);
    // The last two blanks have no LF after them, so they are not passed over but read as card
    // 10011.
    EXPECT_EQ(deck.next_card(), "  ");
    EXPECT_EQ(deck.line_number(), 10011);
    EXPECT_EQ(deck.pass_blank_lines(), 0);
  }
}

TEST(DeckFile, ConnectsOnItsFirstReadOnly) {
  TempDeck file("    1\n");
  int connections = 0;
  DeckFile deck([&] {
    ++connections;
    return file_input(file.path, "deck.dat")();
  });
  EXPECT_EQ(connections, 0);
  EXPECT_FALSE(deck.connected());
  EXPECT_EQ(deck.next_card(), "    1");
  EXPECT_EQ(connections, 1);
  EXPECT_TRUE(deck.connected());
  // The name is asked for after the read, since it comes from the DeckInput that the connection
  // returns.
  EXPECT_EQ(deck.name(), "deck.dat");
}

TEST(DeckFile, ALineLongerThanTheChunkIsReadWhole) {
  const std::string line(200000, '7');
  TempDeck file(line + "\r\nNEXT");
  DeckFile deck(file_input(file.path, "deck.dat"));
  EXPECT_EQ(deck.next_card(), line);
  // The second card shows that nothing after the long line was lost or read twice.
  EXPECT_EQ(deck.next_card(), "NEXT");
}

TEST(DeckFile, TheEndOfFileReportNamesTheDeckAsConnected) {
  TempDeck file("    1\n    2\n    3\n");
  // The report must repeat this name as given, folders and space included, and not the path of the
  // temporary file.
  DeckFile deck(file_input(file.path, "/some/where/deck one.dat"));
  std::string report;
  all_cards(deck, report);
  EXPECT_EQ(report, end_of_file_report("/some/where/deck one.dat", "3 lines"));
}

TEST(DeckFile, TheConsoleIsReadFromTheStandardInput) {
  std::FILE* in = std::tmpfile();
  std::fputs("    2\r\n    5\n", in);
  // The stream stands at its end after the writing, and C requires a repositioning between output
  // and input.
  std::rewind(in);
  DeckFile deck([in] {
    DeckInput input;
    input.name = "CON";
    input.stream = in;
    return input;
  });
  std::string report;
  EXPECT_EQ(all_cards(deck, report), (std::vector<std::string>{"    2", "    5"}));
  EXPECT_EQ(report, end_of_file_report("CON", "2 lines"));
  std::fclose(in);
}

TEST(DeckFile, TheNullDeviceReadsAsAnEmptyFile) {
  // Only the name is set, with no descriptor, stream or text, and the first read already finds the
  // end.
  DeckFile deck([] {
    DeckInput input;
    input.name = "NUL";
    return input;
  });
  std::string report;
  EXPECT_TRUE(all_cards(deck, report).empty());
  EXPECT_EQ(report, end_of_file_report("NUL", "0 lines"));
}

TEST(DeckFile, AfterTheCloseNothingMoreIsRead) {
  TempDeck file("A\nB\n");
  DeckFile deck(file_input(file.path, "deck.dat"));
  EXPECT_EQ(deck.next_card(), "A");
  // B is still unread here, so the throw comes from the close and not from running out of cards.
  deck.close();
  EXPECT_THROW(deck.next_card(), RunError);
}

}  // namespace
}  // namespace df
