// Writing a chart as an image file, the format chosen by the file name's extension: ".gif"
// (GIF87a, our encoder), ".bmp" (24-bit BMP), ".png" (an 8-bit palette PNG when the chart has at
// most 256 colours, else true colour) and ".svg" (the drawing pass once more on a vector
// surface). Every file goes through the safe replacement: an existing file is either replaced
// whole or left as it was.
#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/image/rgb_image.h"
#include "core/render/bmp_chart_obj.h"

namespace tickwise::platform {

enum class ChartImageFormat { Gif, Bmp, Png, Svg };

// The format named by the extension of a file name, compared without regard to case ("chart.GIF"
// is a GIF); none for any other extension or a name without one.
std::optional<ChartImageFormat> ChartImageFormatOf(std::string_view path);

// Runs the chart's drawing pass once more with `make_surface` as the maker of its bitmap (what
// TBmpChartObj::MakeBitmap and RenderTarget::make_bitmap take) and hands back the bitmap it drew
// (`std::move(chart.Bitmap)`); null when nothing was drawn.
using ChartDrawPass =
    std::function<std::unique_ptr<IDrawSurface>(const BitmapFactory& make_surface)>;

// Writes the chart to `path`, spelled as given, in the format of its extension. GIF, BMP and PNG
// take the pixels of `bitmap` (the chart window's bitmap as last rendered, e.g.
// QtImageSurface::Image()); SVG takes `draw_pass`, drawn at the size the pass asks for. False
// when the extension is none of the four, an SVG has no drawing pass or the pass draws nothing,
// the image does not fit the format, or the file cannot be written.
bool WriteChartImage(const std::string& path, const QImage& bitmap,
                     const ChartDrawPass& draw_pass = {});

// The PNG file of a bitmap: 8-bit palette from the exact colours of `reduced` (the bitmap reduced
// by ReduceTo256Colours) when it kept them, else true colour from `bitmap`. Empty on failure.
QByteArray EncodeChartPng(const QImage& bitmap, const IndexedImage& reduced);
QByteArray EncodeChartPng(const QImage& bitmap);

// The SVG document of a drawing pass; empty when the pass drew nothing or SVG is not available.
QByteArray RenderChartSvg(const ChartDrawPass& draw_pass, const QString& title = {});

}  // namespace tickwise::platform
