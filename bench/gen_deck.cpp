// Writes a large, realistic input deck for the whole-run benchmark: a
// regional study of many basins under every method, twelve return periods,
// the hyetograph charts and every convolution table and plot asked for.
//
//   gen_deck OUTPUT [SIZE] [SEED]
//
// SIZE scales the number of jobs (1 gives a report of a little over 200 MB);
// SIZE 0 gives the smallest full deck, one job of one Nakayasu basin.  The
// same SIZE and SEED always give the same deck, byte for byte, on every
// platform: the random numbers are drawn from mt19937 and turned into values
// here, not by the library's distributions.
//
// Every number is punched right-justified with an explicit decimal point, so
// that the implied decimals of the card layouts never apply.  The deck keeps
// inside the program's capacities and its charts' ranges; to do that the
// generator follows the storm, the unit hydrographs and the convolution in
// double precision and shrinks a basin whose flood peak would come near the
// plot's 50000 m3/s limit.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kYears = 12;
constexpr int kMaxRatios = 16;
constexpr int kOrdinates = 50;
constexpr int kMaxZones = 100;
constexpr int kMaxReaches = 20;
constexpr int kMaxSteps = 50;        // NRAIN and NC
constexpr int kSafeSteps = 48;       // NC kept below the limit with margin
constexpr double kPeakLimit = 40000.0;  // plots are drawn up to 50000
constexpr double kChartLimit = 380.0;   // rain chart grid ends at 389 mm
constexpr std::array<int, kYears> kReturnPeriods = {2, 3, 5, 10, 20, 30, 50, 80, 100, 150, 200, 500};

// Jobs per 1.0 of SIZE, tuned so that SIZE 1 gives a report above 200 MB.
constexpr int kJobsPerUnit = 140;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "gen_deck: %s\n", why.c_str());
  std::exit(2);
}

class Random {
 public:
  explicit Random(std::uint32_t seed) : gen_(seed) {}
  // Uniform in [0, 1) from the top 24 bits: the same on every platform.
  double unit() { return static_cast<double>(gen_() >> 8) / 16777216.0; }
  double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
  int integer(int lo, int hi) { return lo + static_cast<int>(unit() * (hi - lo + 1)); }
  bool chance(double p) { return unit() < p; }
  template <typename T, std::size_t N>
  T pick(const std::array<T, N>& from) { return from[static_cast<std::size_t>(integer(0, N - 1))]; }

 private:
  std::mt19937 gen_;
};

// A value rounded to the decimals it is punched with, so that the
// simulation below works on the numbers the program will read.
double rounded(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}

class Deck {
 public:
  explicit Deck(const char* path) : file_(std::fopen(path, "wb")) {
    if (!file_) fail(std::string("cannot write ") + path);
  }
  ~Deck() {
    if (std::fclose(file_) != 0) fail("write failed");
  }
  Deck(const Deck&) = delete;
  Deck& operator=(const Deck&) = delete;

  // Fields are appended to the card under construction; end() sends it.
  Deck& i(int width, long v) { return field(width, std::to_string(v)); }
  Deck& f(int width, double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return field(width, text);
  }
  Deck& text(const std::string& s) { card_ += s; return *this; }
  void end() {
    card_ += '\n';
    if (std::fwrite(card_.data(), 1, card_.size(), file_) != card_.size()) fail("write failed");
    card_.clear();
  }

 private:
  Deck& field(int width, const std::string& s) {
    if (static_cast<int>(s.size()) > width) fail("value " + s + " does not fit a field of " + std::to_string(width));
    card_.append(static_cast<std::size_t>(width) - s.size(), ' ');
    card_ += s;
    return *this;
  }

  std::FILE* file_;
  std::string card_;
};

// The effective-rainfall table as the program keeps it across the jobs of a
// run: rows beyond a job's NRATIO hold what an earlier job left there.
using RainTable = std::array<std::array<double, kYears>, kMaxRatios>;

