/*
 * Gives each test a fresh folder under the system temporary directory, named from the process id
 * and a process-wide counter, and removes that folder with its contents on destruction.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>

namespace tickwise::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("tickwise-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // The atomic counter keeps names apart across threads, and remove_all clears a leftover folder
  // that has the same name.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  path_ = base.string();
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  const std::string p = File(name);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + p);
  return p;
}

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path_))
    names.push_back(e.path().filename().string());
  // Sorted because the directory iteration order is unspecified.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tickwise::testing
