/*
 * Checks how results become CSV text: numbers, titles and quoted fields, the rows of each kind of
 * result, and what is left in the file when a write fails. A CsvResults is given a basin, then its
 * area where K is wanted, then its results; basin_end() and close() come last, and the file is
 * read back and compared with kHeader and rows worked by hand. The failure cases write through
 * three_basins() under a file size limit. Checks of the basin's area, the result table, chart
 * names and the choice of method need no file.
 */
#include "export/csv_results.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cfenv>
#include <string>

#include "export/basin_results.h"
#include "file_limit.h"
#include "program.h"
#include "recio/shortest_text.h"

namespace df {
namespace {

using test::read_file;
using test::temp_dir;

// The text is the shortest that reads back as the same float, so 255.07613 needs all eight digits.
// The cases include zero, the smallest value above zero, 2^24 and the largest finite value; an
// exponent appears where plain digits would be longer.
TEST(ShortestText, GivesBackTheSingleValueExactly) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},       {28.0f, "28"},       {0.1f, "0.1"},          {0.6f, "0.6"},
      {-2.5f, "-2.5"},   {255.07613f, "255.07613"}, {1e-45f, "1e-45"}, {16777216.0f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortest_text(c.value), c.text) << c.text;
}

// A comma, a quote, a CR or an LF calls for quotes around the field, and a quote inside is
// doubled. Blanks alone do not, and an empty field stays empty.
TEST(CsvField, QuotesOnlyWhatRfc4180Asks) {
  EXPECT_EQ(csv_field("KAWA RIVER"), "KAWA RIVER");
  EXPECT_EQ(csv_field("A, B"), "\"A, B\"");
  EXPECT_EQ(csv_field("THE \"OLD\" WEIR"), "\"THE \"\"OLD\"\" WEIR\"");
  EXPECT_EQ(csv_field(""), "");
  EXPECT_EQ(csv_field("KA\rWA"), "\"KA\rWA\"");  // a lone CR of a title
  EXPECT_EQ(csv_field("KA\nWA"), "\"KA\nWA\"");
}

// A title is held as 20 words of 4 characters, counted from 1: character 5 of the text, counted
// from 0, goes to word 5 / 4 + 1 = 2, place 5 % 4 = 1. Text past 80 characters is dropped.
Title title(const std::string& text) {
  Title t;
  for (std::size_t k = 0; k < text.size() && k < 80; ++k) t(k / 4 + 1).c[k % 4] = text[k];
  return t;
}

// Only the outer blanks go; the comma and the blank inside stay, and the quotes they call for are
// left to csv_field().
TEST(TitleText, DropsTheBlanksAroundTheTitle) {
  EXPECT_EQ(title_text(title("  NISHI, BROOK ")), "NISHI, BROOK");
  EXPECT_EQ(title_text(title("")), "");
}

const char kHeader[] =
    "job,basin,title,method,quantity,name,unit,return_period_years,step,time_h,coefficient,"
    "value,francou_rodier_k\r\n";

// The basin's area for the charts and K: AREA, or the zones' areas summed.
TEST(BasinArea, TheAreaOrTheZonesSummed) {
  BasinResults zoned;
  for (const float a : {4.0f, 6.0f, 5.0f}) zoned.inputs.push_back({"ZAREA", "km2", 0, a});
  EXPECT_EQ(basin_area(zoned), 15.0f);
  BasinResults one;
  one.inputs.push_back({"AREA", "km2", 0, 48.0f});
  EXPECT_EQ(basin_area(one), 48.0f);
  // Without AREA or ZAREA there is no area at all, which is not the same as an area of 0.
  EXPECT_FALSE(basin_area(BasinResults{}));
}