struct Storm {
  int iscs = 0;
  double cn = 0.0;
  int idur = 0;
  double tstep = 1.0;
  int nrain = 0;
  double rloss = 0.0;
  std::vector<double> ratio;
};

// Storm lengths whose convolution table has one of the four complete block
// layouts; NRAIN 13, 25..27, 37..42 and 49..50 are edge cases of the table,
// not of a regional study.
bool table_layout_complete(int nrain) {
  return (nrain >= 6 && nrain <= 12) || (nrain >= 14 && nrain <= 24) ||
         (nrain >= 28 && nrain <= 36) || (nrain >= 43 && nrain <= 48);
}

// Mean intensity over the first t hours as a share of the daily rainfall
// (Mononobe's form, i(t) = R24/24 * (24/t)^n): a front-loaded storm whose
// cumulative depth grows as t^(1-n).
std::vector<double> intensity_ratios(Random& rnd, int nratio, double tstep) {
  const double n = rnd.uniform(0.55, 0.75);
  std::vector<double> ratio;
  for (int k = 1; k <= nratio; ++k) {
    const double t = k * tstep;
    ratio.push_back(rounded(100.0 / 24.0 * std::pow(24.0 / t, n), 2));
  }
  return ratio;
}

Storm make_storm(Random& rnd) {
  Storm s;
  static constexpr std::array<double, 4> kSteps = {0.25, 0.5, 1.0, 2.0};
  do {
    s.tstep = rnd.pick(kSteps);
    const int steps = rnd.integer(6, 48);
    s.idur = static_cast<int>(std::ceil(steps * s.tstep));
    s.nrain = static_cast<int>(s.idur / s.tstep);
  } while (!table_layout_complete(s.nrain));
  s.iscs = rnd.chance(0.5) ? 1 : 0;
  s.cn = s.iscs ? rounded(rnd.uniform(60.0, 95.0), 1) : 0.0;
  s.rloss = rounded(rnd.chance(0.3) ? 0.0 : rnd.uniform(0.2, 3.0), 3);
  s.ratio = intensity_ratios(rnd, std::min(s.nrain, rnd.integer(6, kMaxRatios)), s.tstep);
  return s;
}

// The design storm's effective rainfall, step by step, as the program
// computes it (constant loss, then the SCS excess when asked for).
void effective_rainfall(const Storm& s, const std::array<double, kYears>& rain, RainTable& reff) {
  const int nratio = static_cast<int>(s.ratio.size());
  std::array<double, kMaxRatios> pstep{};
  double prev = 0.0;
  for (int k = 0; k < nratio; ++k) {
    const double pcum = s.ratio[k] * ((k + 1) * s.tstep) * rain[0] / 100.0;
    pstep[k] = pcum - prev;
    prev = pcum;
  }
  const double retention = s.iscs ? 25400.0 / s.cn - 254.0 : 0.0;
  for (int j = 0; j < kYears; ++j) {
    double pacc = 0.0, qacc = 0.0;
    for (int k = 0; k < nratio; ++k) {
      double r = std::max(0.0, rain[j] * pstep[k] / rain[0] - s.rloss);
      if (s.iscs) {
        pacc += r;
        double q = pacc < 0.2 * retention ? 0.0
                 : (pacc - 0.2 * retention) * (pacc - 0.2 * retention) / (pacc + 0.8 * retention);
        if (k > 0) qacc += reff[k - 1][j];
        r = q - qacc;
      }
      reff[k][j] = r;
    }
  }
}

double largest_step(const RainTable& reff, int nrain) {
  double most = 0.0;
  for (int k = 0; k < std::min(nrain, kMaxRatios); ++k)
    for (double v : reff[k]) most = std::max(most, v);
  return most;
}

using Ordinates = std::array<double, kOrdinates>;

