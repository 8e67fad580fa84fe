// Bad input gives a documented exit code and a one-line reason, and never leaves a file behind.
#include "ConvertHelper.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> validRgb(uint16_t w = 4, uint16_t h = 3)
{
    PcxFields s;
    s.planes = 3;
    s.width = w;
    s.height = h;
    return buildPcx(s, std::vector<uint8_t>(s.height * s.scanlineBytes(), 0x42));
}

std::vector<uint8_t> withByte(std::vector<uint8_t> file, std::size_t at, uint8_t value)
{
    file[at] = value;
    return file;
}

std::vector<uint8_t> with16(std::vector<uint8_t> file, std::size_t at, uint16_t value)
{
    file[at] = uint8_t(value);
    file[at + 1] = uint8_t(value >> 8);
    return file;
}

struct BadCase {
    const char *name;
    std::vector<uint8_t> bytes;
    ExitCode code;
    const char *reason;
};

std::vector<BadCase> badCases()
{
    const auto rgb = validRgb();
    std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', '\n'};
    std::vector<uint8_t> shortHeader(rgb.begin(), rgb.begin() + 60);
    return {
        {"EmptyFile", {}, ExitCode::NotPcx, "not a PCX file (empty file)"},
        {"TextFile", text, ExitCode::NotPcx, "not a PCX file"},
        {"ShortHeader", shortHeader, ExitCode::NotPcx, "not a PCX file (header is only 60 bytes)"},
        {"UnknownVersion", withByte(rgb, 1, 1), ExitCode::NotPcx, "unsupported PCX version 1"},
        {"UnknownEncoding", withByte(rgb, 2, 2), ExitCode::NotPcx, "unknown PCX encoding 2"},
        {"ThreeBitsPerPixel", withByte(rgb, 3, 3), ExitCode::NotPcx, "unsupported layout: 3 bits x 3 planes"},
        {"EightBitsTwoPlanes", withByte(rgb, 65, 2), ExitCode::NotPcx, "unsupported layout: 8 bits x 2 planes"},
        {"ZeroPlanes", withByte(rgb, 65, 0), ExitCode::NotPcx, "unsupported layout: 8 bits x 0 planes"},
        // Layouts no reader at hand decodes (netpbm refuses them, GraphicsMagick reads garbage).
        {"TwoBitsFourPlanes", withByte(withByte(rgb, 3, 2), 65, 4), ExitCode::NotPcx,
         "unsupported layout: 2 bits x 4 planes"},
        {"FourBitsFourPlanes", withByte(withByte(rgb, 3, 4), 65, 4), ExitCode::NotPcx,
         "unsupported layout: 4 bits x 4 planes"},
        {"TwoBitsTwoPlanes", withByte(withByte(rgb, 3, 2), 65, 2), ExitCode::NotPcx,
         "unsupported layout: 2 bits x 2 planes"},
        {"BytesPerLineTooSmall", with16(rgb, 66, 3), ExitCode::NotPcx, "bytes per line (3) too small for width 4"},
        {"BytesPerLineZero", with16(rgb, 66, 0), ExitCode::NotPcx, "bytes per line is 0"},
        {"EmptyWindow", with16(rgb, 8, 0xFFFF), ExitCode::NotPcx, "empty or inverted image window"},
        {"AbsurdSize", with16(with16(with16(rgb, 8, 59999), 10, 59999), 66, 60000), ExitCode::NotPcx,
         "image too large: 60000 x 60000"},
    };
}

class BadInput : public ::testing::TestWithParam<BadCase>
{};

TEST_P(BadInput, IsRejectedWithItsReasonAndNoFile)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), GetParam().bytes);
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"));
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_EQ(r.message, GetParam().reason);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pcx"});
}

