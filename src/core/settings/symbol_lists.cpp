/*
 * Maps each source type to the file name of its favourites list.
 */
#include "core/settings/symbol_lists.h"

namespace tickwise {

std::string_view SymbolListFileName(SourceType source) {
  switch (source) {
    case SourceType::Ascii:
      return "AsciiSymbols.Lst";
    case SourceType::MetaStock:
      return "EquisSymbols.Lst";
    case SourceType::Tc2000v3:
      return "Tc2000v3Symbols.Lst";
    case SourceType::Csi:
      return "CsiSymbols.Lst";
    case SourceType::Tc2005Server:
      return "Tc2000v4Symbols.Lst";
  }
  // A value outside the five listed types falls through the switch and gets an empty name.
  return {};
}

}  // namespace tickwise
