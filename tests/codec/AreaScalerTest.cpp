// Scaling down for thumbnails (pcx2png --size): the fitted size, and the pixels against netpbm's
// pamscale with its box filter, the same area average computed independently. (pamscale's
// default "pixel mixing" does not average the whole area on large reductions in netpbm 11.)
#include "codec/AreaScaler.h"

#include "ConvertHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

TEST(FitWithinSquare, KeepsTheAspectAndNeverEnlarges)
{
    struct Case {
        ImageSize image;
        uint32_t box;
        ImageSize fitted;
    };
    const Case cases[] = {
        {{1600, 1200}, 256, {256, 192}}, // landscape
        {{1200, 1600}, 256, {192, 256}}, // portrait
        {{1000, 1000}, 256, {256, 256}}, // square
        {{257, 256}, 256, {256, 255}},   // just over: the short side rounds to nearest
        {{1000, 333}, 10, {10, 3}},      // 3.33 rounds down
        {{1000, 350}, 10, {10, 4}},      // 3.5 rounds up
        {{3, 1000}, 256, {1, 256}},      // a sliver keeps at least one pixel
        {{65535, 1}, 4096, {4096, 1}},
        {{33, 17}, 1, {1, 1}},
        {{256, 256}, 256, {256, 256}}, // fits already: unchanged
        {{100, 50}, 256, {100, 50}},   // smaller: never enlarged
        {{1, 1}, 1, {1, 1}},
    };
    for (const Case &c : cases) {
        const ImageSize got = fitWithinSquare(c.image, c.box);
        EXPECT_EQ(got, c.fitted) << c.image.width << "x" << c.image.height << " in " << c.box << ": got " << got.width
                                 << "x" << got.height;
    }
}

// An image as PCX bytes and as the RGB pixels it holds.
struct Source {
    std::vector<uint8_t> pcx;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

void writePpm(const std::string &path, const Source &s)
{
    const std::string head = "P6\n" + std::to_string(s.width) + " " + std::to_string(s.height) + "\n255\n";
    std::vector<uint8_t> bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), s.rgb.begin(), s.rgb.end());
    writeFile(path, bytes);
}

Source fixture(const std::string &pcx, const std::string &ppm)
{
    Source s;
    s.pcx = readFile(std::string(CODEC_FIXTURE_DIR) + "/" + pcx);
    s.rgb = ppmPixels(readFile(std::string(CODEC_FIXTURE_DIR) + "/" + ppm), s.width, s.height);
    return s;
}

// A tall 24-bit image with gradients and noise, so that every output pixel averages different values.
Source tallTrueColour()
{
    Source s;
    s.width = 23;
    s.height = 157;
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < s.height; ++y)
        for (uint32_t x = 0; x < s.width; ++x) {
            seed = seed * 1103515245u + 12345u;
            s.rgb.push_back(uint8_t(x * 11));
            s.rgb.push_back(uint8_t(y * 255 / s.height));
            s.rgb.push_back(uint8_t(seed >> 24));
        }
    PcxFields f;
    f.planes = 3;
    f.width = uint16_t(s.width);
    f.height = uint16_t(s.height);
    s.pcx = buildPcx(f, planarScanlines(f, s.rgb));
    return s;
}

// 256 gray levels through a gray-ramp palette: the decoder writes it as grayscale.
Source grayRamp()
{
    Source s;
    s.width = 64;
    s.height = 40;
    std::vector<uint8_t> indices;
    for (uint32_t y = 0; y < s.height; ++y)
        for (uint32_t x = 0; x < s.width; ++x) {
            const uint8_t v = uint8_t((x * 4 + y * 7) ^ (x * y));
            indices.push_back(v);
            s.rgb.insert(s.rgb.end(), 3, v);
        }
    PcxFields f;
    f.width = uint16_t(s.width);
    f.height = uint16_t(s.height);
    s.pcx = buildPcx(f, indexScanlines(f, indices));
    std::vector<std::array<uint8_t, 3>> ramp;
    for (int i = 0; i < 256; ++i)
        ramp.push_back({uint8_t(i), uint8_t(i), uint8_t(i)});
    appendTrailingPalette(s.pcx, ramp);
    return s;
}

