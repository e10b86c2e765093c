// The GIF and PNG writers that reduce and encode each row as they read it: the GIF bytes are those
// of the reduction followed by the encoder, and the PNG decodes to the pixels it was given.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/image/colour_reduction.h"
#include "core/image/gif_writer.h"
#include "core/image/png_writer.h"

namespace tickwise {
namespace {

// Rows of 0xAARRGGBB pixels with `stride` >= width; runs of random length in `colours` colours
// (plus a few stray pixels), and filler beyond each row that must never be read as a pixel.
struct ArgbRows {
  int width = 0, height = 0;
  std::ptrdiff_t stride = 0;
  std::vector<std::uint32_t> pixels;
  const std::uint32_t* First() const { return pixels.data(); }
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * stride + x)] & 0xFFFFFFu;
  }
};

ArgbRows MakeRows(int width, int height, int stride, int colours, unsigned seed,
                  int longest_run = 40) {
  ArgbRows rows{width, height, stride, {}};
  rows.pixels.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height),
                     0xFF123456u);  // the filler
  std::mt19937 random(seed);
  auto colour = [&](int n) {
    return 0xFF000000u | (static_cast<std::uint32_t>(n) * 2654435761u & 0xFFFFFFu);
  };
  std::uint32_t current = colour(0);
  int left = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (left-- <= 0) {
        current = colour(static_cast<int>(random() % static_cast<unsigned>(colours)));
        left = static_cast<int>(random() % static_cast<unsigned>(longest_run));
      }
      // Alpha is not part of the colour: the same colour with another alpha is the same entry.
      const std::uint32_t alpha = random() % 7 == 0 ? 0x7F000000u : 0xFF000000u;
      rows.pixels[static_cast<std::size_t>(y * stride + x)] = (current & 0xFFFFFFu) | alpha;
    }
  return rows;
}

TEST(OnePassGif, BytesAreThoseOfTheReductionFollowedByTheEncoder) {
  struct Case {
    int width, height, stride, colours;
  };
  // Few colours, exactly 256, one more (the cube, found in the middle of the image), many more
  // (found in the first rows), a single pixel, a single column and a row wider than a sub-block.
  const Case cases[] = {{200, 150, 200, 5},    {97, 61, 128, 256}, {300, 200, 300, 257},
                        {300, 200, 310, 5000}, {1, 1, 1, 1},       {1, 300, 3, 4},
                        {1500, 3, 1500, 12},   {333, 222, 340, 40}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    const ArgbRows rows = MakeRows(c.width, c.height, c.stride, c.colours, seed++);
    const IndexedImage reduced =
        ReduceArgbTo256Colours(rows.width, rows.height, rows.First(), rows.stride);
    // Beyond 256 colours the reduction falls back to the colour cube (its entry 1 is 0, 0, 51).
    EXPECT_EQ(reduced.Palette[1] == (PaletteEntry{0, 0, 51}), c.colours > 256) << c.colours;
    const std::vector<std::uint8_t> expected = EncodeGif(reduced);
    EXPECT_EQ(EncodeArgbGif(rows.width, rows.height, rows.First(), rows.stride), expected)
        << c.width << " x " << c.height << ", " << c.colours << " colours";
  }
}

