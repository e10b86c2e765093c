// Replacing a file without a moment in which it is lost: the new bytes go to a temporary file in
// the same folder, which is then renamed over the old one. A crash or a full disk leaves the old
// file as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tickwise {

// Writes `bytes` to `path` through a temporary sibling and a rename; throws EInOutError (and
// leaves `path` untouched) when the data cannot be written.
void ReplaceFileContents(const std::string& path, std::string_view bytes);
// The same for binary data (images); false instead of an exception.
bool TryReplaceFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
// The whole content of a file; throws EInOutError when it cannot be read.
std::string ReadFileContents(const std::string& path);

}  // namespace tickwise