// The largest flood peak of any return period: the unit hydrograph laid
// under every rainfall step, shifted by NS steps, times C.
double flood_peak(const Ordinates& uh, double c, double dt, const Storm& s, const RainTable& reff) {
  const int ns = static_cast<int>((1.0L / static_cast<long double>(static_cast<float>(dt))) *
                                  static_cast<long double>(static_cast<float>(s.tstep)));
  double peak = 0.0;
  for (int j = 0; j < kYears; ++j) {
    for (int k = 0; k < kOrdinates; ++k) {
      double q = 0.0;
      for (int step = 0; step < std::min(s.nrain, kMaxRatios); ++step) {
        const int lag = step * ns;
        if (k - lag >= 0) q += reff[step][j] * uh[k - lag];
      }
      peak = std::max(peak, c * q);
    }
  }
  return peak;
}

// ---- Nakayasu basins (METHOD 1 and the values that behave like it) ----

struct Nakayasu {
  double xl, area, dt, c;
};

// Ordinates after the S-curve conversion the program may make for DT at or
// below half an hour; taking the larger lag keeps the peak bound safe.
Ordinates nakayasu_ordinates(const Nakayasu& b) {
  const double tg = b.xl > 15.0 ? 0.4 + 0.058 * b.xl : 0.21 * std::pow(b.xl, 0.7);
  const double t03 = 0.47 * std::pow(b.area * b.xl, 0.25);
  double tp = tg + 0.8 * b.dt;
  if (b.dt <= 0.5) tp = std::trunc(2.0 * tp + b.dt) * 0.5;
  const double qp = 0.2778 * b.area / (0.3 * tp + t03);
  Ordinates uh{};
  for (int k = 0; k < kOrdinates; ++k) {
    const double t = (k + 1) * b.dt;
    double ur;
    if (t <= tp) ur = std::pow(t / tp, 2.4);
    else if (t <= tp + t03) ur = std::pow(0.3, (t - tp) / t03);
    else if (t <= tp + 2.5 * t03) ur = std::pow(0.3, (t - tp + 0.5 * t03) / (1.5 * t03));
    else ur = std::pow(0.3, (t - tp + 1.5 * t03) / (2.0 * t03));
    uh[k] = ur * qp;
  }
  if (b.dt <= 0.5) {
    Ordinates sc{};
    double sum = 0.0;
    for (int k = 0; k < kOrdinates; ++k) sc[k] = sum += uh[k];
    for (int k = 0; k < kOrdinates; ++k) uh[k] = sc[k] - (k >= 4 ? sc[k - 4] : 0.0);
  }
  return uh;
}

void nakayasu_basin(Deck& deck, Random& rnd, const Storm& s, const RainTable& reff) {
  static constexpr std::array<double, 4> kDt = {0.25, 0.5, 1.0, 1.0};
  Nakayasu b;
  b.xl = rounded(rnd.uniform(2.0, 45.0), 3);
  b.area = rounded(b.xl * b.xl * rnd.uniform(0.25, 0.6), 3);
  b.dt = std::min(rnd.pick(kDt), s.tstep);
  b.c = rounded(rnd.uniform(0.3, 0.9), 2);
  while (flood_peak(nakayasu_ordinates(b), b.c, b.dt, s, reff) > kPeakLimit) {
    b.area = rounded(b.area * 0.7, 3);
    if (b.area < 0.01) fail("no basin area keeps the flood peak below the plot limit");
  }
  deck.f(10, b.xl, 3).f(10, b.area, 3).f(10, b.dt, 3).f(10, b.c, 3).end();
}

// ---- Area-routing basins (METHOD 2) ----

struct Zone {
  double area, len, fall;
};

struct Routing {
  int na;
  double dt, xl, coff, bet;
  std::vector<Zone> zones;
};

double zone_time(const Zone& z) {
  const double slope = z.fall / (z.len * 1000.0);
  return slope > 0.005 ? z.len * 0.833 / (std::pow(slope, 0.6) * 60.0)
                       : z.len * 0.444 / (std::pow(slope, 0.515) * 60.0);
}

double total_time(const Routing& b) {
  double t = 0.0;
  for (const Zone& z : b.zones) t += zone_time(z);
  return t;
}

int steps_to_cover(const Routing& b) {
  return static_cast<int>(std::ceil(total_time(b) / b.dt));
}

