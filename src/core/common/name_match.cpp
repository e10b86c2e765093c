/*
 * Compares and resolves file names without regard to ASCII case. EqualsIgnoreCase and MatchesMask
 * share one byte-lowering rule, and ResolveInFolder uses EqualsIgnoreCase to pick a real directory
 * entry, which ExistsInFolder then checks.
 */
#include "core/common/name_match.h"

#include <filesystem>
#include <system_error>

#include "core/shell/program_dir.h"

namespace tickwise {
namespace {

// Only A..Z change; every other byte, non-ASCII ones included, compares exactly.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Greedy match with one back-tracking point: the last "*" seen.
  std::size_t n = 0, m = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // After a mismatch past a star, the star takes one more name byte and matching restarts: for
      // "*.ndx" and "IBM.NDX" the star absorbs "IBM".
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::string ResolveInFolder(const std::string& dir, const std::string& name) {
  const std::string exact = JoinPath(dir, name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  std::string best;
  for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // Keeps the smallest match in byte order, so the result does not depend on listing order.
    if (EqualsIgnoreCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  return best.empty() ? exact : JoinPath(dir, best);
}

bool ExistsInFolder(const std::string& dir, const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(ResolveInFolder(dir, name), ec);
}

}  // namespace tickwise
