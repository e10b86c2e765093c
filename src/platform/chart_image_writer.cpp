#include "platform/chart_image_writer.h"

#include <QBuffer>
#include <QImageWriter>
#include <QList>
#include <algorithm>
#include <cctype>
#include <span>

#include "core/common/safe_file.h"
#include "core/image/bmp_writer.h"
#include "core/image/gif_writer.h"
#include "core/image/png_writer.h"
#include "platform/qt_surface.h"
#ifdef TICKWISE_HAS_QTSVG
#include "platform/svg_surface.h"
#endif

namespace tickwise::platform {
namespace {

// The reduction falls back to the 6x6x6 colour cube (and black beyond it) when an image has more
// than 256 colours. An image of exactly those colours in that order is told apart from it only by
// its pixels; it is then written in true colour, which loses nothing either.
bool IsColourCube(const IndexedImage& reduced) {
  for (std::size_t i = 0; i < reduced.Palette.size(); ++i) {
    PaletteEntry cube{};
    if (i < 216)
      cube = {static_cast<std::uint8_t>(i / 36 * 51), static_cast<std::uint8_t>(i / 6 % 6 * 51),
              static_cast<std::uint8_t>(i % 6 * 51)};
    if (!(reduced.Palette[i] == cube)) return false;
  }
  return true;
}

QByteArray WritePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QImageWriter writer(&buffer, "png");
  // A chart is long runs of a few colours: the fastest zlib level (quality 80 to 89 in Qt's
  // terms) packs it almost as well as the default one, in a fraction of the time.
  writer.setQuality(85);
  if (!writer.write(image)) return {};
  return bytes;
}

// The bitmap's pixels as 0xFFRRGGBB rows; a chart's bitmap already is one (no copy).
QImage AsRgb32(const QImage& bitmap) {
  return bitmap.format() == QImage::Format_RGB32 ? bitmap
                                                 : bitmap.convertToFormat(QImage::Format_RGB32);
}

bool WriteBytes(const std::string& path, const QByteArray& bytes) {
  if (bytes.isEmpty()) return false;
  return TryReplaceFileBytes(path,
                             std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                       static_cast<std::size_t>(bytes.size())));
}

}  // namespace

std::optional<ChartImageFormat> ChartImageFormatOf(std::string_view path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::nullopt;
  std::string ext(path.substr(dot));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".gif") return ChartImageFormat::Gif;
  if (ext == ".bmp") return ChartImageFormat::Bmp;
  if (ext == ".png") return ChartImageFormat::Png;
  if (ext == ".svg") return ChartImageFormat::Svg;
  return std::nullopt;
}

QByteArray EncodeChartPng(const QImage& bitmap, const IndexedImage& reduced) {
  if (bitmap.isNull()) return {};
  if (IsColourCube(reduced) || reduced.Width != bitmap.width() || reduced.Height != bitmap.height())
    return WritePng(bitmap.convertToFormat(QImage::Format_RGB32));
  // Colours are numbered by first appearance, so the highest index used tells how many there are.
  const std::uint8_t highest =
      reduced.Indices.empty() ? 0
                              : *std::max_element(reduced.Indices.begin(), reduced.Indices.end());
  QList<QRgb> table(highest + 1);
  for (int i = 0; i <= highest; ++i) {
    const PaletteEntry& e = reduced.Palette[static_cast<std::size_t>(i)];
    table[i] = qRgb(e.Red, e.Green, e.Blue);
  }
  // The indices are used in place: an indexed image over their rows, no copy. Qt only reads them
  // (the image is writable only so that setting its table does not copy the pixels).
  QImage indexed(const_cast<uchar*>(reduced.Indices.data()), reduced.Width, reduced.Height,
                 reduced.Width, QImage::Format_Indexed8);
  indexed.setColorTable(table);
  indexed.setDotsPerMeterX(bitmap.dotsPerMeterX());
  indexed.setDotsPerMeterY(bitmap.dotsPerMeterY());
  return WritePng(indexed);
}

QByteArray EncodeChartPng(const QImage& bitmap) {
  if (bitmap.isNull()) return {};
  const QImage rgb32 = AsRgb32(bitmap);
  const std::vector<std::uint8_t> png = EncodeArgbPalettePng(
      rgb32.width(), rgb32.height(), reinterpret_cast<const std::uint32_t*>(rgb32.constBits()),
      static_cast<std::ptrdiff_t>(rgb32.bytesPerLine() / 4), rgb32.dotsPerMeterX(),
      rgb32.dotsPerMeterY());
  if (png.empty()) return WritePng(rgb32);  // more than 256 colours: true colour
  return QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
}

QByteArray RenderChartSvg(const ChartDrawPass& draw_pass, const QString& title) {
#ifdef TICKWISE_HAS_QTSVG
  if (!draw_pass) return {};
  const SvgSurface* made = nullptr;
  const BitmapFactory make_svg = [&made, &title](int width, int height) {
    auto surface = std::make_unique<SvgSurface>(width, height, title);
    made = surface.get();
    return std::unique_ptr<IDrawSurface>(std::move(surface));
  };
  std::unique_ptr<IDrawSurface> drawn = draw_pass(make_svg);
  if (!drawn || drawn.get() != made) return {};
  return static_cast<SvgSurface&>(*drawn).Document();
#else
  (void)draw_pass;
  (void)title;
  return {};
#endif
}

bool WriteChartImage(const std::string& path, const QImage& bitmap,
                     const ChartDrawPass& draw_pass) {
  const auto format = ChartImageFormatOf(path);
  if (!format) return false;
  switch (*format) {
    case ChartImageFormat::Gif: {
      if (bitmap.isNull()) return false;
      const QImage rgb32 = AsRgb32(bitmap);
      return WriteArgbGif(rgb32.width(), rgb32.height(),
                          reinterpret_cast<const std::uint32_t*>(rgb32.constBits()),
                          static_cast<std::ptrdiff_t>(rgb32.bytesPerLine() / 4), path);
    }
    case ChartImageFormat::Bmp:
      return !bitmap.isNull() && WriteBmp(ToRgbImage(bitmap), path);
    case ChartImageFormat::Png:
      return WriteBytes(path, EncodeChartPng(bitmap));
    case ChartImageFormat::Svg:
      return WriteBytes(path, RenderChartSvg(draw_pass));
  }
  return false;
}

}  // namespace tickwise::platform
