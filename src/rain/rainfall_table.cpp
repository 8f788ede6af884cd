/*
 * Prints the effective rainfall as one page: a heading with a column per return period, then a row
 * per computed step. Both writers fill their item list in the order in which the layout takes the
 * values.
 */
#include "rain/rainfall_table.h"

#include "recio/writer.h"

namespace df {

const Layout kScsTableHeading(
    "'1',/,/,10X,'RAINFALL  HYETOGRAPH(EFFECTIVE ; SCS) : CN  =',F5.2,/,/,"
    "T4,'TIME',12(I7,'-YR'),/",
    "the heading of the rainfall table");

namespace {

const Layout kTableHeading(
    "'1',/,/,10X,'RAINFALL  HYETOGRAPH',/,/,T4,'TIME',12(I7,'-YR'),/",
    "the heading of the rainfall table");
const Layout kStepRow("2X,F5.1,12(1X,F9.2)",
    "the rainfall table");

void write_heading(Unit& out, const RainfallTableData& table) {
  ItemList<13> items;
  // CN goes in first because the SCS heading has an F5.2 ahead of its year columns; this test and
  // the choice of layout below must agree.
  if (table.ISCS != 0) items.push(table.CN);
  for (std::int32_t J = 1; J <= table.NYEAR; ++J) items.push(table.IYEAR(J));
  LAYOUT_WRITE(out, table.ISCS != 0 ? kScsTableHeading : kTableHeading, items);
}

// The time of a row is the end of its step, stored before it is printed.
void write_step(Unit& out, const RainfallTableData& table, std::int32_t I) {
  ItemList<13> items;
  items.push(step_end_time(table.TSTEP, I));
  for (std::int32_t J = 1; J <= table.NYEAR; ++J) items.push(table.REFF(I, J));
  LAYOUT_WRITE(out, kStepRow, items);
}

}  // namespace

// Step 3 of 0.5 h ends at 1.5 h.
real step_end_time(real TSTEP, std::int32_t I) { return real(TSTEP * X(I)); }

void write_rainfall_table(Unit& out, const RainfallTableData& table) {
  write_heading(out, table);
  for (std::int32_t I = 1; I <= table.NRATIO; ++I) write_step(out, table, I);
}

}  // namespace df
