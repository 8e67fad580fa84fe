// Variants that no tool at hand writes, built byte by byte.
#include "ConvertHelper.h"

#include <gtest/gtest.h>

namespace {

// Named colours built from the channel levels 0, 85, 170 and 255; the expected pixels below are
// written in terms of them.
const Colour Black{0, 0, 0}, White{255, 255, 255}, Blue{0, 0, 170}, Green{0, 170, 0}, Red{170, 0, 0}, Brown{170, 85, 0},
    Cyan{0, 170, 170}, Magenta{170, 0, 170}, LightGray{170, 170, 170}, LightGreen{85, 255, 85}, LightRed{255, 85, 85},
    Yellow{255, 255, 85}, LightCyan{85, 255, 255}, LightMagenta{255, 85, 255};

// The sixteen colours, in index order, that the tests expect when a 16-colour header palette is
// all zero or one colour repeated; Monochrome also writes this table into the header as an
// untouched palette that must still give black and white.
const std::vector<Colour> Ega{Black,    Blue,         Green,        Cyan,          Red,        Magenta,
                              Brown,    LightGray,    {85, 85, 85}, {85, 85, 255}, LightGreen, LightCyan,
                              LightRed, LightMagenta, Yellow,       White};

// Indices 0..count-1 repeated over a width x height image, shifted per row.
std::vector<uint8_t> indexRamp(const PcxFields &s, unsigned count)
{
    std::vector<uint8_t> idx;
    // Row y starts at index y mod count: with count 4 and width 9, row 0 is 0 1 2 3 0 1 2 3 0 and
    // row 1 is 1 2 3 0 1 2 3 0 1.
    for (unsigned y = 0; y < s.height; ++y)
        for (unsigned x = 0; x < s.width; ++x)
            idx.push_back(uint8_t((x + y) % count));
    return idx;
}

// Turns indices into three bytes per pixel, the layout that png.rgb() returns; colours must hold
// an entry for every index that occurs.
std::vector<uint8_t> expectedRgb(const std::vector<uint8_t> &idx, const std::vector<Colour> &colours)
{
    std::vector<uint8_t> out;
    for (uint8_t i : idx)
        out.insert(out.end(), colours[i].begin(), colours[i].end());
    return out;
}

// flags goes into header palette byte 3, the red byte of the second header colour; foreground
// holds the expected colours of indices 1 to 3, since index 0 is always the background.
struct CgaCase {
    const char *name;
    uint8_t flags;
    std::vector<Colour> foreground;
};

class CgaPalette : public ::testing::TestWithParam<CgaCase>
{};

TEST_P(CgaPalette, ColoursComeFromTheBackgroundAndFlagBits)
{
    PcxFields s;
    s.bits = 2;
    s.width = 9;
    s.height = 3;
    // The value 1 sits in the upper four bits (0x10); the expected table below maps it to Blue,
    // which is also entry 1 of Ega.
    s.headerPalette[0] = 1 << 4; // background: blue
    s.headerPalette[3] = GetParam().flags;
    // Two bits per pixel give four indices; 9 pixels need 18 bits, so the third byte of each line
    // holds a single pixel and six bits of padding.
    const auto idx = indexRamp(s, 4);
    const Converted c = convertBytes(buildPcx(s, indexScanlines(s, idx)));
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    // Expected table: background first, then the case's three foreground colours, matching indices
    // 0 to 3.
    std::vector<Colour> colours{Blue};
    colours.insert(colours.end(), GetParam().foreground.begin(), GetParam().foreground.end());
    EXPECT_EQ(c.png.rgb(), expectedRgb(idx, colours));
    EXPECT_EQ(c.png.colourType, 3);
    // Four palette entries fit in two bits, so the PNG keeps the source depth.
    EXPECT_EQ(c.png.bitDepth, 2);
}

// Each flags value picks a different foreground set; 0x80 gives a set mixing Cyan, Red and
// LightGray, which none of the other four cases has.
INSTANTIATE_TEST_SUITE_P(HeaderBits, CgaPalette,
                         ::testing::Values(CgaCase{"Palette0Dim", 0x00, {Green, Red, Brown}},
                                           CgaCase{"Palette0Bright", 0x20, {LightGreen, LightRed, Yellow}},
                                           CgaCase{"Palette1Dim", 0x40, {Cyan, Magenta, LightGray}},
                                           CgaCase{"Palette1Bright", 0x60, {LightCyan, LightMagenta, White}},
                                           CgaCase{"BurstOff", 0x80, {Cyan, Red, LightGray}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FourColour, RgbHeaderPaletteOfLaterWritersIsUsedAsIs)
{
    // The header bytes here would make little sense read as a background and flags, yet in both
    // versions the expected pixels are the four colours exactly as written.
    for (const uint8_t version : {5, 3}) {
        PcxFields s;
        s.bits = 2;
        s.width = 7;
        s.height = 2;
        s.version = version;
        const std::vector<Colour> colours{{10, 20, 30}, {200, 100, 50}, {1, 2, 3}, {250, 250, 0}};
        // Fills header slots 0 to 3; the remaining twelve slots keep whatever PcxFields starts
        // with.
        setHeaderColours(s, colours);
        const auto idx = indexRamp(s, 4);
        const Converted c = convertBytes(buildPcx(s, indexScanlines(s, idx)));
        ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
        EXPECT_EQ(c.png.rgb(), expectedRgb(idx, colours)) << "version " << int(version);
    }
}

// A uniform header palette (all zero, or one colour repeated) is a writer relying on the default
// palette; a real palette is used, in version 3 files too (as every peer reader does).
TEST(SixteenColour, HeaderPaletteOrDefault)
{
    // The gray ramp runs 0, 16, ..., 240; chosen wraps in uint8_t, so i = 7 gives a red of 259 mod
    // 256 = 3 and a green of 255 - 63 = 192.
    std::vector<Colour> grayRamp, sameColour(16, Colour{7, 7, 7}), chosen;
    for (uint8_t i = 0; i < 16; ++i) {
        grayRamp.push_back({uint8_t(i * 16), uint8_t(i * 16), uint8_t(i * 16)});
        chosen.push_back({uint8_t(i * 37), uint8_t(255 - i * 9), uint8_t(i * 5 + 3)});
    }
    struct Case {
        const char *what;
        uint8_t version;
        std::vector<Colour> header;
        std::vector<Colour> expected;
    };
    // An empty list writes nothing, leaving the header as PcxFields starts it, which these cases
    // call all zero; only the uniform headers fall back to Ega, whatever the version.
    const std::vector<Case> cases{
        {"version 3, gray ramp", 3, grayRamp, grayRamp},
        {"version 3, chosen colours", 3, chosen, chosen},
        {"version 3, all zero", 3, {}, Ega},
        {"version 3, all the same", 3, sameColour, Ega},
        {"version 5, all zero", 5, {}, Ega},
        {"version 5, chosen colours", 5, chosen, chosen},
        {"version 2, gray ramp", 2, grayRamp, grayRamp},
    };
    for (const Case &k : cases) {
        PcxFields s;
        s.bits = 1;
        // One bit in each of four planes gives 16 colours; width 19 needs 3 bytes per plane line,
        // the last one holding three pixels.
        s.planes = 4;
        s.width = 19;
        s.height = 4;
        s.version = k.version;
        setHeaderColours(s, k.header);
        const auto idx = indexRamp(s, 16);
        const Converted c = convertBytes(buildPcx(s, indexScanlines(s, idx)));
        ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
        EXPECT_EQ(c.png.rgb(), expectedRgb(idx, k.expected)) << k.what;
    }
}

TEST(Monochrome, PaletteRules)
{
    struct Case {
        const char *what;
        uint8_t version;
        std::vector<Colour> header;
        std::vector<Colour> expected;
        uint8_t colourType;
    };
    // Colour type 0 means the result came out as a black-and-white gray image; 3 means a two-entry
    // palette was kept from the header.
    const std::vector<Case> cases{
        {"empty header", 5, {}, {Black, White}, 0},
        {"untouched EGA palette", 5, Ega, {Black, White}, 0},
        {"two chosen colours", 5, {{200, 0, 0}, {0, 0, 90}}, {{200, 0, 0}, {0, 0, 90}}, 3},
        {"version 3, two chosen colours", 3, {{200, 0, 0}, {0, 0, 90}}, {{200, 0, 0}, {0, 0, 90}}, 3},
        {"version 3, empty header", 3, {}, {Black, White}, 0},
        {"version 3, one colour twice", 3, {{9, 9, 9}, {9, 9, 9}}, {Black, White}, 0},
        {"version 3, CGA setting 0xFF", 3, {{0xFF, 0, 0}}, {Black, White}, 0},
        {"version 3, untouched EGA palette", 3, Ega, {Black, White}, 0},
        // Only the first byte set: the CGA foreground/background setting, not a colour.
        {"CGA setting 0xFF", 5, {{0xFF, 0, 0}}, {Black, White}, 0},
        {"CGA setting 0x0F", 5, {{0x0F, 0, 0}}, {Black, White}, 0},
        {"two colours, the second black", 5, {{0xFF, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {{0xFF, 0, 0}, Black}, 3},
    };
    for (const Case &k : cases) {
        PcxFields s;
        s.bits = 1;
        s.version = k.version;
        s.width = 21;
        s.height = 3;
        setHeaderColours(s, k.header);
        const auto idx = indexRamp(s, 2);
        const Converted c = convertBytes(buildPcx(s, indexScanlines(s, idx)));
        ASSERT_EQ(c.result.code, ExitCode::Converted) << k.what;
        EXPECT_EQ(c.png.rgb(), expectedRgb(idx, k.expected)) << k.what;
        EXPECT_EQ(c.png.colourType, k.colourType) << k.what;
        // Two colours always fit one bit, whether written as gray or as a palette.
        EXPECT_EQ(c.png.bitDepth, 1) << k.what;
    }
}

// A Java imaging library writes every two-colour file as version 3, with its two colours in the
// header (here white and red), lines padded to an even length, 72 dpi, RLE runs going on across
// lines or no compression: netpbm shows the red letter on white, and so must we.
TEST(Monochrome, VersionThreeWithTwoRealColoursAsAJavaLibraryWritesThem)
{
    // Each '#' becomes index 1 and each '.' index 0, so 11 by 8 pixels.
    const std::vector<std::string> letter{
        "...........", "....#......", "...#.#.....", "..#...#....",
        "..#####....", ".#.....#...", ".#.....#...", "...........",
    };
    PcxFields s;
    s.version = 3;
    s.bits = 1;
    s.width = 11;
    s.height = uint16_t(letter.size());
    // 11 pixels at one bit need 2 bytes, which is already an even length, so no extra padding byte
    // is added.
    s.bytesPerLine = 2;
    s.horizontalDpi = s.verticalDpi = 72;
    const Colour Red255{255, 0, 0};
    // White goes to index 0 and red to index 1, so the letter shows red on white.
    setHeaderColours(s, {White, Red255});
    std::vector<uint8_t> idx;
    for (const std::string &row : letter)
        for (char c : row)
            idx.push_back(c == '#');
    // RleContinuous lets runs cross line ends; Raw stores the scanlines uncompressed, and both
    // must decode to the same pixels.
    for (const PcxEncoding encoding : {PcxEncoding::RleContinuous, PcxEncoding::Raw}) {
        const Converted c = convertBytes(buildPcx(s, indexScanlines(s, idx), encoding));
        ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
        EXPECT_EQ(c.png.rgb(), expectedRgb(idx, {White, Red255})) << (encoding == PcxEncoding::Raw ? "raw" : "RLE");
    }
}

// Four bytes per pixel; with w = 7 and h = 5 the largest values are 120, 200, 24 and, with alpha,
// 6 * 30 + 4 = 184, so nothing wraps.
std::vector<uint8_t> rgbaPixels(unsigned w, unsigned h, bool withAlpha)
{
    std::vector<uint8_t> px;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            px.insert(px.end(),
                      {uint8_t(x * 20), uint8_t(y * 50), uint8_t(x * y), uint8_t(withAlpha ? x * 30 + y : 0)});
    return px;
}

TEST(TrueColour, ThirtyTwoBitKeepsItsAlpha)
{
    PcxFields s;
    // Four 8-bit planes carry red, green, blue and alpha.
    s.planes = 4;
    s.width = 7;
    s.height = 5;
    const auto px = rgbaPixels(s.width, s.height, true);
    const Converted c = convertBytes(buildPcx(s, planarScanlines(s, px)));
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    // Colour type 6 is RGBA, so the varying alpha survives unchanged.
    EXPECT_EQ(c.png.colourType, 6);
    EXPECT_EQ(c.png.rgba, px);
}

TEST(TrueColour, AlphaPlaneThatIsZeroEverywhereMeansOpaque)
{
    PcxFields s;
    s.planes = 4;
    s.width = 7;
    s.height = 5;
    auto px = rgbaPixels(s.width, s.height, false);
    const Converted c = convertBytes(buildPcx(s, planarScanlines(s, px)));
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    EXPECT_EQ(c.png.colourType, 3); // 35 colours: a palette, without transparency
    EXPECT_EQ(std::count(c.png.chunks.begin(), c.png.chunks.end(), "tRNS"), 0);
    // The PNG is read back opaque, so the expected alpha bytes are set to 255 before comparing;
    // the 35 colours are distinct because each (x, y) pair gives a different (x * 20, y * 50)
    // start.
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    EXPECT_EQ(c.png.rgba, px);
}

// Every encoding and stride must give the same pixels.
struct LayoutCase {
    const char *name;
    uint8_t bits, planes;
    // Added to the minimum stride, so the decoder must skip these bytes on every plane line.
    uint16_t extraStride; // bytes per line beyond what the width needs
    PcxEncoding encoding;
};

class EncodingAndStride : public ::testing::TestWithParam<LayoutCase>
{};

TEST_P(EncodingAndStride, GiveTheSamePixels)
{
    const LayoutCase &k = GetParam();
    PcxFields s;
    s.bits = k.bits;
    s.planes = k.planes;
    s.width = 67; // not a multiple of 8: the last byte of each line is partly padding
    s.height = 9;
    // Minimum bytes plus extra: at 4 bits, 67 pixels take 268 bits, (268 + 7) / 8 = 34 bytes, and
    // Packed16 adds 3 for a stride of 37.
    s.bytesPerLine = uint16_t((s.width * s.bits + 7) / 8 + k.extraStride);

    std::vector<uint8_t> scanlines, expected;
    // Only the RGB cases (8 bits, 3 planes) take this branch, and their expected output is the
    // pixels themselves.
    if (k.bits == 8 && k.planes >= 3) {
        std::vector<uint8_t> px;
        for (unsigned i = 0; i < unsigned(s.width) * s.height; ++i)
            for (unsigned p = 0; p < 3; ++p)
                px.push_back(uint8_t(i / 13 * 40 + p * 7)); // runs of 13 identical pixels
        scanlines = planarScanlines(s, px);
        expected = px;
    } else {
        // Indices span every value the layout can hold: 2 bits and 1 plane give 4, 1 bit and 4
        // planes give 16, and 8 bits give 256.
        const unsigned count = 1u << (k.bits * k.planes);
        std::vector<Colour> colours(count);
        for (unsigned i = 0; i < count; ++i)
            colours[i] = {uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 11)};
        std::vector<uint8_t> idx;
        for (unsigned i = 0; i < unsigned(s.width) * s.height; ++i)
            idx.push_back(uint8_t(i / 13 % count));
        scanlines = indexScanlines(s, idx);
        expected = expectedRgb(idx, colours);
        // Only up to 16 colours fit the header; the 256-colour case gets its palette appended to
        // the file instead.
        if (count <= 16)
            setHeaderColours(s, colours);
    }
    // Padding holds garbage, which must not show.
    for (unsigned y = 0; y < s.height; ++y)
        for (unsigned p = 0; p < s.planes; ++p)
            for (unsigned b = (s.width * s.bits + 7) / 8; b < s.bytesPerLine; ++b)
                scanlines[y * s.scanlineBytes() + p * s.bytesPerLine + b] = 0xA5;

    // The header colours and the garbage padding are already in place, which is why both steps
    // come before building the file.
    std::vector<uint8_t> file = buildPcx(s, scanlines, k.encoding);
    // The 256-entry palette follows the encoded data, so it can only be appended once the file is
    // built.
    if (k.bits == 8 && k.planes == 1) {
        std::vector<Colour> colours(256);
        for (unsigned i = 0; i < 256; ++i)
            colours[i] = {uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 11)};
        appendTrailingPalette(file, colours);
    }
    const Converted c = convertBytes(file);
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    EXPECT_EQ(c.png.rgb(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EncodingAndStride,
    ::testing::Values(LayoutCase{"Rgb_Raw", 8, 3, 0, PcxEncoding::Raw},
                      LayoutCase{"Rgb_RunsAcrossLines_OddStride", 8, 3, 3, PcxEncoding::RleContinuous},
                      LayoutCase{"Rgb_PerLine_OddStride", 8, 3, 1, PcxEncoding::RlePerLine},
                      LayoutCase{"Indexed8_Raw_OddStride", 8, 1, 5, PcxEncoding::Raw},
                      LayoutCase{"Indexed8_RunsAcrossLines", 8, 1, 0, PcxEncoding::RleContinuous},
                      LayoutCase{"Planar16_RunsAcrossLines_Padding", 1, 4, 2, PcxEncoding::RleContinuous},
                      LayoutCase{"Planar8_Raw_Padding", 1, 3, 1, PcxEncoding::Raw},
                      LayoutCase{"Planar4_RunsAcrossLines", 1, 2, 0, PcxEncoding::RleContinuous},
                      LayoutCase{"Packed16_RunsAcrossLines_Padding", 4, 1, 3, PcxEncoding::RleContinuous},
                      LayoutCase{"Packed4_Raw", 2, 1, 0, PcxEncoding::Raw},
                      LayoutCase{"Mono_RunsAcrossLines_Padding", 1, 1, 1, PcxEncoding::RleContinuous}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Rle, RunOfZeroLengthIsSkipped)
{
    PcxFields s;
    s.planes = 3;
    s.width = 2;
    s.height = 1;
    // Only the header is built; the pixel bytes are appended by hand so the odd run can be placed
    // exactly.
    std::vector<uint8_t> file = pcxHeaderBytes(s, PcxEncoding::RlePerLine);
    // 0xC0 marks a run with count 0 in its low six bits, so it and its value 0x77 add no bytes;
    // the other six bytes are the red, green and blue lines of two pixels, giving pixel 0 = (1, 3,
    // 5).
    file.insert(file.end(), {0xC0, 0x77, 1, 2, 0xC0, 0x55, 3, 4, 5, 6});
    const Converted c = convertBytes(file);
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    EXPECT_EQ(c.png.rgb(), (std::vector<uint8_t>{1, 3, 5, 2, 4, 6}));
}

// 8-bit images: where the palette is, and when the image is grayscale.
PcxFields gray8(uint16_t w, uint16_t h)
{
    PcxFields s;
    s.width = w;
    s.height = h;
    return s;
}

// Since 7 is odd, i * 7 mod 256 visits every level once in any 256 consecutive pixels: 0, 7, 14,
// ..., 252, then 3.
std::vector<uint8_t> allLevels(const PcxFields &s)
{
    std::vector<uint8_t> idx;
    for (unsigned i = 0; i < unsigned(s.width) * s.height; ++i)
        idx.push_back(uint8_t(i * 7));
    return idx;
}

TEST(Palette256, WithoutPaletteTheImageIsGrayscale)
{
    for (const int variant : {0, 1}) {
        PcxFields s = gray8(32, 8); // 256 pixels, each level once
        // paletteInfo 2 marks the file as grayscale, while 1 does not.
        s.paletteInfo = variant == 1 ? 2 : 1;
        const auto idx = allLevels(s);
        const Converted c = convertBytes(buildPcx(s, indexScanlines(s, idx)));
        // Version 5 not marked grayscale: the palette was cut off (a warning, see BadInputTest).
        ASSERT_EQ(c.result.code, variant == 1 ? ExitCode::Converted : ExitCode::Truncated) << c.result.message;
        // Both variants come out as 8-bit gray with pixel value equal to the index.
        EXPECT_EQ(c.png.colourType, 0) << variant;
        EXPECT_EQ(c.png.bitDepth, 8) << variant;
        std::vector<uint8_t> expected;
        for (uint8_t i : idx)
            expected.insert(expected.end(), {i, i, i});
        EXPECT_EQ(c.png.rgb(), expected) << variant;
    }
}

TEST(Palette256, AnAllBlackMarkedPaletteIsTakenAsWritten)
{
    PcxFields s = gray8(32, 8);
    s.paletteInfo = 1;
    std::vector<uint8_t> file = buildPcx(s, indexScanlines(s, allLevels(s)));
    // An empty colour list gives an all-black palette; the pixels come out 0 rather than as their
    // gray levels, so the palette is used even though every entry is black.
    appendTrailingPalette(file, {});
    const Converted c = convertBytes(file);
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    EXPECT_EQ(c.png.rgb(), std::vector<uint8_t>(std::size_t(32) * 8 * 3, 0));
}

TEST(Palette256, GrayRampPaletteIsWrittenAsGrayscale)
{
    PcxFields s = gray8(32, 8);
    s.paletteInfo = 2;
    std::vector<Colour> ramp;
    for (unsigned i = 0; i < 256; ++i)
        ramp.push_back({uint8_t(i), uint8_t(i), uint8_t(i)});
    std::vector<uint8_t> file = buildPcx(s, indexScanlines(s, allLevels(s)));
    appendTrailingPalette(file, ramp);
    const Converted c = convertBytes(file);
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    EXPECT_EQ(c.png.colourType, 0);
    // A palette whose entries are gray levels 0 to 255 in order adds nothing, so the PNG carries
    // no PLTE chunk.
    EXPECT_EQ(std::count(c.png.chunks.begin(), c.png.chunks.end(), "PLTE"), 0);
}

// Red equals the index, so all 256 entries differ and none is a gray; i * 5 wraps in uint8_t.
std::vector<Colour> testPalette()
{
    std::vector<Colour> p;
    for (unsigned i = 0; i < 256; ++i)
        p.push_back({uint8_t(i), uint8_t(i * 5), uint8_t(255 - i)});
    return p;
}

TEST(Palette256, PaletteRightAfterTheDataIsFoundDespiteTrailingBytes)
{
    PcxFields s = gray8(32, 8);
    const auto idx = allLevels(s);
    std::vector<uint8_t> file = buildPcx(s, indexScanlines(s, idx));
    appendTrailingPalette(file, testPalette());
    // The palette is not at the end of the file here, yet it must still be found.
    file.insert(file.end(), 300, 0x1A); // padding from a transfer
    const Converted c = convertBytes(file);
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    EXPECT_EQ(c.png.rgb(), expectedRgb(idx, testPalette()));
}

TEST(Palette256, OnlyUsedEntriesAreStoredWithTheFewestBits)
{
    PcxFields s = gray8(10, 3);
    std::vector<uint8_t> idx(30);
    for (std::size_t i = 0; i < idx.size(); ++i)
        idx[i] = uint8_t(i % 3); // 3 colours: 2 bits
    std::vector<uint8_t> file = buildPcx(s, indexScanlines(s, idx));
    appendTrailingPalette(file, testPalette());
    const Converted c = convertBytes(file);
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    EXPECT_EQ(c.png.colourType, 3);
    EXPECT_EQ(c.png.bitDepth, 2);
    EXPECT_EQ(c.png.paletteEntries, 3u);
    EXPECT_EQ(c.png.rgb(), expectedRgb(idx, testPalette()));
}

// Where the 256-colour palette is found when the file does not end with it.
TEST(Palette256, PaletteLocationWithBytesAroundIt)
{
    PcxFields s = gray8(32, 8);
    const auto idx = allLevels(s);
    const std::vector<uint8_t> data = buildPcx(s, indexScanlines(s, idx));
    std::vector<uint8_t> palette;
    // Built on its own so that it can be placed anywhere in the case files.
    appendTrailingPalette(palette, testPalette());
    std::vector<uint8_t> tail(1020);
    for (std::size_t i = 0; i < tail.size(); ++i)
        tail[i] = uint8_t(1 + i % 255); // never 0x0C where a marker would be looked for
    tail[0] = 0x55;

    std::vector<uint8_t> gray;
    for (uint8_t i : idx)
        gray.insert(gray.end(), {i, i, i});
    struct Case {
        const char *what;
        std::vector<std::vector<uint8_t>> parts;
        std::vector<uint8_t> expected;
    };
    const std::vector<Case> cases{
        {"bytes between the data and the marked palette at the end",
         {data, {tail.begin(), tail.begin() + 56}, palette},
         expectedRgb(idx, testPalette())},
        {"bytes after the data, no marked palette anywhere", {data, tail}, gray},
    };
    for (const Case &k : cases) {
        std::vector<uint8_t> file;
        for (const auto &part : k.parts)
            file.insert(file.end(), part.begin(), part.end());
        const Converted c = convertBytes(file);
        ASSERT_EQ(c.result.code, ExitCode::Converted) << k.what << ": " << c.result.message;
        EXPECT_EQ(c.png.rgb(), k.expected) << k.what;
    }
}

TEST(TrueColour, PaletteInfoTwoIsStillColour)
{
    PcxFields s;
    s.planes = 3;
    s.width = 5;
    s.height = 3;
    // Unlike the 8-bit cases, the grayscale mark does not turn a three-plane file gray.
    s.paletteInfo = 2;
    s.bytesPerLine = 7; // odd, and padded
    std::vector<uint8_t> px;
    for (unsigned i = 0; i < 15; ++i)
        px.insert(px.end(), {uint8_t(i * 17), uint8_t(200 - i), uint8_t(i * 3)});
    const Converted c = convertBytes(buildPcx(s, planarScanlines(s, px)));
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    EXPECT_EQ(c.png.colourType, 3); // 15 colours, not grays: a palette
    EXPECT_EQ(c.png.rgb(), px);
}

// Raw data where the byte 769 from the end happens to be 0x0C: for a file that says it is
// grayscale and decodes completely without a palette, that byte is a pixel; otherwise it is the
// palette marker and the image is short.
TEST(Palette256, MarkerByteInsidePixelsOfAGrayscaleFile)
{
    for (const uint16_t info : {2, 1}) {
        PcxFields s = gray8(40, 40);
        s.paletteInfo = info;
        std::vector<uint8_t> idx(1600, 0x80);
        // Index 831 lies 769 bytes before the end of the raw data, which also ends the file; it is
        // row 20, column 31 (20 * 40 + 31 = 831), the pixel read back below.
        idx[1600 - 769] = 0x0C;
        const Converted c = convertBytes(buildPcx(s, indexScanlines(s, idx), PcxEncoding::Raw));
        if (info == 2) {
            ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
            EXPECT_EQ(c.png.colourType, 0);
            EXPECT_EQ(c.png.rgbAt(31, 20), (std::vector<uint8_t>{0x0C, 0x0C, 0x0C}));
        } else {
            // Without the grayscale mark that byte is taken as the marker, leaving the pixel data
            // 769 bytes short.
            EXPECT_EQ(c.result.code, ExitCode::Truncated) << c.result.message;
        }
    }
}

TEST(Resolution, PrintResolutionBecomesPhysButScreenSizesDoNot)
{
    struct Case {
        uint16_t x, y;
        uint32_t ppmX, ppmY; // 0: no pHYs chunk
    };
    // Dots per inch become pixels per metre rounded to nearest: 300 / 0.0254 = 11811.02 gives
    // 11811, 72 gives 2834.6 and so 2835, and 144 gives 5669.3 and so 5669. A zero, the pair 640
    // by 480, and values equal to the image size (12 by 4) give no pHYs.
    for (const Case &k : {Case{300, 300, 11811, 11811}, Case{72, 144, 2835, 5669}, Case{640, 480, 0, 0},
                          Case{0, 300, 0, 0}, Case{12, 4, 0, 0}}) {
        PcxFields s;
        s.planes = 3;
        s.width = 12;
        s.height = 4;
        s.horizontalDpi = k.x;
        s.verticalDpi = k.y;
        // Every scanline byte is 9, so the image has one colour and only the resolution fields
        // vary between cases.
        const Converted c = convertBytes(buildPcx(s, std::vector<uint8_t>(s.height * s.scanlineBytes(), 9)));
        ASSERT_EQ(c.result.code, ExitCode::Converted);
        EXPECT_EQ(std::count(c.png.chunks.begin(), c.png.chunks.end(), "pHYs"), k.ppmX ? 1 : 0) << k.x << "x" << k.y;
        EXPECT_EQ(c.png.pixelsPerMetreX, k.ppmX);
        EXPECT_EQ(c.png.pixelsPerMetreY, k.ppmY);
    }
}

TEST(TrailingGarbage, AfterTrueColourDataIsIgnored)
{
    PcxFields s;
    s.planes = 3;
    s.width = 5;
    s.height = 2;
    std::vector<uint8_t> px(30);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(i * 8);
    std::vector<uint8_t> file = buildPcx(s, planarScanlines(s, px));
    // These bytes look like a run and a palette marker, yet a three-plane image reads neither, and
    // the pixels stay unchanged.
    file.insert(file.end(), {0xC5, 0x11, 0x0C, 0xFF, 0xFF});
    const Converted c = convertBytes(file);
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    EXPECT_EQ(c.png.rgb(), px);
}

} // namespace

namespace {

// The reader takes the file in 64 KiB pieces: a run whose marker is the last byte of one piece
// and whose value is the first of the next must decode like any other.
TEST(Rle, RunSplitAcrossTheReadBuffer)
{
    PcxFields s;
    s.width = 1000;
    s.height = 70;
    s.paletteInfo = 2; // grayscale, no palette
    std::vector<uint8_t> idx(70000);
    for (std::size_t i = 0; i < idx.size(); ++i)
        idx[i] = uint8_t(1 + i % 2); // no two equal neighbours: one file byte per pixel
    // Five equal pixels become the run 0xC5 0x07; the pixels on either side are 1, so the run
    // covers only these five.
    for (std::size_t i = 65535; i < 65540; ++i)
        idx[i] = 7;
    const std::vector<uint8_t> file = buildPcx(s, indexScanlines(s, idx));
    // After the 128-byte header, the run marker sits at data offset 65535; this check fails before
    // conversion if the encoding ever shifts it.
    ASSERT_EQ(file[128 + 65535], 0xC5);
    const Converted c = convertBytes(file);
    ASSERT_EQ(c.result.code, ExitCode::Converted) << c.result.message;
    std::vector<uint8_t> expected;
    for (uint8_t v : idx)
        expected.insert(expected.end(), {v, v, v});
    EXPECT_EQ(c.png.rgb(), expected);
}

} // namespace
