#include "core/data/temp_names.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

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
  std::error_code ec;
  if (range_limit_ > 0) {
    for (int tries = range_limit_ - range_start_; tries > 0; --tries) {
      if (++counter_ >= range_limit_) {
        counter_ = range_start_ + 1;
        wrapped_ = true;
      }
      std::string path = program_dir_ + "/" + TempFileName(counter_);
      if (!wrapped_) {
        std::filesystem::remove(path, ec);
        return path;
      }
      if (!std::filesystem::exists(path, ec)) return path;
    }
  }
  ++counter_;
  std::string path = program_dir_ + "/" + TempFileName(counter_);
  std::filesystem::remove(path, ec);
  return path;
}

}  // namespace tickwise
