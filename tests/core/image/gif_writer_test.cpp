#include "core/image/gif_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "core/image/bmp_writer.h"
#include "core/image/colour_reduction.h"
#include "core/render/draw_surface.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

IndexedImage OnePixel(std::uint8_t index) {
  IndexedImage image;
  image.Width = 1;
  image.Height = 1;
  image.Palette[index] = {10, 20, 30};
  image.Indices = {index};
  return image;
}

// The sub-blocks of the image data: each length byte and the total of data bytes.
std::vector<int> SubBlockLengths(const std::vector<std::uint8_t>& gif) {
  std::vector<int> lengths;
  std::size_t pos = 792;
  while (pos < gif.size() && gif[pos] != 0) {
    lengths.push_back(gif[pos]);
    pos += 1 + gif[pos];
  }
  return lengths;
}

TEST(GifWriter, OnePixelImageIs799Bytes) {
  const auto gif = EncodeGif(OnePixel(5));
  ASSERT_EQ(gif.size(), 799u);
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF87a");
  const std::vector<std::uint8_t> screen = {1, 0, 1, 0, 0xF7, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(gif.begin() + 6, gif.begin() + 13), screen);
  EXPECT_EQ(gif[13 + 5 * 3], 10);  // colour table entry 5
  EXPECT_EQ(gif[13 + 5 * 3 + 2], 30);
  const std::vector<std::uint8_t> descriptor = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8};
  EXPECT_EQ(std::vector<std::uint8_t>(gif.begin() + 781, gif.begin() + 792), descriptor);
  // Codes 256, 5, 257 in 9 bits each, lowest bit first: 27 bits in 4 bytes.
  const std::uint32_t bits = 256u | (5u << 9) | (257u << 18);
  const std::vector<std::uint8_t> data = {4,
                                          static_cast<std::uint8_t>(bits & 0xFF),
                                          static_cast<std::uint8_t>((bits >> 8) & 0xFF),
                                          static_cast<std::uint8_t>((bits >> 16) & 0xFF),
                                          static_cast<std::uint8_t>((bits >> 24) & 0xFF),
                                          0x00,
                                          0x3B};
  EXPECT_EQ(std::vector<std::uint8_t>(gif.begin() + 792, gif.end()), data);
}

TEST(GifWriter, LongDataIsSplitInto255ByteSubBlocks) {
  IndexedImage image;
  image.Width = 300;
  image.Height = 40;
  for (int i = 0; i < image.Width * image.Height; ++i)
    image.Indices.push_back(static_cast<std::uint8_t>((i * 7919) % 251));
  const auto gif = EncodeGif(image);
  const auto lengths = SubBlockLengths(gif);
  ASSERT_GT(lengths.size(), 2u);
  for (std::size_t i = 0; i + 1 < lengths.size(); ++i) EXPECT_EQ(lengths[i], 255);
  EXPECT_GE(lengths.back(), 1);
  EXPECT_LE(lengths.back(), 255);
  EXPECT_EQ(gif[gif.size() - 2], 0x00);
  EXPECT_EQ(gif.back(), 0x3B);
}

// The LZW data of a straightforward encoder: a map of (prefix, byte) to code, one byte at a
// time, codes packed lowest bit first into 255-byte sub-blocks.
std::vector<std::uint8_t> PlainLzwBlocks(const std::vector<std::uint8_t>& indices) {
  std::vector<std::uint8_t> packed;
  std::uint64_t bits = 0;
  int bit_count = 0, code_size = 9, next = 258, limit = 512;
  const auto emit = [&](int code) {
    bits |= static_cast<std::uint64_t>(code) << bit_count;
    for (bit_count += code_size; bit_count >= 8; bit_count -= 8, bits >>= 8)
      packed.push_back(static_cast<std::uint8_t>(bits & 0xFF));
  };
  std::map<std::pair<int, int>, int> dictionary;
  emit(256);
  int prefix = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const int c = indices[i];
    if (const auto it = dictionary.find({prefix, c}); it != dictionary.end()) {
      prefix = it->second;
      continue;
    }
    dictionary[{prefix, c}] = next++;
    emit(prefix);
    prefix = c;
    if (next > limit) {
      if (code_size < 12) {
        ++code_size;
        limit = code_size == 12 ? 4095 : limit * 2;
      } else {
        emit(256);
        dictionary.clear();
        code_size = 9;
        next = 258;
        limit = 512;
      }
    }
  }
  emit(prefix);
  emit(257);
  if (bit_count > 0) packed.push_back(static_cast<std::uint8_t>(bits & 0xFF));
  std::vector<std::uint8_t> blocks;
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t size = std::min<std::size_t>(255, packed.size() - at);
    blocks.push_back(static_cast<std::uint8_t>(size));
    blocks.insert(blocks.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                  packed.begin() + static_cast<std::ptrdiff_t>(at + size));
  }
  return blocks;
}