// The reduction compares runs of pixels several at a time: its indices and colour table are
// those of a pixel-by-pixel reduction (each colour numbered at its first appearance, alpha
// ignored; beyond 256 colours the nearest entry of the 6 x 6 x 6 cube).
TEST(OnePassReduction, IndicesAreThoseOfAPixelByPixelReduction) {
  struct Case {
    int width, height, stride, colours, longest_run;
  };
  // Runs shorter and longer than the eight pixels compared at once, runs over whole rows and
  // across row ends, rows of fewer than eight pixels, wide strides, exactly 256 colours, 257.
  const Case cases[] = {{200, 150, 200, 5, 40},   {333, 50, 341, 3, 3000},  {7, 90, 9, 4, 12},
                        {9, 40, 16, 2, 9},        {1920, 20, 1931, 8, 900}, {97, 61, 128, 256, 20},
                        {300, 200, 300, 257, 10}, {64, 64, 64, 1, 5000}};
  unsigned seed = 21;
  for (const Case& c : cases) {
    const ArgbRows rows = MakeRows(c.width, c.height, c.stride, c.colours, seed++, c.longest_run);
    std::map<std::uint32_t, std::uint8_t> numbers;
    std::vector<std::uint8_t> expected;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t rgb = rows.At(x, y);
        if (!numbers.contains(rgb) && numbers.size() < 257)
          numbers.emplace(rgb, static_cast<std::uint8_t>(numbers.size()));
      }
    const bool exact = numbers.size() <= 256;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t rgb = rows.At(x, y);
        const auto level = [](std::uint32_t v) { return (v + 25) / 51; };
        expected.push_back(exact ? numbers.at(rgb)
                                 : static_cast<std::uint8_t>(level(rgb >> 16 & 0xFF) * 36 +
                                                             level(rgb >> 8 & 0xFF) * 6 +
                                                             level(rgb & 0xFF)));
      }
    const IndexedImage reduced =
        ReduceArgbTo256Colours(rows.width, rows.height, rows.First(), rows.stride);
    EXPECT_EQ(reduced.Indices, expected) << c.width << " x " << c.height << ", " << c.colours;
    if (exact) {
      for (const auto& [rgb, index] : numbers)
        EXPECT_EQ(reduced.Palette[index], (PaletteEntry{static_cast<std::uint8_t>(rgb >> 16),
                                                        static_cast<std::uint8_t>(rgb >> 8),
                                                        static_cast<std::uint8_t>(rgb)}));
    }
  }
}

TEST(OnePassGif, SizesThatDoNotFitAreRefused) {
  const std::uint32_t pixel = 0;
  EXPECT_THROW(EncodeArgbGif(0, 1, &pixel, 1), std::invalid_argument);
  EXPECT_THROW(EncodeArgbGif(1, 0, &pixel, 1), std::invalid_argument);
  EXPECT_THROW(EncodeArgbGif(70000, 1, &pixel, 70000), std::invalid_argument);
  EXPECT_FALSE(WriteArgbGif(0, 0, &pixel, 0, "/nonexistent-folder/x.gif"));
}

// A PNG file read back: its chunks checked (lengths, CRCs, order), the palette, the pixel rows
// inflated, unfiltered and unpacked. Reads only what this writer writes: a palette of 4 or 8 bits
// per pixel, filter none.
struct DecodedPng {
  bool ok = false;
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint8_t> indices;
  std::string error;
};

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

