// Files of our GIF encoder read back by Qt's own GIF decoder.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <map>

#include "core/image/gif_writer.h"

namespace tickwise {
namespace {

// Wraps the encoded bytes in a read-only buffer and names the "gif" format outright, so Qt's GIF
// decoder reads them; a file it cannot read comes back as a null image.
QImage Decode(const std::vector<std::uint8_t>& gif) {
  QByteArray bytes(reinterpret_cast<const char*>(gif.data()), static_cast<qsizetype>(gif.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  return reader.read();
}

// A palette whose 256 colours are all different, so that a decoded colour names its index.
IndexedImage WithDistinctPalette(int width, int height) {
  // Indices stay empty here; each caller pushes Width * Height of them. Red equals i, so all 256
  // colours differ.
  IndexedImage image;
  image.Width = width;
  image.Height = height;
  for (int i = 0; i < 256; ++i)
    image.Palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                  static_cast<std::uint8_t>(255 - i),
                                                  static_cast<std::uint8_t>((i * 37) & 0xFF)};
  return image;
}

void ExpectDecodesToIndices(const IndexedImage& image) {
  const QImage decoded = Decode(EncodeGif(image));
  ASSERT_FALSE(decoded.isNull());
  ASSERT_EQ(decoded.width(), image.Width);
  ASSERT_EQ(decoded.height(), image.Height);
  // Maps each palette colour back to its index, so a decoded pixel can be checked against the
  // index it was written from.
  std::map<QRgb, int> index_of;
  for (int i = 0; i < 256; ++i) {
    const auto& e = image.Palette[static_cast<std::size_t>(i)];
    index_of[qRgb(e.Red, e.Green, e.Blue)] = i;
  }
  int mismatches = 0;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      const int expected = image.Indices[static_cast<std::size_t>(y * image.Width + x)];
      // Forcing alpha to opaque matches the qRgb keys whatever alpha the decoder gives.
      const QRgb rgb = decoded.pixel(x, y) | 0xFF000000u;
      const auto it = index_of.find(rgb);
      // A colour outside the palette counts as a mismatch too.
      if (it == index_of.end() || it->second != expected) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(GifDecode, ManyColouredImageThatForcesClearCodesReadsBackIdentical) {
  // Pseudo-random indices fill the 4096-code table many times over.
  IndexedImage image = WithDistinctPalette(640, 480);
  // A linear congruential generator; the cast keeps bits 23 to 30 of the state, giving indices 0
  // to 255.
  std::uint32_t state = 12345;
  for (int i = 0; i < image.Width * image.Height; ++i) {
    state = state * 1103515245u + 12345u;
    image.Indices.push_back(static_cast<std::uint8_t>(state >> 23));
  }
  ExpectDecodesToIndices(image);
}

TEST(GifDecode, RunsAndSmallImagesReadBackIdentical) {
  IndexedImage runs = WithDistinctPalette(500, 300);
  for (int i = 0; i < runs.Width * runs.Height; ++i)
    runs.Indices.push_back(static_cast<std::uint8_t>((i / 97) % 7));
  ExpectDecodesToIndices(runs);

  // The smallest image: one pixel of index 200.
  IndexedImage one = WithDistinctPalette(1, 1);
  one.Indices = {200};
  ExpectDecodesToIndices(one);
}

}  // namespace
}  // namespace tickwise
