// The exports beside the report, run through the built program: the report
// stays byte for byte what it is without options, and each export is checked
// against it by tests/export/check_exports.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "export/drawing.h"
#include "program.h"
#include "shell.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

// The check script's exit status 77: a tool it needs is not installed.
constexpr int kToolMissing = 77;

// The PDF and the charts are drawn with cairo, which a build may lack.
#define SKIP_WITHOUT_DRAWING()                                                   \
  do {                                                                           \
    if (!kDrawingBuilt) GTEST_SKIP() << "this build has no PDF and chart drawing"; \
  } while (0)

#define EXPECT_CHECK(what, args)                                                           \
  do {                                                                                     \
    const Shell check = shell("python3 " + source("tests/export/check_exports.py") + " " + \
                              what + " " + args);                                          \
    if (check.status == kToolMissing) GTEST_SKIP() << check.out;                           \
    EXPECT_EQ(check.status, 0) << check.out;                                               \
  } while (0)

const char* const kDecks[] = {
    "examples/sample.dat",
    "examples/batch/decks/nakayasu.dat",
    "examples/batch/decks/area_routing.dat",
    "examples/batch/decks/kajiyama.dat",
    "examples/batch/decks/rational.dat",
    "examples/batch/decks/one_card_short.dat",
};

struct Exported {
  ProgramResult plain;
  ProgramResult with_options;
  std::string plain_report;
  std::string report;
  std::string dir;
};

Exported run_both_ways(const std::string& deck) {
  Exported e;
  e.dir = temp_dir();
  e.plain = run_executable_args(e.dir, {source(deck), "plain.txt"});
  std::vector<std::string> args = {"--csv", "r.csv"};
  if (kDrawingBuilt) args.insert(args.end(), {"--pdf", "r.pdf", "--charts", "charts"});
  args.insert(args.end(), {source(deck), "r.txt"});
  e.with_options = run_executable_args(e.dir, args);
  e.plain_report = read_file(e.dir + "/plain.txt");
  e.report = read_file(e.dir + "/r.txt");
  return e;
}

class EveryDeck : public testing::TestWithParam<const char*> {};

TEST_P(EveryDeck, ReportScreenAndStatusAreTheSameWithTheOptions) {
  const Exported e = run_both_ways(GetParam());
  ASSERT_FALSE(e.plain_report.empty());
  EXPECT_EQ(e.report, e.plain_report);
  EXPECT_EQ(e.with_options.status, e.plain.status);
  EXPECT_EQ(e.with_options.out, e.plain.out);
  EXPECT_EQ(e.with_options.err, e.plain.err);
}

TEST_P(EveryDeck, CsvFloodsAndPeaksRoundToTheReportsTables) {
  const Exported e = run_both_ways(GetParam());
  EXPECT_CHECK("csv", e.dir + "/r.txt " + e.dir + "/r.csv");
}

TEST_P(EveryDeck, PdfSheetsHoldTheReportsText) {
  SKIP_WITHOUT_DRAWING();
  const Exported e = run_both_ways(GetParam());
  EXPECT_CHECK("pdf", e.dir + "/r.txt " + e.dir + "/r.pdf");
}

INSTANTIATE_TEST_SUITE_P(Exports, EveryDeck, testing::ValuesIn(kDecks), [](const auto& info) {
  return fs::path(info.param).stem().string();
});

TEST(Charts, OneChartPerBasinNamedByJobAndBasin) {
  SKIP_WITHOUT_DRAWING();
  const Exported e = run_both_ways("examples/sample.dat");
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(e.dir + "/charts"))
    names.push_back(f.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"chart_1_1.svg", "chart_2_1.svg", "chart_3_1.svg",
                                             "chart_3_2.svg", "chart_4_1.svg"}));
}

class HydrographChart : public testing::TestWithParam<const char*> {};

TEST_P(HydrographChart, RendersInABrowserAndItsLinesAreTheCsvs) {
  SKIP_WITHOUT_DRAWING();
  const Exported e = run_both_ways("examples/sample.dat");
  EXPECT_CHECK("chart", e.dir + "/charts/" + GetParam() + " " + e.dir + "/r.csv " + e.dir +
                            "/shot.png");
}

