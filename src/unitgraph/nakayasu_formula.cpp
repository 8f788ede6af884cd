/*
 * Works out the Nakayasu unit hydrograph as plain arithmetic on its arguments. nakayasu_shape
 * comes first and gives the times, the peak and the ratios; scale_to_peak makes ordinates of them.
 * hand_on comes last, since it may rewrite those ordinates before summing their depth.
 */
#include "unitgraph/nakayasu_formula.h"

#include "arith/stored_power.h"

namespace df {

real lag_time(real XL) {
  real TG;
  if (XL > 15.0f)
    TG = 0.4f + 0.058f * XL;
  else
    TG = 0.21f * pow(XL, 0.7f);
  return TG;
}

real recession_time(real AREA, real XL) {
  const real T03(0.47f * pow(AREA * XL, 0.25f));
  return T03;
}

real time_to_peak(real TG, real DT) {
  real TP(TG + 0.8f * DT);
  // to_int drops the fraction, leaving a whole number of half hours: DT = 0.5 and TP = 1.8 give
  // 4.1, then 4, then 2.0 h.
  if (DT <= 0.5f) TP = X(to_int(2.0f * TP + DT)) * 0.5f;
  return TP;
}

// The limbs join without a jump: the ratio is 1 at TP, 0.3 at TP + T03 and 0.3 squared, 0.09, at
// TP + 2.5 T03 from either side.
real ordinate_ratio(real t, real TP, real T03) {
  real UR;
  if (t <= TP)
    UR = stored_power(t / TP, 2.4f);
  else if (t <= TP + T03)
    UR = stored_power(0.3f, (t - TP) / T03);
  else if (t <= TP + 2.5f * T03)
    UR = stored_power(0.3f, (t - TP + 0.5f * T03) / (1.5f * T03));
  else
    UR = stored_power(0.3f, (t - TP + 1.5f * T03) / (2.0f * T03));
  return UR;
}

void ordinate_ratios(OrdinateRatios& UR, real DT, real TP, real T03) {
  for (std::int32_t I = 1; I <= kUnitOrdinates; ++I)
    UR(I) = ordinate_ratio(step_time(I, DT), TP, T03);
}

real peak_discharge(real AREA, real TP, real T03) {
  const real QP(0.2778f * AREA / (0.3f * TP + T03));
  return QP;
}

bool takes_s_curve(real DT) { return DT < kSCurveBelowDT; }

void convert_by_s_curve(Ordinates& UH) {
  Hydrograph SC;
  SC(1) = UH(1);
  for (std::int32_t I = 2; I <= kUnitOrdinates; ++I) SC(I) = SC(I - 1) + UH(I);
  // The curve lagged by four steps is still zero here, so nothing is subtracted. Four ordinates of
  // 1 give 1, 2, 3, 4.
  for (std::int32_t I = 1; I <= 4; ++I) UH(I) = SC(I);
  for (std::int32_t I = 5; I <= kUnitOrdinates; ++I) UH(I) = SC(I) - SC(I - 4);
}

real runoff_depth(const Ordinates& UH, real DT, real AREA) {
  real SUM = 0.0f;
  for (std::int32_t I = 1; I <= kUnitOrdinates; ++I) SUM = SUM + UH(I);
  const real VOL(SUM * DT * 3600.0f / (AREA * 1000.0f));
  return VOL;
}

void nakayasu_shape(real XL, real AREA, real DT, Ordinates& TUH, NakayasuShape& shape) {
  set_step_times(TUH, DT);
  shape.TG = lag_time(XL);
  shape.T03 = recession_time(AREA, XL);
  shape.TP = time_to_peak(shape.TG, DT);
  ordinate_ratios(shape.UR, DT, shape.TP, shape.T03);
  shape.QP = peak_discharge(AREA, shape.TP, shape.T03);
}

void scale_to_peak(Ordinates& UH, const OrdinateRatios& UR, real QP) {
  for (std::int32_t I = 1; I <= kUnitOrdinates; ++I) UH(I) = UR(I) * QP;
}

real hand_on(Ordinates& UH, real DT, real AREA) {
  if (takes_s_curve(DT)) convert_by_s_curve(UH);
  return runoff_depth(UH, DT, AREA);
}

}  // namespace df
