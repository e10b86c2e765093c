// Bands, channels, parabolic SAR and support/resistance: kinds 7, 8, 10, 11, 12 and 13.
#pragma once

#include "core/indicators/indicator_class.h"

namespace tickwise {

TICKWISE_INDICATOR_CLASS(TSwingObj, 7);       // support and resistance from swing points
TICKWISE_INDICATOR_CLASS(TSARObj, 8);         // parabolic stop-and-reverse
TICKWISE_INDICATOR_CLASS(TSDBandObj, 10);     // standard-deviation bands
TICKWISE_INDICATOR_CLASS(TBOChannelObj, 11);  // breakout channel
TICKWISE_INDICATOR_CLASS(TBolBandObj, 12);    // Bollinger bands
TICKWISE_INDICATOR_CLASS(TBWIObj, 13);        // Bollinger band width

}  // namespace tickwise