struct OracleCase {
    const char *name;
    std::function<Source()> source;
    uint32_t box;
    uint8_t colourType; // of the scaled PNG
};

class ScaledLikePamscale : public ::testing::TestWithParam<OracleCase>
{};

TEST_P(ScaledLikePamscale, EveryPixelWithinOneLevel)
{
    if (std::system("command -v pamscale >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pamscale (netpbm) is not installed; scripts/install-deps.sh installs it";
    const OracleCase &c = GetParam();
    const Source s = c.source();
    const ImageSize fitted = fitWithinSquare({s.width, s.height}, c.box);
    ASSERT_FALSE(fitted == (ImageSize{s.width, s.height})) << "the case must scale";

    TempFolder dir;
    writePpm(dir.file("in.ppm"), s);
    const std::string command = "pamscale -filter box -width " + std::to_string(fitted.width) + " -height "
        + std::to_string(fitted.height) + " " + dir.file("in.ppm") + " > " + dir.file("out.ppm");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    uint32_t w = 0, h = 0;
    const std::vector<uint8_t> expected = ppmPixels(readFile(dir.file("out.ppm")), w, h);

    ConversionOptions options;
    options.fitWithin = c.box;
    const Converted got = convertBytes(s.pcx, options);
    ASSERT_EQ(got.result.code, ExitCode::Converted) << got.result.message;
    ASSERT_TRUE(got.png.ok) << got.png.error;
    EXPECT_EQ(got.png.width, w);
    EXPECT_EQ(got.png.height, h);
    EXPECT_EQ(got.png.colourType, c.colourType);
    EXPECT_EQ(got.png.bitDepth, 8);
    const std::vector<uint8_t> rgb = got.png.rgb();
    ASSERT_EQ(rgb.size(), expected.size());
    int worst = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i)
        worst = std::max(worst, std::abs(int(rgb[i]) - int(expected[i])));
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ScaledLikePamscale,
    ::testing::Values(OracleCase{"mono", [] { return fixture("mono-1plane.pcx", "mono.ppm"); }, 10, 2},
                      OracleCase{"four", [] { return fixture("four-2planes.pcx", "four.ppm"); }, 7, 2},
                      OracleCase{"sixteen", [] { return fixture("sixteen-4planes.pcx", "sixteen.ppm"); }, 12, 2},
                      OracleCase{"many8bit", [] { return fixture("many-8bit.pcx", "many.ppm"); }, 16, 2},
                      OracleCase{"truecolour", [] { return fixture("truecolour-24bit.pcx", "truecolour.ppm"); }, 20, 2},
                      OracleCase{"onePixel", [] { return fixture("eight-3planes.pcx", "eight.ppm"); }, 1, 2},
                      OracleCase{"tall", tallTrueColour, 50, 2}, OracleCase{"gray", grayRamp, 30, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A run of one row handed over at once (the blank rows of a cut file) gives the same output as the
// same rows one at a time, wherever the run starts and ends against the output rows, for colour,
// a palette whose index 0 is not black, and alpha.
TEST(AreaScaler, RowsInOneGoAreTheSameAsOneByOne)
{
    struct Case {
        PngFormat::ColourType type;
        uint8_t depth;
        uint32_t width, height;
        ImageSize target;
        uint32_t runStart, runLength;
    };
    const std::vector<Case> cases{
        {PngFormat::ColourType::Rgb, 8, 37, 101, {5, 7}, 3, 98},      // to the end
        {PngFormat::ColourType::Rgb, 8, 37, 101, {5, 7}, 14, 15},     // from inside an output row to inside another
        {PngFormat::ColourType::Rgb, 8, 30, 300, {3, 100}, 0, 300},   // every row, three per output row
        {PngFormat::ColourType::Rgb, 8, 30, 300, {3, 100}, 2, 1},     // one row, on a boundary
        {PngFormat::ColourType::Indexed, 4, 50, 999, {9, 3}, 1, 998}, // index 0 is white
        {PngFormat::ColourType::Rgba, 8, 20, 64, {20, 64}, 5, 40},    // the same height
        {PngFormat::ColourType::Gray, 8, 17, 1000, {2, 999}, 1, 997}, // rows split between output rows
    };
    for (const Case &k : cases) {
        PngFormat f;
        f.width = k.width;
        f.height = k.height;
        f.colourType = k.type;
        f.bitDepth = k.depth;
        if (k.type == PngFormat::ColourType::Indexed)
            for (unsigned i = 0; i < 16; ++i)
                f.palette.push_back(i == 0 ? Rgb{255, 255, 255} : Rgb{uint8_t(i * 15), uint8_t(i * 7), 3});
        std::vector<std::vector<uint8_t>> rows(k.height, std::vector<uint8_t>(f.rowBytes()));
        uint32_t seed = k.width * 7 + k.height;
        for (auto &row : rows)
            for (auto &b : row)
                b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        const std::vector<uint8_t> repeated(f.rowBytes(), k.type == PngFormat::ColourType::Rgb ? 0x5A : 0);
        for (uint32_t y = k.runStart; y < k.runStart + k.runLength; ++y)
            rows[y] = repeated;

        const std::size_t outBytes = scaledFormat(f, k.target).rowBytes();
        std::vector<uint8_t> oneByOne, inOneGo;
        AreaScaler single(f, k.target, [&](const uint8_t *r) { oneByOne.insert(oneByOne.end(), r, r + outBytes); });
        for (const auto &row : rows)
            single.addRow(row.data());
        AreaScaler run(f, k.target, [&](const uint8_t *r) { inOneGo.insert(inOneGo.end(), r, r + outBytes); });
        for (uint32_t y = 0; y < k.runStart; ++y)
            run.addRow(rows[y].data());
        run.addRows(repeated.data(), k.runLength);
        for (uint32_t y = k.runStart + k.runLength; y < k.height; ++y)
            run.addRow(rows[y].data());
        EXPECT_EQ(oneByOne.size(), outBytes * k.target.height) << k.width << "x" << k.height;
        EXPECT_EQ(inOneGo, oneByOne) << k.width << "x" << k.height << ", run at " << k.runStart;
    }
}

TEST(AreaScaler, ImagesThatFitAreWrittenExactlyAsWithoutSize)
{
    const std::vector<uint8_t> pcx = readFile(std::string(CODEC_FIXTURE_DIR) + "/many-8bit.pcx"); // 41 x 19
    TempFolder dir;
    writeFile(dir.file("in.pcx"), pcx);
    ConversionOptions fit;
    fit.fitWithin = 41;
    ASSERT_EQ(convertPcxToPng(dir.file("in.pcx"), dir.file("plain.png")).code, ExitCode::Converted);
    ASSERT_EQ(convertPcxToPng(dir.file("in.pcx"), dir.file("fit.png"), fit).code, ExitCode::Converted);
    EXPECT_EQ(readFile(dir.file("fit.png")), readFile(dir.file("plain.png")));
}

TEST(AreaScaler, TransparentPixelsLendNoColour)
{
    // 4 x 2 RGBA: the left half opaque red and blue, the right half fully transparent green.
    PcxFields f;
    f.planes = 4;
    f.width = 4;
    f.height = 2;
    const std::vector<uint8_t> rgba = {
        255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 0, 0, 255, 0, 0,
        255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 0, 0, 255, 0, 0,
    };
    ConversionOptions options;
    options.fitWithin = 2; // 4 x 2 -> 2 x 1
    const Converted got = convertBytes(buildPcx(f, planarScanlines(f, rgba)), options);
    ASSERT_TRUE(got.png.ok) << got.png.error << got.result.message;
    ASSERT_EQ(got.png.width, 2u);
    ASSERT_EQ(got.png.height, 1u);
    EXPECT_EQ(got.png.colourType, 6);
    const std::vector<uint8_t> left(got.png.rgba.begin(), got.png.rgba.begin() + 4);
    const std::vector<uint8_t> right(got.png.rgba.begin() + 4, got.png.rgba.end());
    EXPECT_EQ(left, (std::vector<uint8_t>{128, 0, 128, 255}));
    EXPECT_EQ(right[3], 0);
}

} // namespace
