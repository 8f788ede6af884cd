// Microbenchmarks of the report writer on the lines that make most of a
// regional study's report: the rows of the convolution tables, the lines of
// the hydrograph plots and of the rainfall charts, the summary rows, and the
// real-number field on its own.  Records go to a unit that only counts their
// bytes, so what is measured is the walk of the layout and the number
// conversion, not the file system.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "recio/item.h"
#include "recio/layout.h"
#include "recio/number_format.h"
#include "recio/unit.h"
#include "recio/writer.h"

namespace {

const df::Layout kConvolutionRow("1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)");
const df::Layout kPlotLabelLine("9X,F7.1,'-',106A1");
const df::Layout kPlotLine("17X,106A1");
const df::Layout kChartLabelRow("16X,I4,3X,100A1");
const df::Layout kChartRow("23X,100A1");
const df::Layout kSummaryRow("2X,F5.1,12(1X,F9.2)");

class CountingUnit : public df::Unit {
 public:
  void put_record(std::string_view record) override {
    bytes_ += static_cast<std::int64_t>(record.size()) + 2;  // as CR LF on disk
    benchmark::DoNotOptimize(record.data());
  }
  std::int64_t bytes() const { return bytes_; }

 private:
  std::int64_t bytes_ = 0;
};

// Discharges and depths spread over the magnitudes a report shows, with the
// awkward digits that a decimal fraction stored in binary has.
constexpr std::size_t kValues = 1024;
std::array<float, kValues> sample_values() {
  std::array<float, kValues> v{};
  std::uint32_t x = 12345u;
  for (std::size_t k = 0; k < kValues; ++k) {
    x = x * 1664525u + 1013904223u;
    const float unit = static_cast<float>(x >> 8) / 16777216.0f;
    const float scale = k % 4 == 0 ? 10.0f : k % 4 == 1 ? 100.0f : k % 4 == 2 ? 1000.0f : 5000.0f;
    v[k] = unit * scale;
  }
  return v;
}

void report_bytes(benchmark::State& state, const CountingUnit& unit) {
  state.SetBytesProcessed(unit.bytes());
  state.SetItemsProcessed(state.iterations());
}

void BM_ConvolutionRow(benchmark::State& state) {
  const auto v = sample_values();
  CountingUnit unit;
  std::size_t k = 0;
  for (auto _ : state) {
    df::ItemList<16> items;
    items.push(static_cast<float>(k % 50 + 1) * 0.5f);
    items.push(v[k % kValues] * 0.01f);
    for (int j = 0; j < 12; ++j) items.push(v[(k + static_cast<std::size_t>(j)) % kValues]);
    items.push(v[(k + 13) % kValues]);
    items.push(v[(k + 14) % kValues]);
    df::LAYOUT_WRITE(unit, kConvolutionRow, items);
    k += 16;
  }
  report_bytes(state, unit);
}
BENCHMARK(BM_ConvolutionRow);

// The grid of a plot or chart, drawn once as the program draws it before
// writing it: frame, blanks and one or two points a row.  Each line is then
// handed to the writer as the program hands it on, the line's label (when it
// has one) and the grid's row as one run of characters.
constexpr std::size_t kGridRows = 100;
using Grid = std::array<std::array<char, 106>, kGridRows>;

Grid grid(std::size_t cells) {
  Grid g{};
  for (std::size_t r = 0; r < kGridRows; ++r)
    for (std::size_t c = 0; c < cells; ++c) {
      const int row = static_cast<int>(r);
      const bool frame = c == 0 || c + 1 == cells;
      const bool point = static_cast<int>(c) == 3 + row % 50 || static_cast<int>(c) == 40 + row % 30;
      g[r][c] = frame ? 'I' : point ? '*' : ' ';
    }
  return g;
}

df::ItemList<2> grid_line(const Grid& g, std::size_t cells, int row,
                          const df::Item* label = nullptr) {
  df::ItemList<2> items;
  if (label) items.push(*label);
  items.push(df::CharRun{g[static_cast<std::size_t>(row) % kGridRows].data(),
                         static_cast<std::uint32_t>(cells)});
  return items;
}

void BM_PlotLabelLine(benchmark::State& state) {
  CountingUnit unit;
  const Grid g = grid(106);
  int row = 0;
  for (auto _ : state) {
    const df::Item label(static_cast<float>(4000 - 40 * (row % 100)));
    df::LAYOUT_WRITE(unit, kPlotLabelLine, grid_line(g, 106, row, &label));
    ++row;
  }
  report_bytes(state, unit);
}
BENCHMARK(BM_PlotLabelLine);

void BM_PlotLine(benchmark::State& state) {
  CountingUnit unit;
  const Grid g = grid(106);
  int row = 0;
  for (auto _ : state) {
    df::LAYOUT_WRITE(unit, kPlotLine, grid_line(g, 106, row));
    ++row;
  }
  report_bytes(state, unit);
}
BENCHMARK(BM_PlotLine);

// A rainfall chart row of a 48-step storm: 52 grid columns, a level label
// every fifth row.
void BM_ChartRow(benchmark::State& state) {
  CountingUnit unit;
  const Grid g = grid(52);
  int row = 0;
  for (auto _ : state) {
    if (row % 5 == 0) {
      const df::Item label(static_cast<std::int32_t>(2 * (row % 200)));
      df::LAYOUT_WRITE(unit, kChartLabelRow, grid_line(g, 52, row, &label));
    } else {
      df::LAYOUT_WRITE(unit, kChartRow, grid_line(g, 52, row));
    }
    ++row;
  }
  report_bytes(state, unit);
}
BENCHMARK(BM_ChartRow);

void BM_SummaryRow(benchmark::State& state) {
  const auto v = sample_values();
  CountingUnit unit;
  std::size_t k = 0;
  for (auto _ : state) {
    df::ItemList<13> items;
    items.push(static_cast<float>(k % 50 + 1) * 0.25f);
    for (int j = 0; j < 12; ++j) items.push(v[(k + static_cast<std::size_t>(j)) % kValues]);
    df::LAYOUT_WRITE(unit, kSummaryRow, items);
    k += 13;
  }
  report_bytes(state, unit);
}
BENCHMARK(BM_SummaryRow);

// The Fw.d conversion alone, in the widths the tables use most.
void BM_RealField(benchmark::State& state) {
  const auto v = sample_values();
  const int width = static_cast<int>(state.range(0));
  const int digits = static_cast<int>(state.range(1));
  char field[32];
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(df::put_real(field, v[k % kValues], width, digits));
    benchmark::ClobberMemory();
    ++k;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealField)->Args({7, 2})->Args({8, 4})->Args({9, 2})->Args({5, 1});

// Small values (below about 1e-6 the fast path of the digits gives way to
// the exact printing): the tails of unit hydrographs and recessions.
void BM_RealFieldTiny(benchmark::State& state) {
  const auto v = sample_values();
  char field[32];
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(df::put_real(field, v[k % kValues] * 1e-9f, 8, 4));
    benchmark::ClobberMemory();
    ++k;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealFieldTiny);

}  // namespace

BENCHMARK_MAIN();