// Both dictionaries of the encoder (the dense table of few colours, which widens or gives way
// to the hash table as higher indices turn up, and the hash table) write the plain encoder's
// codes.
TEST(GifWriter, BothDictionariesWriteThePlainEncodersCodes) {
  struct Case {
    int width, height;
    int colours;  // indices 0 .. colours - 1 ...
    int highest;  // ... and this one, first met at pixel `late` (-1: never)
    int late;
    int longest_run;  // runs of 1 .. longest_run pixels
  };
  const Case cases[] = {
      {1, 1, 1, -1, 0, 1},          {200, 150, 3, -1, 0, 40},      {1920, 60, 8, -1, 0, 9000},
      {640, 480, 8, 8, 150000, 60}, {400, 300, 16, -1, 0, 30},     {400, 300, 16, 16, 70000, 30},
      {320, 240, 60, 63, 9000, 20}, {320, 240, 60, 64, 50000, 20}, {97, 61, 256, -1, 0, 12},
      {300, 200, 256, -1, 0, 1},    {500, 20, 4, 200, 0, 300},     {1, 3000, 2, 255, 1000, 5},
      {600, 100, 5, 70, 20000, 15}};
  std::mt19937 random(7);
  for (const Case& c : cases) {
    IndexedImage image;
    image.Width = c.width;
    image.Height = c.height;
    const auto size = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
    while (image.Indices.size() < size) {
      const auto index = static_cast<std::uint8_t>(random() % static_cast<unsigned>(c.colours));
      const std::size_t run = 1 + random() % static_cast<unsigned>(c.longest_run);
      image.Indices.insert(image.Indices.end(), std::min(run, size - image.Indices.size()), index);
    }
    if (c.highest >= 0) {
      image.Indices[static_cast<std::size_t>(c.late)] = static_cast<std::uint8_t>(c.highest);
      for (std::size_t i = static_cast<std::size_t>(c.late); i < size; i += 1 + random() % 50)
        image.Indices[i] = static_cast<std::uint8_t>(c.highest);
    }
    const std::vector<std::uint8_t> plain = PlainLzwBlocks(image.Indices);
    for (const GifDictionary dictionary : {GifDictionary::Chosen, GifDictionary::Hashed}) {
      const std::vector<std::uint8_t> gif = EncodeGif(image, dictionary);
      ASSERT_EQ(gif.size(), 792 + plain.size() + 2) << c.width << " x " << c.height;
      EXPECT_TRUE(std::equal(plain.begin(), plain.end(), gif.begin() + 792))
          << c.width << " x " << c.height << ", " << c.colours << " colours, highest " << c.highest
          << (dictionary == GifDictionary::Hashed ? ", hashed" : "");
    }
  }
}

TEST(GifWriter, RefusesSizesBeyond16Bits) {
  IndexedImage image;
  image.Width = 70000;
  image.Height = 1;
  image.Indices.assign(70000, 0);
  testing::TempDir dir;
  EXPECT_FALSE(WriteGif(image, dir.File("wide.gif")));
}

