// Volume and money-flow indicators drawn in panes of their own: kinds 26 to 30. None of them has
// parameters or runs the common prologue: shortfall is always 0 and DisplayCount is left alone.
#pragma once

#include "core/indicators/indicator_class.h"

namespace tickwise {

TICKWISE_INDICATOR_CLASS(TWmsADObj, 26);      // Williams' accumulation/distribution
TICKWISE_INDICATOR_CLASS(TIntensityObj, 27);  // intraday intensity
TICKWISE_INDICATOR_CLASS(TVolObj, 28);        // volume with the bar's direction
TICKWISE_INDICATOR_CLASS(TTcBoPObj, 29);      // balance of power as the TC2005 server delivers it
TICKWISE_INDICATOR_CLASS(TTcMsObj, 30);       // money stream as the TC2005 server delivers it

}  // namespace tickwise
