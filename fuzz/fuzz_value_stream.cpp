// Fuzz target of the value stream as the settings files use it. Byte 0 picks the file: bit 0 set,
// the settings index PrmsList.Lst (TParamRecList); clear, a settings file .prm (TPlotRecList).
// The rest is the file. A file that loads must write the same bytes when written, read back and
// written again; a file that does not load may only say so with an I/O or stream error.
#include <cstdint>
#include <vector>

#include "core/common/errors.h"
#include "core/common/message_sink.h"
#include "core/common/value_stream.h"
#include "core/indicators/plot_rec_list.h"
#include "core/settings/param_rec.h"
#include "fuzz_support.h"

using namespace tickwise;

namespace {

template <class List>
std::vector<std::uint8_t> Written(const List& list) {
  ValueWriter writer;
  list.WriteTo(writer);
  return writer.Bytes();
}

void ReadList(TParamRecList& list, ValueReader& reader, IMessageSink&) {
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    TParamRecObj entry;
    entry.ReadData(reader);
    list.Add(std::move(entry));
  }
  reader.ReadListEnd();
}

void ReadList(TPlotRecList& list, ValueReader& reader, IMessageSink& messages) {
  list.ReadFrom(reader, messages);
}

void LoadFile(TParamRecList& list, const std::string& path, IMessageSink&) {
  list.LoadFromFile(path);
}

void LoadFile(TPlotRecList& list, const std::string& path, IMessageSink& messages) {
  list.LoadFromFile(path, messages);
}

template <class List>
void Check(const std::string& path) {
  SilentMessageSink messages;
  List list;
  try {
    LoadFile(list, path, messages);
  } catch (const EInOutError&) {  // EStreamReadError included
    return;
  }
  const std::vector<std::uint8_t> first = Written(list);
  ValueReader again(first);
  List reread;
  try {
    ReadList(reread, again, messages);
  } catch (const EInOutError& e) {
    fuzz::Finding(std::string("what was written cannot be read back: ") + e.what());
  }
  if (!again.AtEnd()) fuzz::Finding("bytes left after reading back what was written");
  if (Written(reread) != first) fuzz::Finding("reading back what was written changes it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& folder = fuzz::FuzzFolder::Get();
  const bool index = (data[0] & 1) != 0;
  const std::string path = folder.Write(index ? "PrmsList.Lst" : "Test.prm", data + 1, size - 1);
  if (index)
    Check<TParamRecList>(path);
  else
    Check<TPlotRecList>(path);
  folder.Clear();
  return 0;
}
