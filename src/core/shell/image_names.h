// File names of the save dialogs: "&Save the Chart Image as Bitmap or Gif ..." and "Save Charts
// as Group". The extension follows the chosen filter; an extension that already fits is kept in
// the case the user typed it. The image folder offered next time is FolderOf the saved image
// (core/data/data_folder.h).
#pragma once

#include <string>

namespace tickwise {

// The filters of the image save dialog, numbered as the dialog numbers them.
enum class ImageFilter { Gif = 1, Bmp = 2 };
enum class ImageFormat { Gif, Bmp, Other };

// The name the dialog proposes: the chart title with ".gif" (".grp" for a group). A "/" in the
// title, which would name a folder, becomes "-".
std::string ProposedImageName(const std::string& title);
std::string ProposedGroupName(const std::string& title);

// The final image name: with the GIF filter an extension other than ".gif" (in any case) becomes
// ".gif", with the BMP filter one other than ".bmp" becomes ".bmp"; a name without extension gets
// one. "chart.BMP" with the GIF filter gives "chart.gif"; "chart.GIF" stays.
std::string FinalImageName(const std::string& chosen, ImageFilter filter);
// The final group name: an extension other than ".grp" (in any case) becomes ".grp".
std::string FinalGroupName(const std::string& chosen);

// What to write, by the lower-case extension of the final name.
ImageFormat ImageFormatOf(const std::string& name);

// The extension of the last component of `path`, from its last "." on ("" when none).
std::string FileExtension(const std::string& path);
// `path` with its extension replaced by (or, without one, followed by) `extension`.
std::string ChangeFileExtension(const std::string& path, const std::string& extension);

}  // namespace tickwise
