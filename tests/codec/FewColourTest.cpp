// 24-bit images with at most 256 colours become palette PNGs (gray PNGs when every colour is a
// gray), with every pixel as it was: read back through libpng.
#include "ConvertHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Colour k of a set of distinct ones, none of them gray.
Colour colourNumber(unsigned k)
{
    return {uint8_t(k % 256), uint8_t(k / 256), 7};
}

std::vector<uint8_t> rgbOf(const std::vector<Colour> &pixels)
{
    std::vector<uint8_t> out;
    for (const Colour &c : pixels)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

Converted convertRgb(PcxFields s, const std::vector<Colour> &pixels)
{
    s.planes = 3;
    return convertBytes(buildPcx(s, planarScanlines(s, rgbOf(pixels))));
}

struct FewColourCase {
    const char *name;
    std::vector<Colour> colours;
    uint8_t colourType;
    uint8_t bitDepth;
};

std::vector<Colour> distinctColours(unsigned n)
{
    std::vector<Colour> c;
    for (unsigned k = 0; k < n; ++k)
        c.push_back(colourNumber(k));
    return c;
}

std::vector<Colour> grays(unsigned n, unsigned step, unsigned first = 0)
{
    std::vector<Colour> c;
    for (unsigned k = 0; k < n; ++k) {
        const uint8_t level = uint8_t(first + k * step);
        c.push_back({level, level, level});
    }
    return c;
}

class FewColours : public ::testing::TestWithParam<FewColourCase>
{};

TEST_P(FewColours, TakeTheSmallestTypeThatKeepsEveryPixel)
{
    const FewColourCase &k = GetParam();
    PcxFields s;
    s.width = 23;
    s.height = 13;
    // Every colour appears: 7 is prime to each count, and there are more pixels than colours.
    std::vector<Colour> pixels;
    for (unsigned i = 0; i < 23u * 13u; ++i)
        pixels.push_back(k.colours[i * 7 % k.colours.size()]);
    const Converted c = convertRgb(s, pixels);
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    ASSERT_TRUE(c.png.ok) << c.png.error;
    EXPECT_EQ(c.png.rgb(), rgbOf(pixels));
    EXPECT_EQ(c.png.colourType, k.colourType);
    EXPECT_EQ(c.png.bitDepth, k.bitDepth);
    if (k.colourType == 3) {
        EXPECT_EQ(c.png.paletteEntries, k.colours.size());
    }
}

INSTANTIATE_TEST_SUITE_P(TrueColour, FewColours,
                         ::testing::Values(FewColourCase{"TwoColours", distinctColours(2), 3, 1},
                                           FewColourCase{"FourColours", distinctColours(4), 3, 2},
                                           FewColourCase{"SixteenColours", distinctColours(16), 3, 4},
                                           FewColourCase{"SeventeenColours", distinctColours(17), 3, 8},
                                           FewColourCase{"AllOf256Colours", distinctColours(256), 3, 8},
                                           FewColourCase{"ColourNumber257", distinctColours(257), 2, 8},
                                           FewColourCase{"BlackAndWhite", grays(2, 255), 0, 1},
                                           FewColourCase{"GraysOfFourBits", grays(16, 17), 0, 4},
                                           FewColourCase{"AnyGrays", grays(100, 2, 1), 0, 8},
                                           // One colour that is not gray makes it a palette.
                                           FewColourCase{"GraysAndOneColour",
                                                         [] {
                                                             auto c = grays(16, 17);
                                                             c.push_back({1, 2, 3});
                                                             return c;
                                                         }(),
                                                         3, 8}),
                         [](const auto &info) { return std::string(info.param.name); });

// The 257th colour comes after rows that were looked at as indices: they are written as they were.
TEST(FewColours, ColourNumber257LateInTheImageGivesTrueColour)
{
    for (const uint32_t row : {4u, 11u, 19u}) { // the first 4 rows hold the other 256
        PcxFields s;
        s.width = 64;
        s.height = 20;
        std::vector<Colour> pixels;
        for (unsigned i = 0; i < 64u * 20u; ++i)
            pixels.push_back(colourNumber(i % 256));
        pixels[row * 64 + 3] = colourNumber(300);
        const Converted c = convertRgb(s, pixels);
        ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
        EXPECT_EQ(c.png.colourType, 2) << "row " << row;
        EXPECT_EQ(c.png.rgb(), rgbOf(pixels)) << "row " << row;
    }
}

// Rows past the end of the data are black: one more colour, which may or may not fit. (The runs
// make the cut file long enough to have held the whole image.)
TEST(FewColours, TruncatedImageKeepsItsRowsAndBlackRest)
{
    for (const unsigned colours : {5u, 256u}) {
        PcxFields s;
        s.planes = 3;
        s.width = 64;
        s.height = 40;
        std::vector<Colour> pixels;
        for (unsigned y = 0; y < 40; ++y)
            for (unsigned x = 0; x < 64; ++x)
                pixels.push_back(colourNumber(1 + (y * 8 + x / 8) % colours)); // runs of 8, never black
        const std::vector<uint8_t> scanlines = planarScanlines(s, rgbOf(pixels));
        std::vector<uint8_t> file = buildPcx(s, scanlines);
        const std::vector<uint8_t> firstRows(scanlines.begin(), scanlines.begin() + 36 * 192);
        file.resize(128 + rleEncode(firstRows, 192, true).size() + 3); // 36 rows and a bit of the next
        const Converted c = convertBytes(file);
        ASSERT_EQ(c.result.code, ExitCode::Truncated) << colours;
        EXPECT_EQ(c.result.message, "truncated pixel data: rows 37 to 40 are incomplete, filled with black");
        ASSERT_TRUE(c.png.ok) << c.png.error;
        EXPECT_EQ(c.png.colourType, colours == 256 ? 2 : 3) << colours;
        const auto rgb = c.png.rgb();
        const auto expected = rgbOf(pixels);
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 36 * 192, rgb.begin())) << colours;
        EXPECT_TRUE(std::all_of(rgb.begin() + 37 * 192, rgb.end(), [](uint8_t v) { return v == 0; })) << colours;
    }
}

} // namespace
