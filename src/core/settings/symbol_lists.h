// The symbol-list files of the program folder: the favourites of each source type, kept in the
// format of the settings index.
#pragma once

#include <string_view>

#include "core/data/price_rec.h"

namespace tickwise {

std::string_view SymbolListFileName(SourceType source);

}  // namespace tickwise
