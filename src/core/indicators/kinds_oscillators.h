// Oscillators drawn in panes of their own: kinds 14 to 19 and 22 to 25.
#pragma once

#include "core/indicators/indicator_class.h"

namespace tickwise {

TICKWISE_INDICATOR_CLASS(TMACDObj, 14);  // MACD line and signal line
// The two RSI kinds compute their gains and losses in the scratch buffer of the computation's
// context. When it cannot be allocated the context shows "Memory Allocation Problem" and they
// report a negative shortfall.
TICKWISE_INDICATOR_CLASS(TRsi_WObj, 15);  // Wilder's RSI
TICKWISE_INDICATOR_CLASS(TRsi_TObj, 16);  // triangular-weighted RSI
TICKWISE_INDICATOR_CLASS(TStochObj, 17);  // Lane's stochastics %K and %D
TICKWISE_INDICATOR_CLASS(TTrixObj, 18);   // TRIX
TICKWISE_INDICATOR_CLASS(TSigmaObj, 19);  // annualised volatility
TICKWISE_INDICATOR_CLASS(TWmsRObj, 22);   // Williams' %R
TICKWISE_INDICATOR_CLASS(TCCIObj, 23);    // commodity channel index
TICKWISE_INDICATOR_CLASS(TRocObj, 24);    // smoothed rate of change
TICKWISE_INDICATOR_CLASS(TAdxObj, 25);    // Wilder's ADX with +DI and -DI

}  // namespace tickwise
