#include "export/chart_scales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace df {
namespace {

struct ScaleCase {
  double value;
  double step, top;
  std::vector<double> ticks;
};

// Each worked by hand: a fifth of the value, up to 1, 2 or 5 times a power
// of ten, is the step; the top is the first multiple of it that holds the
// value.
TEST(RoundScale, StepsOfOneTwoOrFiveTimesAPowerOfTenUpToTheValue) {
  const ScaleCase cases[] = {
      {134.09, 50.0, 150.0, {0, 50, 100, 150}},
      {28.0 / 0.35, 20.0, 80.0, {0, 20, 40, 60, 80}},  // 80 but for the division's rounding
      {300.0, 100.0, 300.0, {0, 100, 200, 300}},
      {0.7, 0.2, 0.8, {0, 0.2, 0.4, 0.6, 0.8}},
      {1000.0, 200.0, 1000.0, {0, 200, 400, 600, 800, 1000}},
  };
  for (const ScaleCase& c : cases) {
    const Scale s = round_scale(c.value);
    EXPECT_DOUBLE_EQ(s.step, c.step) << c.value;
    EXPECT_DOUBLE_EQ(s.top, c.top) << c.value;
    const std::vector<double> ticks = s.ticks();
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.value;
    for (std::size_t k = 0; k < ticks.size(); ++k) EXPECT_NEAR(ticks[k], c.ticks[k], 1e-9);
  }
}

Series series(std::int32_t years, std::vector<float> values) {
  Series s;
  s.years = years;
  for (std::size_t k = 0; k < values.size(); ++k) s.time.push_back(static_cast<float>(k + 1));
  s.value = std::move(values);
  return s;
}

// A flood of peak 30 m3/s at 3 h that falls below 1 % of it (0.3) after
// 5 h, over a storm of 14 and 7 mm: the time axis ends at the tick after
// 6 h, the discharge scale holds 30 / 0.6 = 50 and the rainfall scale
// 14 / 0.35 = 40; the floods stay a twentieth of the plot below the rain.
TEST(HydrographFrame, TicksAndHeadroomFromTheResults) {
  BasinResults b;
  std::vector<float> q(50, 0.0f);
  const float head[] = {6.0f, 18.0f, 30.0f, 12.0f, 3.0f, 0.2f};
  std::copy(std::begin(head), std::end(head), q.begin());
  b.floods.push_back(series(10, q));
  b.rain.push_back(series(10, {14.0f, 7.0f}));
  b.rain_step = 1.0f;

  const HydrographFrame f = hydrograph_frame(b);
  EXPECT_EQ(f.time.ticks(), (std::vector<double>{0, 2, 4, 6}));
  EXPECT_EQ(f.flood.ticks(), (std::vector<double>{0, 10, 20, 30, 40, 50}));
  EXPECT_EQ(f.rain.ticks(), (std::vector<double>{0, 10, 20, 30, 40}));
  const double height = kPlotBottom - kPlotTop;  // 470 px
  EXPECT_DOUBLE_EQ(f.flood_top_px, kPlotBottom - 0.6 * height);  // 30 of 50 m3/s
  EXPECT_DOUBLE_EQ(f.rain_bottom_px, kPlotTop + 0.35 * height);  // 14 of 40 mm
  EXPECT_NEAR(f.headroom(), 0.05 * height, 1e-9);
}

// The time axis ends where every flood has fallen below 1 % of its peak (a
// value of exactly 1 % has not), and never after the last ordinate: a flood
// still rising at 24 h, or one that never rises, takes all 24 h, in steps of
// a fifth of them rounded up to 5.
TEST(HydrographFrame, TheTimeAxisEndsWhereTheFloodsHaveFallen) {
  std::vector<float> rising(24);
  for (std::size_t k = 0; k < rising.size(); ++k) rising[k] = static_cast<float>(k + 1);
  const struct {
    const char* what;
    std::vector<float> flood;
    double top;
    std::vector<double> ticks;
  } cases[] = {
      {"1 % at 3 h, fallen at 4 h", {100.0f, 50.0f, 1.0f, 0.0f, 0.0f, 0.0f}, 4.0, {0, 1, 2, 3, 4}},
      {"still rising", rising, 24.0, {0, 5, 10, 15, 20}},
      {"never rising", std::vector<float>(24, 0.0f), 24.0, {0, 5, 10, 15, 20}},
  };
  for (const auto& c : cases) {
    BasinResults b;
    b.floods.push_back(series(10, c.flood));
    const HydrographFrame f = hydrograph_frame(b);
    EXPECT_DOUBLE_EQ(f.time.top, c.top) << c.what;
    EXPECT_EQ(f.time.ticks(), c.ticks) << c.what;
  }
  // The peak at the axis' last hour is shown: 24 of the scale's 24 / 0.6 = 40.
  BasinResults b;
  b.floods.push_back(series(10, rising));
  EXPECT_DOUBLE_EQ(hydrograph_frame(b).flood_top_px,
                   kPlotBottom - 0.6 * (kPlotBottom - kPlotTop));
}

// Whatever the floods and the rain, they never come nearer than a
// twentieth of the plot's height.
TEST(HydrographFrame, TheFloodsStayBelowTheRainfall) {
  const float peaks[] = {0.01f, 0.6f, 1.0f, 42.922005f, 99.99f, 180.0f, 5000.0f, 49999.0f};
  const float rains[] = {0.01f, 0.35f, 1.0f, 28.0f, 69.99f, 120.0f};
  for (const float peak : peaks) {
    for (const float rain : rains) {
      BasinResults b;
      b.floods.push_back(series(2, {peak / 2, peak, peak / 3, 0.0f}));
      b.rain.push_back(series(2, {rain}));
      b.rain_step = 1.0f;
      const HydrographFrame f = hydrograph_frame(b);
      EXPECT_GE(f.headroom(), 0.05 * (kPlotBottom - kPlotTop) - 1e-6) << peak << " " << rain;
      EXPECT_GE(f.flood.top, peak) << peak;
      EXPECT_GE(f.rain.top, rain) << rain;
    }
  }
}

TEST(PeakLabels, WriteTheNumbersAsTheReportDoes) {
  EXPECT_EQ(peak_discharge_label(80.45453f), "80.45 m\u00b3/s");  // Q=    80.45(CMS)
  EXPECT_EQ(peak_discharge_label(42.922005f), "42.92 m\u00b3/s");
  EXPECT_EQ(peak_discharge_label(0.0f), ".00 m\u00b3/s");
  EXPECT_EQ(peak_discharge_label(1234567.0f), "********* m\u00b3/s");  // F9.2 too narrow
  EXPECT_EQ(peak_time_label(4.0f), "at 4.0 h");
  EXPECT_EQ(peak_time_label(0.5f), "at .5 h");
  EXPECT_EQ(peak_time_label(12.25f), "at 12.3 h");
  EXPECT_EQ(peak_bar_label(255.07613f), "255.08");
  EXPECT_EQ(peak_bar_label(1033.3401f), "1033.34");
}

}  // namespace
}  // namespace df
