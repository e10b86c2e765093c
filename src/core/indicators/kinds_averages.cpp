#include "core/indicators/kinds_averages.h"

namespace tickwise {

void TAriMAObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TExpMAObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TRegrLineMAObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TMAEnvlObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TRegrObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TDeTrendObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}
void TRegrSlpObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall) {
  shortfall = 0;
}

}  // namespace tickwise
