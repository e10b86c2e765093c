// Creates the reader of a source type. A reader is used for one load and then freed.
#pragma once

#include <memory>

#include "core/common/locale_format.h"
#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/data/src_file_reader.h"
#include "core/data/temp_names.h"

namespace tickwise {

class ITc2005Server;  // the automation connection of the TC2005 reader, when there is one

struct ReaderContext {
  TempNameService& temp_names;
  IMessageSink& messages;
  LocaleFormat locale;
  ITc2005Server* server = nullptr;
};

// The reader of `type`; nullptr for a type that has none (yet).
std::unique_ptr<TSrcFileReader> CreateReader(SourceType type, ReaderContext& context);

// "Ascii", "MetaStock", "TC2000 v3x", "Csi", "TC2005 Server".
const char* SourceTypeName(SourceType type);

}  // namespace tickwise
