// Declares one indicator class: it derives from TOscObj, takes its kind's factory defaults from
// the catalogue when created and overrides Calc; it adds no fields.
#pragma once

#include "core/indicators/indicator_catalogue.h"
#include "core/indicators/osc_obj.h"

#define TICKWISE_INDICATOR_CLASS(Name, KindNumber)                                   \
  class Name final : public TOscObj {                                                \
   public:                                                                           \
    Name() { ApplyFactoryDefaults(*this, KindNumber); }                              \
    void Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall, \
              CalcContext& context) override;                                        \
  }
