#include "core/indicators/kinds_bands.h"

namespace tickwise {

void TSwingObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TSARObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TSDBandObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TBOChannelObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TBolBandObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TBWIObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}

}  // namespace tickwise