// A table put back together from its parts is whole only where every index
// and every text lies within it; an empty text at the very end does.
TEST(ResultTable, IsWholeWhereEveryIndexAndTextLiesWithin) {
  ResultRow r;
  r.title = "";
  r.quantity = "input";
  r.name = "AREA";
  r.unit = "";
  ResultTable t;
  t.add(r);
  // The empty title and unit add no bytes, so the texts take 5 + 4 = 9.
  ASSERT_EQ(t.text_bytes, "inputAREA");
  EXPECT_TRUE(t.whole());
  ResultTable index_past = t;
  // Indexes count from 0, so one equal to the number of texts is the first outside.
  index_past.rows[0].unit = static_cast<std::uint32_t>(t.texts.size());
  EXPECT_FALSE(index_past.whole());
  ResultTable text_past = t;
  // The last text is empty and starts at the end of the bytes; a size of 1 already reaches past
  // them.
  text_past.texts.back().size = 1;
  EXPECT_FALSE(text_past.whole());
}

TEST(CsvResults, PeakRowsOfBothFormulas) {
  const std::string path = temp_dir() + "/peaks.csv";
  {
    CsvResults csv(path);
    ASSERT_TRUE(csv.ok());
    csv.basin(2, 3, 3, title("NISHI, BROOK"));
    csv.kajiyama_peak(10, real(0.0072f), real(299.4372f));
    csv.basin_end();
    csv.basin(2, 4, 4, title("DRAIN"));
    csv.rational_peak(50, real(0.7f), real(12.5f));
    csv.basin_end();
    // With the basin's area handed on, each peak's K: AREA 100 km2, so
    // log10(AREA / 1e8) = -6 and K = 10 x (1 - log10(Q / 1e6) / -6):
    // Q 1000 gives 10 x (1 - 0.5) = 5; Q 1e6 gives 10 x (1 - 0) = 10.
    csv.basin(2, 5, 3, title("HIGASHI"));
    csv.basin_area(real(100.0f));
    csv.kajiyama_peak(10, real(0.0072f), real(1000.0f));
    csv.basin_end();
    csv.basin(2, 6, 4, title("MINAMI"));
    csv.basin_area(real(100.0f));
    csv.rational_peak(50, real(0.7f), real(1.0e6f));
    csv.basin_end();
    EXPECT_TRUE(csv.close());
  }
  // The first two rows end in an empty K because no area was given before their peaks. These
  // formulas have no time step, so the step is 0 and time_h is empty.
  EXPECT_EQ(read_file(path), std::string(kHeader) +
                                 "2,3,\"NISHI, BROOK\",3,kajiyama_peak,QPK,m3/s,10,0,,0.0072,"
                                 "299.4372,\r\n"
                                 "2,4,DRAIN,4,rational_peak,QR,m3/s,50,0,,0.7,12.5,\r\n"
                                 "2,5,HIGASHI,3,kajiyama_peak,QPK,m3/s,10,0,,0.0072,1000,5\r\n"
                                 "2,6,MINAMI,4,rational_peak,QR,m3/s,50,0,,0.7,1e+06,10\r\n");
}

