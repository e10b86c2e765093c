/*
 * Builds indicator objects through the catalogue row's create function; kind 0, unknown kinds and
 * rows without one give nullptr.
 */
#include "core/indicators/indicator_factory.h"

#include "core/indicators/indicator_catalogue.h"

namespace tickwise {

std::unique_ptr<TOscObj> CreateIndicator(IndicatorKind kind) {
  const IndicatorInfo* info = kind == 0 ? nullptr : FindIndicatorInfo(kind);
  return info != nullptr && info->create != nullptr ? info->create() : nullptr;
}

}  // namespace tickwise
