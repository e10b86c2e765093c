#include "core/data/temp_names.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {

TempNameService::TempNameService(std::string program_dir, int start_counter)
    : program_dir_(std::move(program_dir)), counter_(start_counter) {
  while (program_dir_.size() > 1 && program_dir_.back() == '/') program_dir_.pop_back();
}

std::string TempNameService::TempFileName(int counter) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "~TEM%04X.TMP", static_cast<unsigned>(counter));
  return buf;
}

void TempNameService::SetCounterRange(int start, int limit) {
  range_start_ = start;
  range_limit_ = limit;
  counter_ = start;
  wrapped_ = false;
}

std::string TempNameService::MakeTempName() {
  const int tries = range_limit_ > 0 ? range_limit_ - range_start_ : 1 << 16;
  for (int attempt = 0; attempt < tries; ++attempt) {
    std::string path = NextPath();
    std::error_code ec;
    // Before the wrap every name is new to this run: what is there is a leftover (or a link
    // planted there) and goes. After it, a name still in use is skipped. An entry that cannot
    // be deleted (a folder) is skipped too.
    if (!wrapped_) std::filesystem::remove(path, ec);
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return path;
  }
  // Never a name in use: it may be an open chart's data.
  throw EInOutError(std::string(texts::kNoFreeTempName) + program_dir_);
}

std::string TempNameService::NextPath() {
  if (range_limit_ > 0 && ++counter_ >= range_limit_) {
    counter_ = range_start_ + 1;
    wrapped_ = true;
  } else if (range_limit_ <= 0) {
    ++counter_;
  }
  return program_dir_ + "/" + TempFileName(counter_);
}

}  // namespace tickwise
