// The worked rainfall chart: steps of 2, 5, 9, 14, 7, 3, 1 and 0 mm at
// TSTEP = 1.0, IDUR = 8.  Its grid rows and the time-axis label record,
// exactly as they stand in the report (each grid row 35 characters, the
// label record 33).
#pragma once

#include <string>
#include <vector>

namespace df::test {

inline const std::vector<std::string>& worked_chart_rows() {
  static const std::vector<std::string> rows = {
      "            RAINFALL   ------------",
      "            INTENSITY  I          I",
      "            (MM/HR)    I          I",
      "                       I          I",
      "                       I          I",
      "                  14   I    *     I",
      "                       I    *     I",
      "                  10   I   **     I",
      "                       I   ***    I",
      "                       I  ****    I",
      "                       I  *****   I",
      "                       I *******  I",
      "                   0   ------------",
      "                            4   8",
  };
  return rows;
}

}  // namespace df::test
