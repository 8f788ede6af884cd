// A run as a library call gives, in memory, what the command line writes:
// the report, the screen, the standard error and the exit status of every
// golden deck, alone and side by side in threads; the CSV is the one the
// command line's --csv writes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "errors/where_line.h"
#include "export/csv_results.h"
#include "session/run_deck.h"
#include "program.h"

namespace df::test {
namespace {

std::string source(const std::string& relative) {
  return std::string(DF_SOURCE_DIR) + "/" + relative;
}

struct Golden {
  const char* name;
  const char* deck;
};

const Golden kDecks[] = {
    {"sample", "examples/sample.dat"},
    {"nakayasu", "examples/batch/decks/nakayasu.dat"},
    {"area_routing", "examples/batch/decks/area_routing.dat"},
    {"kajiyama", "examples/batch/decks/kajiyama.dat"},
    {"rational", "examples/batch/decks/rational.dat"},
    {"one_card_short", "examples/batch/decks/one_card_short.dat"},
};

std::string golden(const Golden& g, const char* what) {
  return read_file(source(std::string("tests/golden/") + g.name + "." + what));
}

RunRequest request_for(const Golden& g) {
  RunRequest r;
  r.cards = read_file(source(g.deck));
  // The golden runs name the deck by its file name alone.
  r.deck_name = std::string(g.name) + ".dat";
  return r;
}

void expect_golden(const Golden& g, const RunResult& r) {
  EXPECT_EQ(r.report, golden(g, "report")) << g.name;
  EXPECT_EQ(r.screen, golden(g, "screen")) << g.name;
  EXPECT_EQ(r.err, golden(g, "err")) << g.name;
  EXPECT_EQ(std::to_string(r.status) + "\n", golden(g, "status")) << g.name;
}

TEST(RunDeck, GivesTheGoldenReportScreenErrorAndStatusOfEveryDeck) {
  for (const Golden& g : kDecks) expect_golden(g, run_deck(request_for(g)));
}

TEST(RunDeck, AnErrorComesBackWithItsReportAndTheRecordsBeforeIt) {
  const Golden& g = kDecks[5];
  const RunResult r = run_deck(request_for(g));
  ASSERT_TRUE(r.error.has_value());
  EXPECT_EQ(r.error->status, 1);
  // Standard error holds the numbered report and the line that says where.
  EXPECT_EQ(r.error->text + where_line(*r.error), golden(g, "err"));
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.report.empty());
  EXPECT_EQ(r.report, golden(g, "report"));
}

TEST(RunDeck, RunsInThreadsSideBySideGiveWhatEachGivesAlone) {
  std::vector<RunResult> results(2 * std::size(kDecks));
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < results.size(); ++k)
    threads.emplace_back([&results, k] {
      results[k] = run_deck(request_for(kDecks[k % std::size(kDecks)]));
    });
  for (std::thread& t : threads) t.join();
  for (std::size_t k = 0; k < results.size(); ++k)
    expect_golden(kDecks[k % std::size(kDecks)], results[k]);
}

// The CSV kept as it is written, and the one written afterwards from the
// rows kept as columns, are both the command line's file.
TEST(RunDeck, TheCsvInMemoryIsTheCommandLinesCsv) {
  for (const Golden& g : kDecks) {
    RunRequest request = request_for(g);
    request.csv = true;
    request.results = true;
    const RunResult r = run_deck(request);
    const std::string dir = temp_dir();
    write_file(dir + "/deck.dat", request.cards);
    run_executable_args(dir, {"--csv", "out.csv", "deck.dat", "report.txt"});
    EXPECT_EQ(r.csv, read_file(dir + "/out.csv")) << g.name;
    EXPECT_EQ(csv_text(r.results), r.csv) << g.name;
    EXPECT_FALSE(r.pdf.has_value());
    EXPECT_TRUE(r.charts.empty());
  }
}

TEST(RunDeck, TheReportAskedForOnDiskHoldsTheReportsBytes) {
  const std::string dir = temp_dir();
  RunRequest request = request_for(kDecks[1]);
  request.report_path = dir + "/report.txt";
  const RunResult r = run_deck(request);
  EXPECT_EQ(read_file(request.report_path), golden(kDecks[1], "report"));
  EXPECT_EQ(r.report, golden(kDecks[1], "report"));
}

