#include "core/data/src_file_reader.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>
#include <vector>

#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"
#include "core/data/tc2005_server.h"

namespace tickwise {

void DeleteFileQuietly(const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

void TSrcFileReader::MakeTempName() {
  TempName = temp_names_.MakeTempName();
}

void TSrcFileReader::Fail() {
  Count = 0;
  DataFile.clear();
  DropKeptRecords();
}

// Probe and Convert; a reader's failure is shown with its own message and fails the load. A
// fault of the program (anything else) leaves nothing behind and goes on to the caller.
bool TSrcFileReader::ProbeAndConvert() {
  try {
    Probe();
    if (Format == dfNone) return false;
    Convert();
    return true;
  } catch (const EConvertError& error) {
    messages_.ShowMessage(error.what());
  } catch (const EInOutError& error) {
    messages_.ShowMessage(error.what());
  } catch (const ETcServerError& error) {
    messages_.ShowMessage(error.what());
  } catch (const std::bad_alloc&) {
    messages_.ShowMessage(texts::kMemoryAllocationProblem);
  } catch (...) {
    DeleteFileQuietly(TempName);
    Fail();
    throw;
  }
  return false;
}

bool TSrcFileReader::LoadOne(const std::string& source) {
  FileName = source;
  Count = 0;
  Format = dfNone;
  Records.clear();
  keep_records_ = true;
  MakeTempName();
  const bool converted = ProbeAndConvert();
  if (!converted || Count <= 0) {
    DeleteFileQuietly(TempName);
    Fail();
    return false;
  }
  DataFile = TempName;
  // Records are all of the file's or none.
  if (!HoldsAllRecords()) DropKeptRecords();
  return true;
}

void TSrcFileReader::Load(const std::string& source) {
  if (source.empty()) {
    Fail();
    return;
  }
  LoadOne(source);
}

void TSrcFileReader::LoadRatio(const std::string& source1, const std::string& source2) {
  if (source1.empty() || source2.empty() || !LoadOne(source1)) {
    Fail();
    return;
  }
  const std::string file_a = DataFile;
  const std::string title_a = Title;
  std::vector<PriceRec> kept_a = std::move(Records);
  bool loaded_b = false;
  try {
    loaded_b = LoadOne(source2);
  } catch (...) {
    // The first series' data file is ours until the ratio is built: never leave it behind.
    DeleteFileQuietly(file_a);
    throw;
  }
  if (!loaded_b) {
    DeleteFileQuietly(file_a);
    Fail();
    return;
  }
  const std::string file_b = DataFile;
  const std::string title_b = Title;
  std::vector<PriceRec> kept_b = std::move(Records);
  DropKeptRecords();

  MakeTempName();
  const std::string result = TempName;
  std::int32_t written = 0;
  bool ok = true;
  try {
    // Pair the two series by equal dates (both are oldest first), so that a day missing from
    // one series never divides one day's close by another day's.
    // Series the loads kept in memory are not read back.
    const std::vector<PriceRec> ra = kept_a.empty() ? ReadAllRecords(file_a) : std::move(kept_a);
    const std::vector<PriceRec> rb = kept_b.empty() ? ReadAllRecords(file_b) : std::move(kept_b);
    DataFileWriter out(result);
    std::size_t i = 0, j = 0;
    while (i < ra.size() && j < rb.size()) {
      const double da = ra[i].Date, db = rb[j].Date;
      if (da < db) {
        ++i;
      } else if (db < da) {
        ++j;
      } else {
        if (da != 0) {
          if (rb[j].Close == 0.0f) throw EMathError(std::string(texts::kFloatDivideByZero));
          PriceRec rec;
          rec.Date = da;
          const long double quotient =
              static_cast<long double>(ra[i].Close) / static_cast<long double>(rb[j].Close);
          // A quotient beyond a single would be stored as infinity.
          if (!(std::fabs(quotient) <= std::numeric_limits<float>::max()))
            throw EMathError(std::string(texts::kFloatOverflow));
          rec.Close = static_cast<float>(quotient);
          out.Append(rec);
          ++written;
        }
        ++i;
        ++j;
      }
    }
    out.Close();
  } catch (const std::exception&) {
    ok = false;
  }
  DeleteFileQuietly(file_a);
  DeleteFileQuietly(file_b);
  if (!ok || written == 0) {
    DeleteFileQuietly(result);
    Fail();
  } else {
    Count = written;
    DataFile = result;
  }
  Format = dfClose;
  Title = title_a + " : " + title_b;
}

}  // namespace tickwise
