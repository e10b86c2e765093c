#include "core/data/reader_factory.h"

#include "core/data/ascii_reader.h"

namespace tickwise {

std::unique_ptr<TSrcFileReader> CreateReader(SourceType type, ReaderContext& context) {
  switch (type) {
    case SourceType::Ascii:
      return std::make_unique<TAsciiFileReader>(context.temp_names, context.messages,
                                                context.locale);
    case SourceType::MetaStock:
    case SourceType::Tc2000v3:
    case SourceType::Csi:
    case SourceType::Tc2005Server:
      break;
  }
  return nullptr;
}

const char* SourceTypeName(SourceType type) {
  switch (type) {
    case SourceType::Ascii: return "Ascii";
    case SourceType::MetaStock: return "MetaStock";
    case SourceType::Tc2000v3: return "TC2000 v3x";
    case SourceType::Csi: return "Csi";
    case SourceType::Tc2005Server: return "TC2005 Server";
  }
  return "";
}

}  // namespace tickwise