TEST(CsvResults, RainfallUnitHydrographFloodAndItsPeak) {
  // The worked convolution: UH 1, 2, 1 with steps of 10 and 20 mm and C =
  // 0.5 gives the flood 5, 20, 25, 10 at 1, 2, 3, 4 h.
  Years IYEAR;
  IYEAR(1) = 25;
  RainfallTable REFF;
  REFF(1, 1) = 10.0f;
  REFF(2, 1) = 20.0f;
  Ordinates UH, TUH;
  Hydrograph QFL;
  // Traced by hand, 0.5 x (10 x 1) = 5, 0.5 x (10 x 2 + 20 x 1) = 20, 0.5 x (10 x 1 + 20 x 2) = 25
  // and 0.5 x (20 x 1) = 10.
  const float flood[] = {5.0f, 20.0f, 25.0f, 10.0f};
  for (int K = 1; K <= 50; ++K) TUH(K) = static_cast<float>(K);
  UH(1) = 1.0f;
  UH(2) = 2.0f;
  UH(3) = 1.0f;
  for (int K = 1; K <= 4; ++K) QFL(K) = flood[K - 1];

  const std::string path = temp_dir() + "/flood.csv";
  CsvResults csv(path);
  csv.basin(1, 1, 1, title("KAWA"));
  // AREA 1e4 km2: log10(AREA / 1e8) = -4; QMAX 25 gives log10(25 / 1e6) =
  // 1.3979400 - 6 = -4.6020600, K = 10 x (1 - 1.1505150) = -1.505150.
  csv.basin_area(real(1.0e4f));
  csv.effective_rainfall(1, IYEAR, REFF, 2, real(1.0f));
  csv.unit_hydrograph(UH, TUH);
  csv.flood(25, TUH, QFL);
  csv.basin_end();
  ASSERT_TRUE(csv.close());

  const std::string text = read_file(path);
  const std::string p = "1,1,KAWA,1,";
  std::string want = kHeader;
  want += p + "effective_rainfall,REFF,mm,25,1,1,,10,\r\n" + p +
          "effective_rainfall,REFF,mm,25,2,2,,20,\r\n";
  // All 50 ordinates are written, the zeros after the third too, with return period 0 because the
  // unit hydrograph belongs to none.
  for (int K = 1; K <= 50; ++K)
    want += p + "unit_hydrograph,UH,m3/s/mm,0," + std::to_string(K) + "," + std::to_string(K) + ",," +
            (K <= 3 ? std::string(K == 2 ? "2" : "1") : "0") + ",\r\n";
  for (int K = 1; K <= 50; ++K)
    want += p + "flood_discharge,QHYD,m3/s,25," + std::to_string(K) + "," + std::to_string(K) + ",," +
            (K <= 4 ? shortest_text(flood[K - 1]) : "0") + ",\r\n";
  // The peak's text stops just before K, which comes out of logarithms and is therefore compared
  // as a number, within 1e-5, and not as text.
  const std::string peak = p + "flood_peak,QMAX,m3/s,25,3,3,,25,";
  ASSERT_EQ(text.substr(0, want.size()), want);
  const std::string last = text.substr(want.size());
  ASSERT_EQ(last.substr(0, peak.size()), peak);
  EXPECT_NEAR(std::stod(last.substr(peak.size())), -1.505150, 1e-5);
  EXPECT_EQ(last.substr(last.size() - 2), "\r\n");
}

// The value 3 stands at rows 2 and 4, and the later one wins. Rows count from 1, which leaves 0 to
// mean that the series is empty.
TEST(CsvResults, AnEqualLaterHighIsThePeakAsOnThePlot) {
  Series s;
  s.value = {1.0f, 3.0f, 2.0f, 3.0f, 0.0f};
  EXPECT_EQ(peak_row(s), 4u);
  EXPECT_EQ(peak_row(Series{}), 0u);
}

// The divide-by-zero flag stands for one the run raised itself. It must survive, and no flag may
// be added, since a run that tests its flags later would take the writer's for its own. The block
// closes before the check so that the destructor is covered too.
TEST(CsvResults, LeavesTheFloatingPointFlagsAsTheRunHadThem) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO);
  {
    CsvResults csv(temp_dir() + "/flags.csv");
    csv.basin(1, 1, 3, title("X"));
    csv.kajiyama_peak(2, real(0.0072f), real(1.0f / 3.0f));
  }
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(CsvResults, AFileThatCannotBeMadeIsNotOk) {
  CsvResults csv(temp_dir() + "/no/such/folder/r.csv");
  EXPECT_FALSE(csv.ok());
  EXPECT_EQ(csv.failure(), "No such file or directory");
  EXPECT_FALSE(csv.close());
}

