/*
 * Builds the file names of the image and group save dialogs: a proposed name is the chart title
 * with "/" and NUL turned into "-" plus a fixed extension, and a final name keeps an extension
 * that already matches its filter in any case, else has it replaced or appended. ExtensionStart
 * finds the last "." of the last "/"-separated component, and FileExtension, ChangeFileExtension
 * and ImageFormatOf all rest on it.
 */
#include "core/shell/image_names.h"

#include <algorithm>

#include "core/common/case_insensitive_path.h"

namespace tickwise {
namespace {

std::string SafeFileStem(std::string title) {
  std::replace(title.begin(), title.end(), '/', '-');
  std::replace(title.begin(), title.end(), '\0', '-');
  return title;
}

std::string WithExtension(const std::string& chosen, const std::string& extension) {
  return EqualsIgnoreCase(FileExtension(chosen), extension)
             ? chosen
             : ChangeFileExtension(chosen, extension);
}

std::size_t ExtensionStart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/daily" has no extension, so
  // ChangeFileExtension gives "v1.2/daily.gif".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return std::string::npos;
  return dot;
}

}  // namespace

std::string ProposedImageName(const std::string& title) {
  return SafeFileStem(title) + ".gif";
}

std::string ProposedGroupName(const std::string& title) {
  return SafeFileStem(title) + ".grp";
}

std::string FinalImageName(const std::string& chosen, ImageFilter filter) {
  // Any filter but Bmp gives ".gif".
  return WithExtension(chosen, filter == ImageFilter::Bmp ? ".bmp" : ".gif");
}

std::string FinalGroupName(const std::string& chosen) {
  return WithExtension(chosen, ".grp");
}

ImageFormat ImageFormatOf(const std::string& name) {
  const std::string extension = FileExtension(name);
  if (EqualsIgnoreCase(extension, ".gif")) return ImageFormat::Gif;
  if (EqualsIgnoreCase(extension, ".bmp")) return ImageFormat::Bmp;
  return ImageFormat::Other;
}

std::string FileExtension(const std::string& path) {
  const auto dot = ExtensionStart(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeFileExtension(const std::string& path, const std::string& extension) {
  const auto dot = ExtensionStart(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}

}  // namespace tickwise
