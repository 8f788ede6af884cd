// Whole runs of the built program compared byte for byte with the expected
// files kept in tests/golden: the sample deck, one small deck per method and
// a deck one card short, each by its report, its screen (standard output),
// its standard error and its exit status; and a large generated deck of every
// method by the SHA-256 of its deck, report and screen.
//
// The pieces of these reports (the job header, the rainfall table and chart,
// each method's records, the convolution and summary tables, the plot) are
// pinned by the hand-worked tests of their folders; the files here pin the
// whole, so that no change of the program moves a byte unnoticed.
//
// With DF_GOLDEN_UPDATE=1 in the environment the tests write the files
// instead of comparing (tests/golden/update.sh); see that script for when a
// golden file may change.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "program.h"
#include "sha256.h"

extern char** environ;

namespace df::test {
namespace {

namespace fs = std::filesystem;

std::string source(const std::string& relative) { return std::string(DF_SOURCE_DIR) + "/" + relative; }

std::string golden(const std::string& file) { return source("tests/golden/" + file); }

bool updating() {
  const char* v = std::getenv("DF_GOLDEN_UPDATE");
  return v && std::string(v) == "1";
}

// A line as the failure message shows it: the control characters of the
// screen's page ejects (FF, BS, CR) and any others spelled out.
std::string visible(const std::string& line) {
  if (line.empty()) return "(empty line)";
  std::string s;
  for (const char c : line) {
    switch (c) {
      case '\r': s += "\\r"; break;
      case '\n': s += "\\n"; break;
      case '\f': s += "\\f"; break;
      case '\b': s += "\\b"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
          s += hex;
        } else {
          s += c;
        }
    }
  }
  return s;
}

// "" when the bytes are the same; otherwise the first line (lines end at
// CR LF, as the records of the report and the screen do) that differs, by
// number, with the expected and the written line.
std::string first_difference(const std::string& expected, const std::string& written) {
  if (expected == written) return "";
  const auto want = records(expected);
  const auto got = records(written);
  std::size_t k = 0;
  while (k < want.size() && k < got.size() && want[k] == got[k]) ++k;
  std::ostringstream m;
  if (k == want.size() && k == got.size()) {
    m << "the same " << k << " lines, but the bytes after the last one differ (its CR LF)";
    return m.str();
  }
  m << "first difference at line " << k + 1 << " (of " << want.size() << " expected, " << got.size()
    << " written)\n  expected: " << (k < want.size() ? visible(want[k]) : "(end of file)")
    << "\n  written:  " << (k < got.size() ? visible(got[k]) : "(end of file)");
  return m.str();
}

void expect_same_bytes(const char* what, const std::string& expected, const std::string& written) {
  const std::string diff = first_difference(expected, written);
  if (!diff.empty()) ADD_FAILURE() << what << " differs from tests/golden: " << diff;
}

struct GoldenDeck {
  const char* name;  // the expected files are tests/golden/<name>.report, .screen, .err, .status
  const char* deck;  // the deck, relative to the source tree
};

const GoldenDeck kGoldenDecks[] = {
    {"sample", "examples/sample.dat"},
    {"nakayasu", "examples/batch/decks/nakayasu.dat"},          // METHOD 1
    {"area_routing", "examples/batch/decks/area_routing.dat"},  // METHOD 2
    {"kajiyama", "examples/batch/decks/kajiyama.dat"},          // METHOD 3
    {"rational", "examples/batch/decks/rational.dat"},          // METHOD 4
    {"one_card_short", "examples/batch/decks/one_card_short.dat"},  // ends on F6501, status 1
};

void PrintTo(const GoldenDeck& g, std::ostream* os) { *os << g.deck; }

class Golden : public testing::TestWithParam<GoldenDeck> {};

// The deck is copied into the run's folder and named there without a path,
// so that an error report, which names the deck, does not depend on where
// the source tree lies.
TEST_P(Golden, ReportScreenErrorsAndStatusAreTheExpectedBytes) {
  const GoldenDeck& g = GetParam();
  const std::string deck = read_file(source(g.deck));
  ASSERT_FALSE(deck.empty()) << "no deck at " << g.deck;
  const std::string dir = temp_dir();
  const std::string deck_name = fs::path(g.deck).filename().string();
  write_file(dir + "/" + deck_name, deck);
  const ProgramResult r = run_executable_args(dir, {deck_name, "report.txt"});
  const std::string report = read_file(dir + "/report.txt");
  const std::string status = std::to_string(r.status) + "\n";
  const std::string name = g.name;

  if (updating()) {
    write_file(golden(name + ".report"), report);
    write_file(golden(name + ".screen"), r.out);
    write_file(golden(name + ".err"), r.err);
    write_file(golden(name + ".status"), status);
    GTEST_SKIP() << "wrote tests/golden/" << name << ".*";
  }
  ASSERT_TRUE(fs::exists(golden(name + ".status"))) << "no expected files for " << name;
  EXPECT_EQ(status, read_file(golden(name + ".status"))) << "exit status";
  expect_same_bytes("the report", read_file(golden(name + ".report")), report);
  expect_same_bytes("the screen", read_file(golden(name + ".screen")), r.out);
  expect_same_bytes("standard error", read_file(golden(name + ".err")), r.err);
}

INSTANTIATE_TEST_SUITE_P(Decks, Golden, testing::ValuesIn(kGoldenDecks),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The generated deck ----

// gen_deck OUTPUT SIZE SEED: six jobs (METHOD 2, 3, 1, 2, 4 and 5, 75
// basins), twelve return periods, storms of 17 to 46 steps (convolution
// tables of two, three and four column blocks) and every table and plot: a
// report of about 5 MB.
constexpr const char* kGenSize = "0.043";
constexpr const char* kGenSeed = "2024";

int run_generator(const std::string& output) {
  std::vector<std::string> args = {DF_GEN_DECK, output, kGenSize, kGenSeed};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, DF_GEN_DECK, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// tests/golden/generated.sha256 in the format of sha256sum: a digest, two
// blanks and the file's name, one file a line.
std::string expected_digest(const std::string& file) {
  std::istringstream in(read_file(golden("generated.sha256")));
  std::string digest, name;
  while (in >> digest >> name)
    if (name == file) return digest;
  return "(none for " + file + ")";
}

TEST(GoldenGenerated, DeckReportAndScreenHaveTheExpectedSha256) {
  const std::string dir = temp_dir();
  ASSERT_EQ(run_generator(dir + "/generated.dat"), 0) << "gen_deck failed: " << DF_GEN_DECK;
  const ProgramResult r = run_executable_args(dir, {"generated.dat", "generated.report"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string deck = sha256_hex(read_file(dir + "/generated.dat"));
  const std::string report = sha256_hex(read_file(dir + "/generated.report"));
  const std::string screen = sha256_hex(r.out);

  if (updating()) {
    write_file(golden("generated.sha256"),
               deck + "  generated.dat\n" + report + "  generated.report\n" + screen + "  generated.screen\n");
    GTEST_SKIP() << "wrote tests/golden/generated.sha256";
  }
  ASSERT_TRUE(fs::exists(golden("generated.sha256"))) << "no expected digests for the generated deck";
  ASSERT_EQ(deck, expected_digest("generated.dat"))
      << "gen_deck " << kGenSize << " " << kGenSeed
      << " wrote another deck: the generator changed, so the report cannot be compared";
  EXPECT_EQ(report, expected_digest("generated.report"))
      << "the report of the generated deck moved; to find the first differing line, run "
      << "gen_deck OUTPUT " << kGenSize << " " << kGenSeed << " and compare its report with one from the commit before";
  EXPECT_EQ(screen, expected_digest("generated.screen")) << "the screen of the generated deck";
}

// The digest itself, on the examples of the SHA-256 standard.
TEST(Sha256, ExamplesOfTheStandard) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(sha256_hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace df::test
