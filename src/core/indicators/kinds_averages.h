// Moving averages and regression: kinds 1, 2, 3, 4, 9, 20 and 21.
#pragma once

#include "core/indicators/indicator_class.h"

namespace tickwise {

TICKWISE_INDICATOR_CLASS(TAriMAObj, 1);       // arithmetic moving averages
TICKWISE_INDICATOR_CLASS(TExpMAObj, 2);       // exponential moving averages
TICKWISE_INDICATOR_CLASS(TRegrLineMAObj, 3);  // moving linear-regression line
TICKWISE_INDICATOR_CLASS(TMAEnvlObj, 4);      // moving-average envelope
TICKWISE_INDICATOR_CLASS(TRegrObj, 9);        // regression lines through the newest bars
TICKWISE_INDICATOR_CLASS(TDeTrendObj, 20);    // detrended price
TICKWISE_INDICATOR_CLASS(TRegrSlpObj, 21);    // regression slope

}  // namespace tickwise
