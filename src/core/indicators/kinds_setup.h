// Setup and countdown indicators drawn over the prices: kinds 5 (" Ceequential") and 6 (" Kombo").
//
// Both scan the loaded bars once from old to new. Per slot they leave:
//   value 0: +1 sell signal / -1 buy signal (a countdown completed at this bar)
//   value 1: +S an up setup completed here / -S a down setup completed here
//   value 2: countdown number, +k on a sell countdown bar, -k on a buy countdown bar
//   value 3: at a signal bar the high (sell) or the low (buy)
#pragma once

#include "core/indicators/indicator_class.h"

namespace tickwise {

TICKWISE_INDICATOR_CLASS(TSeqObj, 5);    // " Ceequential"
TICKWISE_INDICATOR_CLASS(TComboObj, 6);  // " Kombo"

}  // namespace tickwise