// The Nakayasu basin and the area-routing basin of the sample.
INSTANTIATE_TEST_SUITE_P(Exports, HydrographChart,
                         testing::Values("chart_1_1.svg", "chart_2_1.svg"),
                         [](const auto& info) { return "job" + std::to_string(info.index + 1); });

// A deck may give a basin a title of 80 characters; the chart shows it
// whole, on two lines or set smaller, and nothing reaches the chart's
// right-hand edge.
class LongTitle : public testing::TestWithParam<const char*> {};

TEST_P(LongTitle, RendersWithNothingAtTheRightHandEdgeAndItsLinesAreTheCsvs) {
  SKIP_WITHOUT_DRAWING();
  ASSERT_EQ(std::string(GetParam()).size(), 80u);
  const std::string dir = temp_dir();
  std::string deck = read_file(source("examples/batch/decks/nakayasu.dat"));
  const std::string title = "KAWA RIVER AT MINAMI BRIDGE (NAKAYASU)";
  ASSERT_NE(deck.find(title), std::string::npos);
  deck.replace(deck.find(title), title.size(), GetParam());
  write_file(dir + "/long.dat", deck);
  const auto r =
      run_executable_args(dir, {"--csv", "r.csv", "--charts", "charts", "long.dat", "r.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_CHECK("chart", dir + "/charts/chart_1_1.svg " + dir + "/r.csv " + dir + "/shot.png");
}

// A title of words, broken between them, and one of the widest letter without
// a blank, set smaller.
INSTANTIATE_TEST_SUITE_P(
    Exports, LongTitle,
    testing::Values(
        "KAWA RIVER AT OLD MINAMI RAILWAY BRIDGE, LEFT BANK, 2 KM BELOW A WEIR (NAKAYASU)",
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
    [](const auto& info) { return std::string(info.index == 0 ? "words" : "noBlank"); });

// The Kajiyama and Rational charts name their coefficients as the report's
// headings write them.
class PeakChart : public testing::TestWithParam<const char*> {};

TEST_P(PeakChart, RendersAndItsLegendWritesTheCoefficientsAsTheReport) {
  SKIP_WITHOUT_DRAWING();
  const Exported e = run_both_ways("examples/sample.dat");
  EXPECT_CHECK("peaks", e.dir + "/charts/" + GetParam() + " " + e.dir + "/r.csv " + e.dir +
                            "/r.txt " + e.dir + "/shot.png");
}

INSTANTIATE_TEST_SUITE_P(Exports, PeakChart,
                         testing::Values("chart_3_1.svg", "chart_3_2.svg", "chart_4_1.svg"),
                         [](const auto& info) {
                           return std::string(info.param).substr(6, 3);
                         });

// Each paper: its sheet size, the report's text back from every sheet, 132
// columns and 66 lines inside margins of 10 mm; the report itself unchanged.
class Paper : public testing::TestWithParam<const char*> {};

TEST_P(Paper, SheetsOfItsSizeHoldTheReportsTextInsideTheMargins) {
  SKIP_WITHOUT_DRAWING();
  const std::string dir = temp_dir();
  const auto plain = run_executable_args(dir, {source("examples/sample.dat"), "plain.txt"});
  const auto r = run_executable_args(
      dir, {"--paper", GetParam(), "--pdf", "r.pdf", source("examples/sample.dat"), "r.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, plain.out);
  EXPECT_EQ(read_file(dir + "/r.txt"), read_file(dir + "/plain.txt"));
  EXPECT_CHECK("pdf", dir + "/r.txt " + dir + "/r.pdf " + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Exports, Paper, testing::Values("fanfold", "a4", "letter"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Csv, ARunEndingOnAnErrorKeepsEveryCompleteRow) {
  const Exported e = run_both_ways("examples/batch/decks/one_card_short.dat");
  EXPECT_EQ(e.with_options.status, 1);
  EXPECT_NE(e.with_options.err.find("F6501"), std::string::npos);
  const std::string csv = read_file(e.dir + "/r.csv");
  ASSERT_GE(csv.size(), 2u);
  EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
  // The header, the first basin's inputs (the three return periods' RAIN,
  // its XL and AREA) and its 15 Kajiyama peaks, whole; of the second basin,
  // whose card is missing, the job's inputs that it was begun with.
  const auto rows = records(csv);
  ASSERT_EQ(rows.size(), 24u);
  for (const std::string& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 12) << row;
  EXPECT_EQ(rows[1], "1,1,NISHI BROOK (KAJIYAMA),3,input,RAIN,mm,2,0,,,150,");
  EXPECT_EQ(rows[4], "1,1,NISHI BROOK (KAJIYAMA),3,input,XL,km,0,0,,,10,");
  EXPECT_EQ(rows[5], "1,1,NISHI BROOK (KAJIYAMA),3,input,AREA,km2,0,0,,,30,");
  // The peak's K from K1's AREA of 30 km2: log10 255.07613 = 2.4066698,
  // log10 30 = 1.4771213; K = 10 x (1 - (2.4066698 - 6) / (1.4771213 - 8))
  // = 10 x (1 - 0.5508810) = 4.491190.
  const std::string peak = "1,1,NISHI BROOK (KAJIYAMA),3,kajiyama_peak,QPK,m3/s,2,0,,0.0072,255.07613,";
  ASSERT_EQ(rows[6].substr(0, peak.size()), peak);
  EXPECT_NEAR(std::stod(rows[6].substr(peak.size())), 4.491190, 1e-5);
  EXPECT_EQ(rows[21], "1,2,KITA RIVER AT THE GAUGE (KAJIYAMA),3,input,RAIN,mm,2,0,,,150,");
}

// A PDF is whole only once its last sheet and its index are written: one
// that the file-size limit cut short is removed, with the older PDF of its
// name, while the report and the CSV, smaller than the limit, are whole; the
// run ends with status 2 and a line with the file and the reason.
TEST(Pdf, APdfThatCannotBeWrittenWholeIsRemoved) {
  SKIP_WITHOUT_DRAWING();
  const std::string deck = source("examples/batch/decks/kajiyama.dat");
  const std::string dir = temp_dir();
  const std::vector<std::string> args = {"--csv", "r.csv", "--pdf", "r.pdf", deck, "r.txt"};
  const ProgramResult whole = run_executable_args(dir, args);
  ASSERT_EQ(whole.status, 0);
  const std::string report = read_file(dir + "/r.txt");
  const std::string csv = read_file(dir + "/r.csv");
  const std::size_t limit = std::max(report.size(), csv.size()) + 100;
  ASSERT_GT(read_file(dir + "/r.pdf").size(), limit);
  const ProgramResult r = run_executable_limited(dir, args, limit);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "designflood: cannot write the PDF file r.pdf: File too large; it is removed\n");
  EXPECT_EQ(r.out, whole.out);
  EXPECT_FALSE(fs::exists(dir + "/r.pdf"));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".stderr", ".stdin", ".stdout", "r.csv", "r.txt"}))
      << "no temporary file is left";
  EXPECT_EQ(read_file(dir + "/r.txt"), report);
  EXPECT_EQ(read_file(dir + "/r.csv"), csv);
}

// A chart that the file-size limit cuts short is removed, and named in the
// line with the reason; the chart before it, under the limit, is whole and
// reads as XML; no temporary file is left in the folder.
TEST(Charts, AChartThatCannotBeWrittenWholeIsRemoved) {
  SKIP_WITHOUT_DRAWING();
  // The Kajiyama example with a second title of 80 characters, so that the
  // second chart, of more letters, is surely the larger one.
  std::string text = read_file(source("examples/batch/decks/kajiyama.dat"));
  const std::string second_title = "KITA RIVER AT THE GAUGE (KAJIYAMA)";
  text.replace(text.find(second_title), second_title.size(),
               "KITA RIVER AT THE GAUGE BELOW THE OLD WEIR, LEFT BANK, SURVEYED AGAIN (KAJIYAMA)");
  const std::string dir = temp_dir();
  const std::string deck = dir + "/kajiyama.dat";
  write_file(deck, text);
  const std::vector<std::string> args = {"--charts", "ch", deck, "r.txt"};
  const ProgramResult whole = run_executable_args(dir, args);
  ASSERT_EQ(whole.status, 0);
  const std::string first = read_file(dir + "/ch/chart_1_1.svg");
  const std::size_t second = read_file(dir + "/ch/chart_1_2.svg").size();
  ASSERT_LT(first.size() + 16, second) << "the second chart is the larger one";
  fs::remove_all(dir + "/ch");
  const ProgramResult r = run_executable_limited(dir, args, first.size() + 8);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "designflood: cannot write the chart file ch/chart_1_2.svg: File too large; it is "
            "removed\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir + "/ch"))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"chart_1_1.svg"});
  EXPECT_EQ(read_file(dir + "/ch/chart_1_1.svg"), first);
  const Shell xml = shell("/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as E; "
                          "E.parse(sys.argv[1])' " + dir + "/ch/chart_1_1.svg");
  EXPECT_EQ(xml.status, 0) << xml.out;
}

// A device is written straight: the PDF on a full one is cut short there,
// and the line says so; the report is whole.
TEST(Pdf, APdfOnAFullDeviceIsReportedCutShort) {
  SKIP_WITHOUT_DRAWING();
  const std::string deck = source("examples/batch/decks/kajiyama.dat");
  const std::string dir = temp_dir();
  const ProgramResult plain = run_executable_args(dir, {deck, "plain.txt"});
  const ProgramResult r = run_executable_args(dir, {"--pdf", "/dev/full", deck, "r.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "designflood: cannot write the PDF file /dev/full: No space left on device; what was "
            "sent to it is cut short\n");
  EXPECT_EQ(r.out, plain.out);
  EXPECT_EQ(read_file(dir + "/r.txt"), read_file(dir + "/plain.txt"));
}

TEST(CommandLine, HelpAndVersionExitZeroWithoutARun) {
  const std::string dir = temp_dir();
  const auto help = run_executable_args(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: designflood", 0), 0u);
  const auto version = run_executable_args(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "designflood 1.0.0\n");
  EXPECT_EQ(help.err + version.err, "");
}

TEST(CommandLine, AWrongOptionIsRefusedBeforeAnythingIsRead) {
  const std::string dir = temp_dir();
  const auto r = run_executable_args(dir, {"--cvs", "r.csv", source("examples/sample.dat"), "r.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "designflood: unknown option --cvs\nTry 'designflood --help' for more information.\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir + "/r.txt"));
}

#if !DF_HAVE_CAIRO
class WithoutDrawing : public testing::TestWithParam<const char*> {};

TEST_P(WithoutDrawing, TheDrawnExportIsRefusedBeforeAnythingIsReadOrWritten) {
  const std::string dir = temp_dir();
  const auto r =
      run_executable_args(dir, {GetParam(), "out", "--csv", "r.csv", source("examples/sample.dat"),
                                "r.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "designflood: this build has no PDF and chart drawing (cairo was not found when it was "
            "built)\n");
  EXPECT_EQ(r.out, "");
  for (const char* name : {"out", "r.csv", "r.txt"})
    EXPECT_FALSE(fs::exists(dir + "/" + name)) << name;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, WithoutDrawing, testing::Values("--pdf", "--charts"),
                         [](const auto& info) { return std::string(info.param + 2); });

TEST(CommandLine, HelpSaysThatThisBuildHasNoDrawing) {
  const auto help = run_executable_args(temp_dir(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--pdf FILE"), std::string::npos);
  EXPECT_NE(help.out.find("--charts DIR"), std::string::npos);
  EXPECT_NE(help.out.find("--pdf and --charts are unavailable"), std::string::npos) << help.out;
}
#endif

#if DF_HAVE_CAIRO
// The drawing module is found from the program's own folder: a program
// without it beside refuses to draw, even when the current folder holds one.
TEST(CommandLine, AProgramWithoutItsDrawingModuleRefusesToDrawBeforeAnythingIsWritten) {
  const std::string dir = temp_dir();
  fs::create_directory(dir + "/bin");
  fs::copy_file(DF_EXE, dir + "/bin/designflood");
  fs::copy_file(fs::path(DF_EXE).parent_path() / "designflood-draw.so",
                dir + "/designflood-draw.so");
  for (const char* option : {"--pdf", "--charts"}) {
    const Shell r = shell("cd " + dir + " && bin/designflood " + option + " out --csv r.csv " +
                          source("examples/sample.dat") + " r.txt");
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_EQ(r.out.rfind("designflood: this build has no PDF and chart drawing (designflood-draw.so "
                          "was not found beside the program nor in its lib/designflood)\n",
                          0),
              0u)
        << r.out;
    for (const char* name : {"out", "r.csv", "r.txt"})
      EXPECT_FALSE(fs::exists(dir + "/" + name)) << name;
  }
}
#endif

TEST(CommandLine, AnUnknownPaperIsRefusedBeforeAnythingIsRead) {
  const std::string dir = temp_dir();
  const auto r = run_executable_args(
      dir, {"--paper", "a3", "--pdf", "r.pdf", source("examples/sample.dat"), "r.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "designflood: unknown paper a3 for --paper (fanfold, a4 or letter)\n"
            "Try 'designflood --help' for more information.\n");
  EXPECT_EQ(r.out, "");
  for (const char* name : {"r.pdf", "r.txt"}) EXPECT_FALSE(fs::exists(dir + "/" + name)) << name;
}

TEST(CommandLine, ADeckNamedLikeAnOptionIsGivenAsDotSlashOrAfterDashDash) {
  const std::string dir = temp_dir();
  fs::copy_file(source("examples/batch/decks/kajiyama.dat"), dir + "/--deck");
  const auto plain = run_executable_args(dir, {"./--deck", "a.txt"});
  const auto ended = run_executable_args(dir, {"--csv", "b.csv", "--", "--deck", "b.txt"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(read_file(dir + "/a.txt"), read_file(dir + "/b.txt"));
  EXPECT_FALSE(read_file(dir + "/a.txt").empty());
}

TEST(CommandLine, MissingNamesAreStillAskedForWithOptions) {
  const std::string dir = temp_dir();
  const auto r = run_executable_args(dir, {"--csv", "r.csv"},
                                     source("examples/batch/decks/kajiyama.dat") + "\nr.txt\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("File name missing or blank - please enter file name\r\nUNIT 1? ", 0), 0u);
  EXPECT_NE(r.out.find("UNIT 2? "), std::string::npos);
  EXPECT_NE(read_file(dir + "/r.csv").find("kajiyama_peak"), std::string::npos);
}

TEST(CommandLine, AnExportThatCannotBeCreatedStopsTheRunBeforeItBegins) {
  const std::string dir = temp_dir();
  const auto r = run_executable_args(
      dir, {"--csv", "no/such/folder/r.csv", source("examples/sample.dat"), "r.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("designflood: cannot create the CSV file no/such/folder/r.csv", 0), 0u)
      << r.err;
  EXPECT_FALSE(fs::exists(dir + "/r.txt"));
}

TEST(Batch, RunsAFolderOfDecksInParallelAndSumsUpTheirStatuses) {
  if (shell("command -v parallel").status != 0) GTEST_SKIP() << "GNU parallel is not installed";
  const std::string dir = temp_dir();
  const Shell r = shell("cd " + dir + " && DESIGNFLOOD=" + DF_EXE + " " +
                        source("examples/batch/run_all.sh") + " " +
                        source("examples/batch/decks") + " out");
  EXPECT_EQ(r.status, 1) << r.out;  // one deck of the example is a card short
  EXPECT_NE(r.out.find("one_card_short.dat               exit 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kajiyama.dat                     exit 0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("4 deck(s) ended normally, 1 failed"), std::string::npos) << r.out;
  for (const char* deck : {"nakayasu", "area_routing", "kajiyama", "rational", "one_card_short"}) {
    const auto alone =
        run_executable_args(dir, {source(std::string("examples/batch/decks/") + deck + ".dat"),
                                  std::string(deck) + "-alone.txt"});
    EXPECT_EQ(read_file(dir + "/out/" + deck + ".txt"),
              read_file(dir + "/" + deck + "-alone.txt"))
        << deck;
    EXPECT_TRUE(fs::exists(dir + "/out/" + deck + ".csv")) << deck;
  }
}

}  // namespace
}  // namespace df::test
