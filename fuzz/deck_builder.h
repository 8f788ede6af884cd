// A well-formed deck built from the fuzzer's bytes, for the whole-run
// target: every card in its place and every field in its columns, the
// values taken from the edges of the formulas and the tables (zero,
// negatives, the 15 km and 42.9 km2 thresholds, the capacities and one past
// them, the ends of the single-precision range) or from the bytes
// themselves.  Random bytes rarely get past the job cards; these decks reach
// every method's arithmetic.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_input.h"

namespace df::fuzz {

class DeckBuilder {
 public:
  explicit DeckBuilder(Bytes& in) : in_(in) {}

  std::string build() {
    const int njob = 1 + in_.byte() % 2;
    const int nyear = count(13);
    card(field(njob));
    card(field(nyear));
    for (int k = 0; k < njob; ++k) job(nyear);
    return deck_;
  }

 private:
  void job(int nyear) {
    for (int i = 0; i < nyear; ++i) card(field(integer()) + real_field(10, 2));
    const int nbasin = 1 + in_.byte() % 2;
    const int method = in_.byte() % 6;
    card(field(nbasin) + field(method));
    if (method != 3 && method != 4) storm();
    for (int b = 0; b < nbasin; ++b) {
      card("BASIN " + std::to_string(b + 1));
      basin(method);
    }
  }

  void storm() {
    card(std::to_string(in_.byte() % 3) + " " + real_text(8));
    card(field(0) + field(count(60)) + real_field(10, 2) + field(in_.byte() % 3) +
         real_field(10, 3));
    const int nratio = count(17);
    card(field(nratio));
    std::string line;
    for (int i = 0; i < std::max(nratio, 1); ++i) {
      line += real_field(8, 2);
      if (i % 5 == 4) {
        card(line);
        line.clear();
      }
    }
    if (!line.empty()) card(line);
  }

  void basin(int method) {
    switch (method) {
      case 3: card(real_field(10, 0) + real_field(10, 0)); return;
      case 4: {
        const int nr = count(21);
        card(field(nr) + real_field(10, 2) + real_field(10, 2) + field(in_.byte() % 4));
        for (int i = 0; i < nr; ++i) card(real_field(10, 0) + real_field(10, 0));
        return;
      }
      case 2: {
        const int na = in_.byte() % 8 == 0 ? count(101) : count(6);
        std::string c = field(na);
        for (int k = 0; k < 5; ++k) c += real_field(10, 2);
        card(c);
        for (int i = 0; i < na; ++i) card(real_field(10, 0) + real_field(10, 0) + real_field(10, 0));
        break;
      }
      default: {
        std::string c;
        for (int k = 0; k < 4; ++k) c += real_field(10, 3);
        card(c);
      }
    }
    card(field(in_.byte() % 3));  // the option card of the flood hydrograph
  }

  // 0..limit mostly, now and then a value from anywhere.
  int count(int limit) {
    const std::uint8_t b = in_.byte();
    if (b == 0xFF) return integer();
    return b % (limit + 1);
  }
  int integer() {
    static constexpr int kEdges[] = {0, 1, 2, 5, 10, 12, 13, 16, 17, 20, 21, 50, 51, 100, 101, -1, 99999};
    const std::uint8_t b = in_.byte();
    if (b < sizeof kEdges / sizeof kEdges[0]) return kEdges[b];
    return static_cast<int>(in_.word() % 200000) - 100000;
  }

  float value() {
    static constexpr float kEdges[] = {
        0.0f,   1.0f,  -1.0f,   0.5f,    0.25f,  0.001f,  12.0f,   15.0f,  15.001f, 42.9f,
        45.0f,  0.6f,  100.0f,  200.0f,  75.0f,  1000.0f, 1.0e5f,  1.0e10f, 1.0e20f, 1.0e38f,
        3.4e38f, -1.0e38f, 1.0e-20f, 1.0e-38f, 1.0e-45f, 0.005f,  2000.0f, 40.0f,  20.0f,  300.0f};
    const std::uint8_t b = in_.byte();
    if (b < sizeof kEdges / sizeof kEdges[0]) return kEdges[b];
    if (b < 200) return static_cast<float>(in_.byte()) / 8.0f;  // ordinary basin values
    return in_.finite_real();
  }

  // The value written with a decimal point, so that implied decimals never
  // apply, in at most `width` characters when it can be.
  std::string real_text(int width) {
    const float v = value();
    char buf[64];
    for (int precision = 9; precision >= 1; --precision) {
      std::snprintf(buf, sizeof buf, "%#.*g", precision, static_cast<double>(v));
      if (static_cast<int>(std::strlen(buf)) <= width) break;
    }
    return buf;
  }
  std::string real_field(int width, int) {
    std::string t = real_text(width);
    if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
    return t.substr(0, static_cast<std::size_t>(width));
  }
  static std::string field(int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5d", v);
    return std::string(buf).substr(0, 5);
  }
  void card(const std::string& text) { deck_ += text + "\n"; }

  Bytes& in_;
  std::string deck_;
};

}  // namespace df::fuzz
