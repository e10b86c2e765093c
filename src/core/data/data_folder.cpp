/*
 * Splits slash-separated paths into folder, name and stem, joins a folder and a name back
 * together, reads the number out of a data file name, and turns master-record text fields into
 * display text. Every function works on plain strings with '/' as the only separator, and none of
 * them touches the file system.
 */
#include "core/data/data_folder.h"

#include "core/common/errors.h"
#include "core/common/text_convert.h"
#include "core/common/texts.h"

namespace tickwise {

// Examples: "/data/ms/F12.DAT" gives "/data/ms", "/F12.DAT" gives "/", and "F12.DAT" gives ".".
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StemOf(const std::string& path) {
  std::string name = FileNameOf(path);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::string InFolder(const std::string& folder, std::string_view name) {
  // A root folder starts from an empty string, so "/" with "F1.DAT" becomes "/F1.DAT" rather than
  // "//F1.DAT".
  std::string path = folder == "/" ? std::string() : folder;
  path += '/';
  path.append(name);
  return path;
}

std::int32_t FileNumberOf(const std::string& path) {
  std::string stem = StemOf(path);
  const std::string shown = stem;
  // Only the first F goes, so "F12" becomes "12" but "FF12" becomes "F12" and fails the digit
  // check below.
  const auto f = stem.find_first_of("Ff");
  if (f != std::string::npos) stem.erase(f, 1);
  // Only plain decimal digits: no blanks, no sign, so "F 12" or "F-1" are not data file names.
  bool digits = !stem.empty() && stem.size() <= 9;
  for (char c : stem) digits = digits && c >= '0' && c <= '9';
  // With at most nine digits, any accepted stem stays below 2147483647 before TryParseInt is
  // called.
  auto number = digits ? TryParseInt(stem) : std::nullopt;
  // The message quotes the stem as it was before the F was removed.
  if (!number) throw EConvertError(QuoteForMessage(shown) + std::string(texts::kNotADataFileName));
  return *number;
}

std::string FieldText(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  // Bytes 0 to 31 and 127 become blanks, so NUL padding also ends up as trailing blanks that the
  // loop below strips. The unsigned cast keeps bytes 128 to 255 from comparing as negative, so
  // they are kept.
  for (char c : field) text += static_cast<unsigned char>(c) < 32 || c == 127 ? ' ' : c;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace tickwise