TEST(GifWriter, WritesTheFileAndReportsFailure) {
  testing::TempDir dir;
  const std::string path = dir.File("one.gif");
  ASSERT_TRUE(WriteGif(OnePixel(0), path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.size(), 799u);
  EXPECT_FALSE(WriteGif(OnePixel(0), dir.File("missing-folder/one.gif")));
}

TEST(ColourReduction, KeepsTheExactColoursOfAFewColourImage) {
  RgbImage image{3, 2, {0x0000FF, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFFFFFF, 0x123456}};
  const IndexedImage out = ReduceTo256Colours(image);
  EXPECT_EQ(out.Indices, (std::vector<std::uint8_t>{0, 1, 0, 2, 1, 3}));
  EXPECT_EQ(out.Palette[0], (PaletteEntry{255, 0, 0}));
  EXPECT_EQ(out.Palette[3], (PaletteEntry{0x56, 0x34, 0x12}));
  EXPECT_EQ(out.Palette[4], (PaletteEntry{0, 0, 0}));
}

TEST(ColourReduction, UsesTheColourCubeBeyond256Colours) {
  RgbImage image;
  image.Width = 300;
  image.Height = 1;
  for (int i = 0; i < 300; ++i) image.Pixels.push_back(static_cast<std::uint32_t>(i * 0x010203));
  image.Pixels[0] = Rgb(250, 30, 0);
  const IndexedImage out = ReduceTo256Colours(image);
  // Red 250 -> level 5, green 30 -> level 1, blue 0 -> level 0.
  EXPECT_EQ(out.Indices[0], 5 * 36 + 1 * 6 + 0);
  EXPECT_EQ(out.Palette[5 * 36 + 6], (PaletteEntry{255, 51, 0}));
}

TEST(BmpWriter, Writes24BitBottomUpRowsPaddedToFourBytes) {
  RgbImage image{2, 2, {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(10, 11, 12)}};
  const auto bmp = EncodeBmp(image);
  ASSERT_EQ(bmp.size(), 54u + 2 * 8);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(bmp[2], 70);   // file size
  EXPECT_EQ(bmp[10], 54);  // pixel offset
  EXPECT_EQ(bmp[28], 24);  // bits per pixel
  // The bottom row first, blue-green-red, two filler bytes.
  const std::vector<std::uint8_t> first_row = {9, 8, 7, 12, 11, 10, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin() + 54, bmp.begin() + 62), first_row);
  EXPECT_EQ(bmp[62], 3);
}

// The encoder and the colour reduction are tuned for speed; the files they make must stay the
// same byte for byte. Runs with noisy stretches, with few colours, many colours, and more than
// 256 (the colour cube). The checksums are those of the straightforward bit-by-bit encoder.
TEST(GifWriter, BytesOfKnownImagesArePinned) {
  const auto make = [](int colours) {
    RgbImage image;
    image.Width = 640;
    image.Height = 480;
    image.Pixels.resize(640 * 480);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
      state = state * 1664525u + 1013904223u;
      if ((state >> 28) < 3 || i == 0)
        image.Pixels[i] = (state >> 8) % static_cast<std::uint32_t>(colours) * 0x010203u;
      else
        image.Pixels[i] = image.Pixels[i - 1];
    }
    return image;
  };
  const auto fnv = [](const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ULL;
    for (std::uint8_t b : bytes) {
      h ^= b;
      h *= 1099511628211ULL;
    }
    return h;
  };
  struct Case {
    int colours;
    std::size_t size;
    std::uint64_t checksum;
  };
  const Case cases[] = {{7, 55568, 0x10dfedc3d8b0117aULL},
                        {200, 129264, 0x63712560a1e3c80fULL},
                        {5000, 97260, 0xca7d9c28e05e5a04ULL}};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = EncodeGif(ReduceTo256Colours(make(c.colours)));
    EXPECT_EQ(bytes.size(), c.size) << c.colours;
    EXPECT_EQ(fnv(bytes), c.checksum) << c.colours;
  }
}

// Long runs of four colours (some longer than the code table holds, so the table is cleared
// in the middle of a run): the encoder takes runs whole and must still write the same file.
TEST(GifWriter, BytesOfLongRunsArePinned) {
  RgbImage image;
  image.Width = 1920;
  image.Height = 1080;
  image.Pixels.resize(std::size_t{1920} * 1080);
  std::uint32_t state = 99;
  std::size_t i = 0;
  while (i < image.Pixels.size()) {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t colour = (state >> 8) % 4 * 0x3F3F3Fu;
    std::size_t run = 1 + (state >> 16) % ((state >> 30) == 0 ? 9000u : 300u);
    for (; run > 0 && i < image.Pixels.size(); --run) image.Pixels[i++] = colour;
  }
  const std::vector<std::uint8_t> bytes = EncodeGif(ReduceTo256Colours(image));
  std::uint64_t h = 1469598103934665603ULL;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ULL;
  }
  EXPECT_EQ(bytes.size(), 10262u);
  EXPECT_EQ(h, 0x87987f1aa05e549eULL);
}

}  // namespace
}  // namespace tickwise
