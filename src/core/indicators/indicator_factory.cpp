#include "core/indicators/indicator_factory.h"

#include "core/indicators/kinds_averages.h"
#include "core/indicators/kinds_bands.h"
// ---- kinds 5, 6, 14..19, 22..30: add their headers here ----
#include "core/indicators/kinds_oscillators.h"
#include "core/indicators/kinds_setup.h"
#include "core/indicators/kinds_volume.h"
// ---- end ----

namespace tickwise {

std::unique_ptr<TOscObj> CreateIndicator(IndicatorKind kind) {
  switch (kind) {
    case 1:
      return std::make_unique<TAriMAObj>();
    case 2:
      return std::make_unique<TExpMAObj>();
    case 3:
      return std::make_unique<TRegrLineMAObj>();
    case 4:
      return std::make_unique<TMAEnvlObj>();
    case 7:
      return std::make_unique<TSwingObj>();
    case 8:
      return std::make_unique<TSARObj>();
    case 9:
      return std::make_unique<TRegrObj>();
    case 10:
      return std::make_unique<TSDBandObj>();
    case 11:
      return std::make_unique<TBOChannelObj>();
    case 12:
      return std::make_unique<TBolBandObj>();
    case 13:
      return std::make_unique<TBWIObj>();
    case 20:
      return std::make_unique<TDeTrendObj>();
    case 21:
      return std::make_unique<TRegrSlpObj>();
    // ---- kinds 5, 6, 14..19, 22..30: add their cases here (one per kind) ----
    case 5:
      return std::make_unique<TSeqObj>();
    case 6:
      return std::make_unique<TComboObj>();
    case 14:
      return std::make_unique<TMACDObj>();
    case 15:
      return std::make_unique<TRsi_WObj>();
    case 16:
      return std::make_unique<TRsi_TObj>();
    case 17:
      return std::make_unique<TStochObj>();
    case 18:
      return std::make_unique<TTrixObj>();
    case 19:
      return std::make_unique<TSigmaObj>();
    case 22:
      return std::make_unique<TWmsRObj>();
    case 23:
      return std::make_unique<TCCIObj>();
    case 24:
      return std::make_unique<TRocObj>();
    case 25:
      return std::make_unique<TAdxObj>();
    case 26:
      return std::make_unique<TWmsADObj>();
    case 27:
      return std::make_unique<TIntensityObj>();
    case 28:
      return std::make_unique<TVolObj>();
    case 29:
      return std::make_unique<TTcBoPObj>();
    case 30:
      return std::make_unique<TTcMsObj>();
    // ---- end ----
    default:
      return nullptr;
  }
}

}  // namespace tickwise
