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

std::string TempNameService::MakeTempName() {
  ++counter_;
  std::string path = program_dir_ + "/" + TempFileName(counter_);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return path;
}

}  // namespace tickwise