// Three basins of five Kajiyama peaks each, written to `path`; gives what
// went wrong, or "written".
std::string three_basins(const std::string& path) {
  CsvResults csv(path);
  for (int basin = 1; basin <= 3; ++basin) {
    csv.basin(1, basin, 3, title("BROOK " + std::to_string(basin)));
    for (int k = 1; k <= 5; ++k) csv.kajiyama_peak(10 * k, real(0.0072f), real(255.07613f * k));
    csv.basin_end();
  }
  // failure() is read only after close() has returned false, so an error met while closing is
  // reported as well.
  return csv.close() ? "written" : csv.failure();
}

// Whatever the limit, the file keeps every row that reached it whole and
// nothing of the row the limit cut.
TEST(CsvResults, AWriteThatFailsPartwayIsCutBackToTheLastWholeRow) {
  const std::string dir = temp_dir();
  ASSERT_EQ(three_basins(dir + "/whole.csv"), "written");
  const std::string whole = read_file(dir + "/whole.csv");
  // The header line takes 110 bytes, so the limits up to 91 must leave an empty file. At 200 the
  // header and the first row, 110 + 62 = 172 bytes, stay and the 28 bytes of the second row go.
  for (const rlim_t limit : {1, 2, 89, 90, 91, 200, 400, 700, 925}) {
    ASSERT_LT(limit, whole.size());
    const std::string path = dir + "/cut" + std::to_string(limit) + ".csv";
    EXPECT_EQ(test::under_file_limit(limit, [&] { return three_basins(path); }), "File too large");
    // The search starts at the last byte the limit lets through, so it finds the end of the last
    // row that fitted whole.
    const std::size_t last_end = whole.rfind('\n', limit - 1);
    EXPECT_EQ(read_file(path), last_end == std::string::npos ? "" : whole.substr(0, last_end + 1))
        << "limit " << limit;
  }
}

// A file that may grow but not shrink (a sealed memory file): the cut back
// fails, and the failure says so.
TEST(CsvResults, ACutThatFailsIsSaidInTheFailure) {
  // The limit of 100 falls inside the 110 bytes of the header, so the writer has to shrink the
  // file to nothing, which the seal forbids.
  const std::string failure = test::under_file_limit(100, [] {
    const int fd = ::memfd_create("csv", MFD_ALLOW_SEALING);
    if (fd < 0 || ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK) != 0) return std::string("no memfd");
    return three_basins("/proc/self/fd/" + std::to_string(fd));
  });
  if (failure == "no memfd") GTEST_SKIP() << "this host has no sealed memory files";
  EXPECT_EQ(failure,
            "File too large; its last row, written in part, could not be cut off: Operation not "
            "permitted");
}

// Both numbers must be above zero, without sign or leading zero, and the name must fit from its
// first character to its last, so a copy ending in .bak or a prefixed name is not taken for a
// chart.
TEST(ChartName, IsKnownAgainByItsFolder) {
  EXPECT_EQ(chart_name(3, 12), "chart_3_12.svg");
  for (const char* name : {"chart_1_1.svg", "chart_3_12.svg", "chart_2147483647_1.svg"})
    EXPECT_TRUE(is_chart_name(name)) << name;
  for (const char* name : {"chart_0_1.svg", "chart_01_1.svg", "chart_1.svg", "chart_1_1.SVG",
                           "chart_1_1.svg.bak", "chart__1.svg", "chart_1_-1.svg", "x_chart_1_1.svg",
                           "chart_1_1_1.svg"})
    EXPECT_FALSE(is_chart_name(name)) << name;
}

// 0 and 5 fall back to 1, while 2 and 4 are kept.
TEST(SelectedMethod, AnyOtherValueIsNakayasu) {
  EXPECT_EQ(selected_method(0), 1);
  EXPECT_EQ(selected_method(2), 2);
  EXPECT_EQ(selected_method(4), 4);
  EXPECT_EQ(selected_method(5), 1);
}

}  // namespace
}  // namespace df
