// Names inside the data folders of MetaStock and CSI: the folder of a data file, the file number
// in its name ("F12.DAT" is 12, "f007.dta" is 7), and the text fields of master records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tickwise {

// The folder part of `path` without the trailing "/" ("." when there is none).
std::string FolderOf(const std::string& path);
// The last component of `path`.
std::string FileNameOf(const std::string& path);
// The last component without its extension (from the last ".").
std::string StemOf(const std::string& path);
// `folder` + "/" + `name`.
std::string InFolder(const std::string& folder, std::string_view name);

// The number of a data file: its name without folder and extension, with the first "F" (either
// case) removed, read as a decimal integer. Throws EConvertError when that is not an integer.
std::int32_t FileNumberOf(const std::string& path);

// A blank-padded text field of a master record as a display text: trailing blanks and NULs go,
// other control characters become blanks.
std::string FieldText(std::string_view field);

}  // namespace tickwise
