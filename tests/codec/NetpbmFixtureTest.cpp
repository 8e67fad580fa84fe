// Files written by netpbm's ppmtopcx in each of its layouts must decode to exactly the PPM image
// they were made from (fixtures/make-fixtures.sh).
#include "PcxBuilder.h"
#include "PngReadback.h"
#include "codec/PcxToPng.h"

#include <gtest/gtest.h>

namespace {

struct Fixture {
    const char *pcx;
    const char *ppm;
    uint8_t colourType;
    uint8_t bitDepth;
};

class NetpbmFixture : public ::testing::TestWithParam<Fixture>
{};

TEST_P(NetpbmFixture, DecodesToTheSourceImageExactly)
{
    const Fixture &f = GetParam();
    TempFolder dir;
    const std::string out = dir.file("out.png");
    const ConversionResult r = convertPcxToPng(std::string(CODEC_FIXTURE_DIR) + "/" + f.pcx, out);
    ASSERT_EQ(r.code, ExitCode::Converted) << r.message;

    uint32_t w = 0, h = 0;
    const std::vector<uint8_t> expected = ppmPixels(readFile(std::string(CODEC_FIXTURE_DIR) + "/" + f.ppm), w, h);
    const DecodedPng png = decodePngFile(out);
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, w);
    EXPECT_EQ(png.height, h);
    EXPECT_EQ(png.rgb(), expected);
    EXPECT_EQ(png.colourType, f.colourType);
    EXPECT_EQ(png.bitDepth, f.bitDepth);
    // ppmtopcx stores the image size in the DPI fields; that is no resolution.
    EXPECT_EQ(std::count(png.chunks.begin(), png.chunks.end(), "pHYs"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ppmtopcx, NetpbmFixture,
    ::testing::Values(
        Fixture{"mono-1plane.pcx", "mono.ppm", 3, 1}, Fixture{"mono-packed.pcx", "mono.ppm", 3, 1},
        Fixture{"four-2planes.pcx", "four.ppm", 3, 2}, Fixture{"four-packed.pcx", "four.ppm", 3, 2},
        Fixture{"eight-3planes.pcx", "eight.ppm", 3, 4}, Fixture{"eight-4planes.pcx", "eight.ppm", 3, 4},
        Fixture{"sixteen-4planes.pcx", "sixteen.ppm", 3, 4}, Fixture{"sixteen-packed.pcx", "sixteen.ppm", 3, 4},
        // 8-bit file using 16 colours: stored with 4 bits.
        Fixture{"sixteen-8bit.pcx", "sixteen.ppm", 3, 4}, Fixture{"many-8bit.pcx", "many.ppm", 3, 8},
        // 24-bit file of at most 256 colours: a palette PNG.
        Fixture{"many-24bit.pcx", "many.ppm", 3, 8}, Fixture{"truecolour-24bit.pcx", "truecolour.ppm", 2, 8},
        // Negative and large window positions (Xmin/Ymin not zero).
        Fixture{"sixteen-offset.pcx", "sixteen.ppm", 3, 4}, Fixture{"truecolour-offset.pcx", "truecolour.ppm", 2, 8}),
    [](const auto &info) {
        std::string name = info.param.pcx;
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