DecodedPng DecodePng(const std::vector<std::uint8_t>& file) {
  DecodedPng png;
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature.begin(), signature.end(), file.begin())) {
    png.error = "signature";
    return png;
  }
  std::vector<std::uint8_t> compressed;
  std::vector<std::string> order;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = BigEndian(file, at);
    if (at + 12 + length > file.size()) {
      png.error = "chunk length";
      return png;
    }
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::uint8_t* data = file.data() + at + 8;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), file.data() + at + 4, length + 4);
    if (crc != BigEndian(file, at + 8 + length)) {
      png.error = "CRC of " + type;
      return png;
    }
    order.push_back(type);
    if (type == "IHDR") {
      png.width = static_cast<int>(BigEndian(file, at + 8));
      png.height = static_cast<int>(BigEndian(file, at + 12));
      png.bit_depth = data[8];
      png.colour_type = data[9];
    } else if (type == "PLTE") {
      for (std::uint32_t i = 0; i + 2 < length; i += 3)
        png.palette.push_back(std::uint32_t{data[i]} << 16 | std::uint32_t{data[i + 1]} << 8 |
                              data[i + 2]);
    } else if (type == "IDAT") {
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  if (order.empty() || order.front() != "IHDR" || order.back() != "IEND") {
    png.error = "chunk order";
    return png;
  }
  if (png.bit_depth != 4 && png.bit_depth != 8) {
    png.error = "bit depth";
    return png;
  }
  const std::size_t row =
      1 + (static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.bit_depth) + 7) / 8;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(png.height) + 1);
  uLongf raw_size = raw.size();
  if (uncompress(raw.data(), &raw_size, compressed.data(), compressed.size()) != Z_OK ||
      raw_size != raw.size() - 1) {
    png.error = "IDAT";
    return png;
  }
  for (int y = 0; y < png.height; ++y) {
    const std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * row;
    if (line[0] != 0) {
      png.error = "filter";
      return png;
    }
    for (int x = 0; x < png.width; ++x)
      png.indices.push_back(png.bit_depth == 8 ? line[1 + x]
                                               : (line[1 + x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
  }
  png.ok = true;
  return png;
}

TEST(OnePassPng, DecodesToThePixelsItWasGiven) {
  struct Case {
    int width, height, stride, colours;
  };
  // 4 bits per pixel up to 16 colours (odd widths leave half a byte), 8 beyond (the 17th colour
  // found late in the image).
  const Case cases[] = {{200, 150, 200, 5},   {97, 61, 128, 256}, {1, 1, 1, 1},
                        {1500, 40, 1501, 16}, {99, 7, 101, 9},    {400, 300, 400, 17}};
  unsigned seed = 11;
  for (const Case& c : cases) {
    const ArgbRows rows = MakeRows(c.width, c.height, c.stride, c.colours, seed++);
    const DecodedPng png =
        DecodePng(EncodeArgbPalettePng(rows.width, rows.height, rows.First(), rows.stride));
    ASSERT_TRUE(png.ok) << png.error << " in " << c.width << " x " << c.height;
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    EXPECT_EQ(png.bit_depth, png.palette.size() <= 16 ? 4 : 8);
    EXPECT_EQ(png.colour_type, 3);
    // The table holds the image's colours and nothing else, numbered as the reduction does.
    const IndexedImage reduced =
        ReduceArgbTo256Colours(rows.width, rows.height, rows.First(), rows.stride);
    ASSERT_LE(png.palette.size(), 256u);
    EXPECT_EQ(png.indices, reduced.Indices);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const std::uint8_t index = png.indices[static_cast<std::size_t>(y * c.width + x)];
        if (index >= png.palette.size() || png.palette[index] != rows.At(x, y)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.width << " x " << c.height;
    std::vector<bool> used(png.palette.size());
    for (const std::uint8_t index : png.indices) used[index] = true;
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "unused table entries";
  }
}

TEST(OnePassPng, PixelDensityIsWrittenWhenGiven) {
  const std::uint32_t pixel = 0xFFFFFFFF;
  const auto with = EncodeArgbPalettePng(1, 1, &pixel, 1, 3780, 3780);
  const auto without = EncodeArgbPalettePng(1, 1, &pixel, 1);
  const std::string with_text(with.begin(), with.end());
  EXPECT_NE(with_text.find("pHYs"), std::string::npos);
  EXPECT_EQ(std::string(without.begin(), without.end()).find("pHYs"), std::string::npos);
  EXPECT_TRUE(DecodePng(with).ok);
}

TEST(OnePassPng, ImagesOfMoreThan256ColoursOrNoPixelsGiveNothing) {
  const ArgbRows many = MakeRows(300, 200, 300, 5000, 3);
  EXPECT_TRUE(EncodeArgbPalettePng(many.width, many.height, many.First(), many.stride).empty());
  const std::uint32_t pixel = 0;
  EXPECT_TRUE(EncodeArgbPalettePng(0, 1, &pixel, 1).empty());
  EXPECT_TRUE(EncodeArgbPalettePng(1, 0, &pixel, 1).empty());
}

}  // namespace
}  // namespace tickwise