// Time-area diagram routed through the linear reservoir, as the program
// builds it: concentrated length, concentrated area, inflow, routing.
Ordinates routed_ordinates(const Routing& b) {
  const int na = b.na;
  std::vector<double> time(na), cumt(na), cuml(na), acc(na);
  double t = 0.0, l = 0.0, a = 0.0;
  for (int i = 0; i < na; ++i) {
    time[i] = zone_time(b.zones[i]);
    cumt[i] = t += time[i];
    cuml[i] = l += b.zones[i].len;
    acc[i] = a += b.zones[i].area;
  }
  const int nc = steps_to_cover(b);
  std::array<double, kMaxSteps + 1> cona{};
  for (int j = 1; j <= nc; ++j) {
    const double tk = j * b.dt;
    int k = 0;
    while (k < na && cumt[k] < tk) ++k;
    double conl;
    if (k == na) conl = cuml[na - 1];
    else if (k == 0) conl = b.zones[0].len / time[0] * tk;
    else conl = (tk - cumt[k - 1]) * b.zones[k].len / time[k] + cuml[k - 1];
    cona[j] = a;
    double lsum = 0.0;
    for (int i = 0; i < na; ++i) {
      lsum += b.zones[i].len;
      if (lsum > conl || std::fabs(lsum - conl) < 0.001) {
        const double width = b.zones[i].area / b.zones[i].len;
        cona[j] = i == 0 ? width * conl : (b.zones[i].len + conl - lsum) * width + acc[i - 1];
        break;
      }
    }
  }
  cona[nc] = a;
  const double c1 = 2.0 * b.dt / (2.0 * t + b.dt);
  Ordinates uh{};
  double qin_prev = 0.0, uh_prev = 0.0;
  for (int j = 1; j <= kOrdinates; ++j) {
    const double darea = j <= nc ? cona[j] - cona[j - 1] : 0.0;
    const double qin = darea * 0.2778 / b.dt;
    uh[j - 1] = uh_prev = (qin_prev + qin) / 2.0 * c1 + (1.0 - c1) * uh_prev;
    qin_prev = qin;
  }
  return uh;
}

Routing make_routing(Random& rnd, int na, double tstep) {
  static constexpr std::array<double, 4> kDt = {0.25, 0.5, 1.0, 2.0};
  Routing b;
  b.na = na;
  const double length = rnd.uniform(4.0, 40.0);
  const double width = rnd.uniform(0.8, 6.0);
  const double fall_slope = rnd.uniform(0.002, 0.03);
  for (int i = 0; i < na; ++i) {
    Zone z;
    z.len = rounded(std::max(0.01, length / na * rnd.uniform(0.7, 1.3)), 3);
    z.area = rounded(std::max(0.001, z.len * width * rnd.uniform(0.6, 1.4)), 3);
    // Steeper towards the head of the basin.
    const double slope = fall_slope * (0.5 + 1.5 * i / std::max(1, na - 1)) * rnd.uniform(0.8, 1.2);
    z.fall = rounded(std::max(0.001, slope * z.len * 1000.0), 3);
    b.zones.push_back(z);
  }
  b.dt = std::min(rnd.pick(kDt), tstep);
  while (steps_to_cover(b) > kSafeSteps) {
    if (b.dt < 2.0) b.dt *= 2.0;
    else for (Zone& z : b.zones) z.fall = rounded(z.fall * 1.5, 3);
  }
  double length_sum = 0.0;
  for (const Zone& z : b.zones) length_sum += z.len;
  b.xl = rounded(length_sum, 2);
  b.coff = rounded(rnd.uniform(0.3, 0.9), 2);
  b.bet = rounded(rnd.uniform(0.3, 2.0), 2);
  return b;
}