INSTANTIATE_TEST_SUITE_P(Headers, BadInput, ::testing::ValuesIn(badCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UnreadableInput, MissingFileAndFolderAreReadErrors)
{
    TempFolder dir;
    ConversionResult r = convertPcxToPng(dir.file("missing.pcx"), dir.file("out.png"));
    EXPECT_EQ(r.code, ExitCode::InputUnreadable);
    EXPECT_EQ(r.message, "cannot open: No such file or directory");

    r = convertPcxToPng(dir.path(), dir.file("out.png"));
    EXPECT_EQ(r.code, ExitCode::InputUnreadable);
    EXPECT_EQ(r.message, "is a folder");
    EXPECT_TRUE(dir.entries().empty());
}

// Truncated pixel data: the rows that are there come out exactly, the rest is black, and the
// result says so.
TEST(TruncatedData, GivesBestEffortPngAndWarning)
{
    for (const PcxEncoding encoding : {PcxEncoding::RlePerLine, PcxEncoding::Raw}) {
        PcxFields s;
        s.planes = 3;
        s.width = 6;
        s.height = 10;
        std::vector<uint8_t> px;
        for (unsigned i = 0; i < 60; ++i)
            px.insert(px.end(), {uint8_t(100 + i), uint8_t(i), uint8_t(200 - i)});
        std::vector<uint8_t> file = buildPcx(s, planarScanlines(s, px), encoding);
        // Keep the header, four rows and a few bytes of the fifth.
        const std::vector<uint8_t> scanlines = planarScanlines(s, px);
        const std::vector<uint8_t> firstRows(scanlines.begin(), scanlines.begin() + 4 * 18);
        const std::size_t fourRows = encoding == PcxEncoding::Raw ? 4 * 18 : rleEncode(firstRows, 18, true).size();
        file.resize(128 + fourRows + 3);
        const Converted c = convertBytes(file);
        ASSERT_EQ(c.result.code, ExitCode::Truncated);
        EXPECT_EQ(c.result.message, "truncated pixel data: rows 5 to 10 are incomplete, filled with black");
        ASSERT_TRUE(c.png.ok) << c.png.error;
        const auto rgb = c.png.rgb();
        EXPECT_TRUE(std::equal(px.begin(), px.begin() + 4 * 18, rgb.begin()));
        EXPECT_TRUE(std::all_of(rgb.begin() + 5 * 18, rgb.end(), [](uint8_t v) { return v == 0; }));
    }
}

// A header with not one complete row behind it is no picture: rejected, and no PNG is written.
TEST(TruncatedData, HeaderWithoutAFirstRowIsRejected)
{
    struct Case {
        const char *what;
        uint8_t bits, planes;
        uint16_t width, height;
        std::vector<uint8_t> data;
    };
    const std::vector<Case> cases{
        {"RGB header alone", 8, 3, 300, 200, {}},
        {"65535 x 16384 claimed in 128 bytes", 1, 1, 65535, 16384, {}},
        {"half a first row", 8, 3, 300, 200, {0xFF, 0x10, 0xFF, 0x20}},
        {"256 colours, palette but no pixels", 8, 1, 40, 30, std::vector<uint8_t>(769, 0)},
    };
    for (const Case &k : cases) {
        PcxFields s;
        s.bits = k.bits;
        s.planes = k.planes;
        s.width = k.width;
        s.height = k.height;
        std::vector<uint8_t> file = pcxHeaderBytes(s, PcxEncoding::RlePerLine);
        file.insert(file.end(), k.data.begin(), k.data.end());
        if (k.data.size() == 769)
            file[128] = 0x0C;
        TempFolder dir;
        writeFile(dir.file("in.pcx"), file);
        const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"));
        EXPECT_EQ(r.code, ExitCode::NotPcx) << k.what;
        EXPECT_EQ(r.message, "no pixel data") << k.what;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pcx"}) << k.what;
    }
}

// A 256-colour file cut inside its palette, or right after the marker: the colours that are there
// are used, the rest are black (never a grayscale ramp), and the result is a warning.
TEST(TruncatedData, PaletteCutShortKeepsTheColoursThatArePresent)
{
    struct Case {
        std::vector<uint8_t> tail;
        const char *message;
        std::vector<uint8_t> rgb;
    };
    const std::vector<Case> cases{
        {{0x0C, 10, 20, 30, 40, 50, 60, 70},
         "truncated palette: 2 of 256 colours present, the others are black",
         {10, 20, 30, 40, 50, 60, 0, 0, 0, 0, 0, 0}},
        {{0x0C}, "truncated palette: 0 of 256 colours present, the others are black", std::vector<uint8_t>(12, 0)},
        {{0x0C, 0, 0},
         "truncated palette: 0 of 256 colours present, the others are black",
         std::vector<uint8_t>(12, 0)},
        {{0x0C, 0, 0, 0, 0},
         "truncated palette: 1 of 256 colours present, the others are black",
         std::vector<uint8_t>(12, 0)},
    };
    for (const Case &k : cases) {
        PcxFields s;
        s.width = 4;
        s.height = 1;
        std::vector<uint8_t> file = buildPcx(s, {0, 1, 2, 3});
        file.insert(file.end(), k.tail.begin(), k.tail.end());
        const Converted c = convertBytes(file);
        EXPECT_EQ(c.result.code, ExitCode::Truncated) << k.tail.size();
        EXPECT_EQ(c.result.message, k.message);
        EXPECT_EQ(c.png.rgb(), k.rgb) << k.tail.size();
    }
}

// A tiny file claiming a big image may not make the converter reserve memory for all of it; the
// PNG still comes out (black), row by row.
TEST(TruncatedData, BigClaimFromSmallFileStreams)
{
    PcxFields s;
    s.planes = 3;
    s.width = 4000;
    s.height = 3000;
    std::vector<uint8_t> file = pcxHeaderBytes(s, PcxEncoding::RlePerLine);
    for (std::size_t run = 0; run < 3 * 4000 / 60 + 1; ++run) // the first row and a bit
        file.insert(file.end(), {0xFC, 0x00});
    const Converted c = convertBytes(file);
    EXPECT_EQ(c.result.code, ExitCode::Truncated);
    EXPECT_EQ(c.result.message, "truncated pixel data: rows 2 to 3000 are incomplete, filled with black");
    EXPECT_EQ(c.png.height, 3000u);
}

} // namespace
