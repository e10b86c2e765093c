/*
 * Maps each SourceType to a newly allocated reader that gets the context's temp name service and
 * message sink, and gives each source type its display name. Only the ASCII reader receives the
 * locale, and only the TC2005 server reader receives the server pointer.
 */
#include "core/data/reader_factory.h"

#include "core/data/ascii_reader.h"
#include "core/data/csi_reader.h"
#include "core/data/metastock_reader.h"
#include "core/data/tc2000_reader.h"
#include "core/data/tc_server_reader.h"

namespace tickwise {

std::unique_ptr<TSrcFileReader> CreateReader(SourceType type, ReaderContext& context) {
  switch (type) {
    case SourceType::Ascii:
      return std::make_unique<TAsciiFileReader>(context.temp_names, context.messages,
                                                context.locale);
    case SourceType::MetaStock:
      return std::make_unique<TMetaStockFileReader>(context.temp_names, context.messages);
    case SourceType::Tc2000v3:
      return std::make_unique<TTc2000FileReader>(context.temp_names, context.messages);
    case SourceType::Csi:
      return std::make_unique<TCsiFileReader>(context.temp_names, context.messages);
    case SourceType::Tc2005Server:
      // Without a connection every load fails, as for a symbol the server does not know.
      return std::make_unique<TTcServerReader>(context.temp_names, context.messages,
                                               context.server);
  }
  // Reached only for a value outside the enumerators, such as a stored source type byte of 5. The
  // caller then gets nullptr.
  return nullptr;
}

const char* SourceTypeName(SourceType type) {
  switch (type) {
    case SourceType::Ascii:
      return "Ascii";
    case SourceType::MetaStock:
      return "MetaStock";
    case SourceType::Tc2000v3:
      return "TC2000 v3x";
    case SourceType::Csi:
      return "Csi";
    case SourceType::Tc2005Server:
      return "TC2005 Server";
  }
  // An unknown value likewise yields an empty text, never nullptr.
  return "";
}

}  // namespace tickwise