void routing_basin(Deck& deck, Random& rnd, const Storm& s, const RainTable& reff, int na) {
  Routing b = make_routing(rnd, na, s.tstep);
  while (flood_peak(routed_ordinates(b), b.coff, b.dt, s, reff) > kPeakLimit)
    for (Zone& z : b.zones) z.area = rounded(std::max(0.001, z.area * 0.7), 3);
  deck.i(5, b.na).f(10, b.dt, 2).f(10, b.xl, 2).f(10, b.coff, 2).f(10, 0.0, 2).f(10, b.bet, 2).end();
  for (const Zone& z : b.zones) deck.f(10, z.area, 3).f(10, z.len, 3).f(10, z.fall, 3).end();
}

// ---- Peak-discharge basins (METHOD 3 and 4) ----

void kajiyama_basin(Deck& deck, Random& rnd) {
  const double xl = rounded(rnd.uniform(1.0, 60.0), 3);
  const double area = rounded(xl * xl * rnd.uniform(0.2, 0.6), 3);
  deck.f(10, xl, 3).f(10, area, 3).end();
}

void rational_basin(Deck& deck, Random& rnd, int nr) {
  static constexpr std::array<int, 4> kFormulas = {1, 2, 3, 1};
  const double area = rounded(rnd.uniform(0.5, 150.0), 2);
  deck.i(5, nr).f(10, area, 2).f(10, rounded(rnd.uniform(0.3, 0.9), 2), 2).i(5, rnd.pick(kFormulas)).end();
  const double slope = rnd.uniform(0.002, 0.05);
  for (int i = 0; i < nr; ++i) {
    const double dell = rounded(rnd.uniform(200.0, 4000.0), 1);
    const double delh = rounded(std::max(0.1, dell * slope * rnd.uniform(0.5, 1.5)), 2);
    deck.f(10, dell, 1).f(10, delh, 2).end();
  }
}

// ---- Job-level cards ----

std::string basin_title(Random& rnd, long number, int job, int method) {
  static constexpr std::array<const char*, 12> kSyllables = {
      "KA", "MI", "TO", "RA", "NO", "SE", "YU", "HA", "KO", "SU", "NA", "GI"};
  static constexpr std::array<const char*, 6> kPlaces = {
      "BRIDGE", "GAUGE", "WEIR", "CONFLUENCE", "INTAKE", "DAM SITE"};
  std::string river;
  for (int k = rnd.integer(2, 4); k > 0; --k) river += rnd.pick(kSyllables);
  char title[128];
  std::snprintf(title, sizeof title, "BASIN %05ld  %s RIVER AT %s NO.%d  (JOB %03d, METHOD %d)",
                number, river.c_str(), rnd.pick(kPlaces), rnd.integer(1, 30), job, method);
  std::string t = title;
  t.resize(80, ' ');
  return t;
}

// Design daily rainfall growing with the return period like a Gumbel
// quantile, from a two-year value of the region.
std::array<double, kYears> design_rainfall(Random& rnd) {
  const double r2 = rnd.uniform(80.0, 160.0);
  const double growth = rnd.uniform(0.25, 0.4);
  std::array<double, kYears> rain{};
  for (int j = 0; j < kYears; ++j)
    rain[j] = rounded(r2 * (1.0 + growth * std::log(kReturnPeriods[j] / 2.0)), 2);
  return rain;
}

void storm_cards(Deck& deck, const Storm& s, int number) {
  // S1 is a free list: "1 80.0" asks for the SCS excess, "0 0" does not.
  if (s.iscs) {
    char list[32];
    std::snprintf(list, sizeof list, "1 %.1f", s.cn);
    deck.text(list).end();
  } else {
    deck.text("0 0").end();
  }
  deck.i(5, number).i(5, s.idur).f(10, s.tstep, 2).i(5, 1).f(10, s.rloss, 3).end();
  deck.i(5, static_cast<long>(s.ratio.size())).end();
  for (std::size_t k = 0; k < s.ratio.size(); ++k) {
    deck.f(8, s.ratio[k], 2);
    if (k % 5 == 4 || k + 1 == s.ratio.size()) deck.end();
  }
}

struct Plan {
  int jobs;
  bool one_basin;
};