TEST(RunDeck, AReportThatCannotBeWrittenIsRefusedWithTheReportKeptInMemory) {
  RunRequest request = request_for(kDecks[1]);
  request.report_path = temp_dir() + "/no/such/folder/report.txt";
  const RunResult r = run_deck(request);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, golden(kDecks[1], "err") + "designflood: cannot write the report file " +
                       request.report_path + ": No such file or directory\n");
  EXPECT_EQ(r.report, golden(kDecks[1], "report"));
}

}  // namespace
}  // namespace df::test

namespace df::test {
namespace {

// A Kajiyama deck of one basin whose length XL is 0: FK = AREA / XL**2
// divides by zero, after the basin's first record.
const std::string kDivideByZeroDeck =
    "    1\n    1\n   10    100.00\n    1    3\nTEST BASIN\n       0.0      30.0\n";

TEST(RunDeck, TheFloatingPointFlagsOfOneRunStayInItsThread) {
  RunRequest failing;
  failing.cards = kDivideByZeroDeck;
  const RunResult failing_alone = run_deck(failing);
  ASSERT_TRUE(failing_alone.error.has_value());
  EXPECT_EQ(failing_alone.error->text,
            "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n");
  EXPECT_EQ(failing_alone.status, 131);
  // Failing runs and good runs in turn on several threads at once: a flag
  // raised by one never ends another, and each fails where it fails alone.
  constexpr int kThreads = 6;
  constexpr int kRounds = 20;
  std::vector<std::vector<RunResult>> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < kRounds; ++k)
        results[t].push_back(run_deck((t + k) % 2 ? failing : request_for(kDecks[0])));
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < kRounds; ++k) {
      const RunResult& r = results[t][k];
      if ((t + k) % 2) {
        EXPECT_EQ(r.report, failing_alone.report);
        EXPECT_EQ(r.err, failing_alone.err);
        EXPECT_EQ(r.status, 131);
      } else {
        expect_golden(kDecks[0], r);
      }
    }
}

}  // namespace
}  // namespace df::test

namespace df::test {
namespace {

// One Nakayasu job of `basins` basins, each with its tables and plots: a
// deck that runs for a while.
std::string long_deck(int basins) {
  std::string deck =
      "    1\n    3\n    2    150.00\n   10    230.00\n   50    310.00\n" +
      std::string(5 - std::to_string(basins).size(), ' ') + std::to_string(basins) + "    1\n"
      "0 0\n    0   12      1.00    1     2.000\n   12\n"
      "   20.00   15.00   12.00   10.00    8.50\n    7.50    6.70    6.00    5.50    5.00\n"
      "    4.60    4.30\n";
  for (int k = 0; k < basins; ++k)
    deck += "KAWA RIVER\n    12.000    45.000     1.000     0.600\n    1\n";
  return deck;
}

void expect_stopped(const RunResult& r, const std::string& whole_report) {
  ASSERT_TRUE(r.error.has_value());
  EXPECT_EQ(r.status, 130);
  EXPECT_EQ(r.error->code(), "F6905");
  EXPECT_EQ(r.error->text,
            "\r\nrun-time error F6905: STOP\r\n- the run was stopped before its end\r\n");
  EXPECT_EQ(r.err.substr(0, r.error->text.size()), r.error->text);
  // The report keeps whole records: it is the run's report up to a line end.
  EXPECT_LT(r.report.size(), whole_report.size());
  EXPECT_EQ(whole_report.compare(0, r.report.size(), r.report), 0);
  if (!r.report.empty()) {
    EXPECT_EQ(r.report.substr(r.report.size() - 2), "\r\n");
  }
}

TEST(RunDeck, AStoppedRunEndsAtARecordWithItsOwnReportAndStatus) {
  RunRequest request;
  request.cards = long_deck(400);
  const RunResult whole = run_deck(request);
  ASSERT_EQ(whole.status, 0);

  // Asked before it begins, the run writes no record.
  std::atomic<bool> stop{true};
  request.stop = &stop;
  const RunResult at_once = run_deck(request);
  expect_stopped(at_once, whole.report);
  EXPECT_TRUE(at_once.report.empty());

  // Asked while it runs, from another thread, it ends at the next record.
  stop = false;
  RunResult stopped;
  std::thread run([&] { stopped = run_deck(request); });
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  stop = true;
  run.join();
  expect_stopped(stopped, whole.report);

  // A flag never set changes nothing.
  stop = false;
  const RunResult unstopped = run_deck(request);
  EXPECT_EQ(unstopped.status, 0);
  EXPECT_EQ(unstopped.report, whole.report);
}

}  // namespace
}  // namespace df::test
