#include "export/result_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recio/deck_card.h"

namespace df {
namespace {

// Each row as "job,basin,quantity,name,unit,years,step,value".
class Collected : public ResultRows {
 public:
  std::vector<std::string> rows;
  int done = 0;

 private:
  void row(const ResultRow& r) override {
    rows.push_back(std::to_string(r.job) + "," + std::to_string(r.basin) + "," +
                   std::string(r.quantity) + "," + r.name + "," + std::string(r.unit) + "," +
                   std::to_string(r.return_period_years) + "," + std::to_string(r.step) + "," +
                   std::to_string(static_cast<int>(r.value)));
  }
  void rows_done() override { ++done; }
};

const FieldName kRain{"RAIN", "mm", "design daily rainfall"};
const FieldName kCn{"CN", "", "SCS curve number"};
const FieldName kArea{"AREA", "km2", "basin area"};
const FieldName kZoneArea{"ZAREA", "km2", "area of the zone"};

Title blank_title() {
  Title t;
  for (int k = 1; k <= 20; ++k)
    for (char& c : t(k).c) c = ' ';
  return t;
}

// The job's values come before its first basin and go with each of its
// basins, before the basin's own; the next job has only its own.
TEST(ResultRows, TheJobsInputsComeWithEveryBasinOfTheJob) {
  Collected c;
  c.input({"J3", &kRain, 10, 0, 230.0f});
  c.input({"S1", &kCn, 0, 0, 75.0f});
  c.basin(1, 1, 2, blank_title());
  c.input({"A2", &kZoneArea, 0, 3, 12.0f});
  c.kajiyama_peak(10, real(0.0072f), real(99.0f));
  c.basin_end();
  c.basin(1, 2, 2, blank_title());
  c.input({"K1", &kArea, 0, 0, 30.0f});
  c.basin_end();
  c.input({"J3", &kRain, 50, 0, 310.0f});
  c.basin(2, 1, 3, blank_title());
  c.basin_end();
  c.basin(3, 1, 3, blank_title());  // a job whose inputs the run did not hand on
  c.basin_end();
  const std::vector<std::string> want = {
      "1,1,input,RAIN,mm,10,0,230", "1,1,input,CN,,0,0,75",   "1,1,input,ZAREA(3),km2,0,0,12",
      "1,1,kajiyama_peak,QPK,m3/s,10,0,99",
      "1,2,input,RAIN,mm,10,0,230", "1,2,input,CN,,0,0,75",   "1,2,input,AREA,km2,0,0,30",
      "2,1,input,RAIN,mm,50,0,310",
  };
  EXPECT_EQ(c.rows, want);
  EXPECT_EQ(c.done, 4);
}

TEST(ResultRows, ARepeatedCardsFieldIsNamedWithItsNumber) {
  EXPECT_EQ(input_name("DELL", 2), "DELL(2)");
  EXPECT_EQ(input_name("RATIO", 12), "RATIO(12)");
  EXPECT_EQ(input_name("AREA", 0), "AREA");
}

}  // namespace
}  // namespace df
