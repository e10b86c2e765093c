/*
 * Resolves file names case-insensitively on a case-sensitive filesystem and lists folder entries
 * by wildcard mask. Case folding covers ASCII letters only. FindInFolder is the shared lookup: it
 * tries the exact spelling first and otherwise scans the folder. ResolveInFolder, ExistsInFolder
 * and ResolveCaseInsensitive wrap that lookup. Directory errors never throw; they end a scan
 * early.
 */
#include "core/common/case_insensitive_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/common/program_dir.h"

namespace tickwise {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ParentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // A bare name lives in the current folder. A name directly under the root has "/" as its parent.
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Iterative wildcard match with one backtrack point: linear in practice, never recursive.
  std::size_t n = 0, m = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    // '?' takes any one character. Other mask characters must equal the name's character, ignoring
    // case.
    if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch after a '*', the star takes one more character and matching resumes. For
      // "*.TXT" against "a.b.txt", the first "." fails at "b" and is retried later.
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name) {
  namespace fs = std::filesystem;
  if (name.empty()) return std::nullopt;
  const std::string dir = folder.empty() ? "." : folder;
  const std::string exact = (dir == "/" ? "" : dir) + "/" + std::string(name);
  std::error_code ec;
  // symlink_status makes a dangling link count as found under its exact spelling.
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  std::optional<std::string> best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // When several entries differ only in case, the smallest by byte order wins, so the choice
    // does not depend on directory order.
    if (EqualsIgnoreCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return (dir == "/" ? "" : dir) + "/" + *best;
}

std::string ResolveInFolder(const std::string& dir, const std::string& name) {
  auto found = FindInFolder(dir, name);
  if (!found) return JoinPath(dir, name);
  // Stripping "./" returns a bare name when the folder was empty.
  return dir.empty() ? found->substr(2) : *found;  // an empty folder was searched as "./"
}

bool ExistsInFolder(const std::string& dir, const std::string& name) {
  return FindInFolder(dir, name).has_value();
}

std::string ResolveCaseInsensitive(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A path ending in "/" names no file and is returned unchanged.
  if (name.empty()) return path;
  auto found = FindInFolder(ParentOf(path), name);
  if (!found) return path;
  // Keep the caller's folder spelling: only the last component changes.
  return slash == std::string::npos
             ? found->substr(found->find_last_of('/') + 1)
             : path.substr(0, slash + 1) + found->substr(found->find_last_of('/') + 1);
}

std::vector<std::string> ListMatching(const std::string& folder, std::string_view mask) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (MatchesMask(entry, mask)) names.push_back(std::move(entry));
  }
  // Sorted by byte order. A directory error gives the names read so far.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tickwise