int method_of_job(int job) {
  // Mostly the two hydrograph methods, which make most of the report; now
  // and then a METHOD outside 1..4, which is handled like 1.
  static constexpr std::array<int, 8> kPattern = {1, 2, 3, 1, 2, 4, 1, 2};
  const int m = kPattern[static_cast<std::size_t>(job % 8)];
  if (m == 1 && job % 24 == 6) return 5;
  if (m == 1 && job % 24 == 16) return 0;
  return m;
}

struct Tally {
  std::array<long, 6> basins_of_method{};  // METHOD 0..5
  long basins = 0;
};

void write_deck(Deck& deck, Random& rnd, const Plan& plan, Tally& tally) {
  deck.i(5, plan.jobs).end();
  deck.i(5, kYears).end();
  RainTable reff{};
  long basin_number = 0;
  for (int job = 1; job <= plan.jobs; ++job) {
    const int method = plan.one_basin ? 1 : method_of_job(job);
    std::array<double, kYears> rain = design_rainfall(rnd);
    const bool hydrograph = method != 3 && method != 4;
    Storm storm;
    if (hydrograph) {
      storm = make_storm(rnd);
      if (plan.one_basin) {
        storm.tstep = 1.0;
        storm.idur = storm.nrain = 24;
        storm.ratio = intensity_ratios(rnd, kMaxRatios, storm.tstep);
      }
      RainTable trial = reff;
      effective_rainfall(storm, rain, trial);
      while (largest_step(trial, storm.nrain) > kChartLimit) {
        for (double& r : rain) r = rounded(r * 0.8, 2);
        trial = reff;
        effective_rainfall(storm, rain, trial);
      }
      reff = trial;
    }
    const int nbasin = plan.one_basin ? 1 : hydrograph ? rnd.integer(1, 8) : rnd.integer(10, 60);
    for (int j = 0; j < kYears; ++j) deck.i(5, kReturnPeriods[j]).f(10, rain[j], 2).end();
    deck.i(5, nbasin).i(5, method).end();
    if (hydrograph) storm_cards(deck, storm, job);
    tally.basins += nbasin;
    tally.basins_of_method[static_cast<std::size_t>(method)] += nbasin;
    for (int b = 1; b <= nbasin; ++b) {
      deck.text(basin_title(rnd, ++basin_number, job, method)).end();
      // Every few basins one at the zone or reach limit.
      const bool at_limit = b % 4 == 0;
      switch (method) {
        case 2: routing_basin(deck, rnd, storm, reff, at_limit ? kMaxZones : rnd.integer(3, kMaxZones)); break;
        case 3: kajiyama_basin(deck, rnd); break;
        case 4: rational_basin(deck, rnd, at_limit ? kMaxReaches : rnd.integer(1, kMaxReaches)); break;
        default: nakayasu_basin(deck, rnd, storm, reff); break;
      }
      if (hydrograph) deck.i(5, 1).end();  // IPRINT: every table and plot
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: gen_deck OUTPUT [SIZE] [SEED]\n");
    return 2;
  }
  const double size = argc > 2 ? std::atof(argv[2]) : 1.0;
  const auto seed = static_cast<std::uint32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20240611UL);
  if (!(size >= 0.0)) fail("SIZE must be 0 or more");
  Plan plan;
  plan.one_basin = size == 0.0;
  plan.jobs = plan.one_basin ? 1 : std::max(1, static_cast<int>(std::lround(size * kJobsPerUnit)));
  Random rnd(seed);
  Tally tally;
  {
    Deck deck(argv[1]);
    write_deck(deck, rnd, plan, tally);
  }
  std::printf("gen_deck: %d jobs, %ld basins (METHOD 1: %ld, 2: %ld, 3: %ld, 4: %ld, 0 and 5: %ld)\n",
              plan.jobs, tally.basins, tally.basins_of_method[1], tally.basins_of_method[2],
              tally.basins_of_method[3], tally.basins_of_method[4],
              tally.basins_of_method[0] + tally.basins_of_method[5]);
  return 0;
}
