// Creates the indicator object of a kind with its factory defaults.
#pragma once

#include <memory>

#include "core/indicators/osc_obj.h"

namespace tickwise {

// Kinds 1..30 give the kind's class; any other kind (0 included) gives nullptr.
std::unique_ptr<TOscObj> CreateIndicator(IndicatorKind kind);

}  // namespace tickwise
