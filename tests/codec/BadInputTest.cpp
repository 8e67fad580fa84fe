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

// A 256-colour file that ends right after its pixel data. Version 5 always carries the palette (and
// gm, ImageMagick and netpbm report the end of the file): it was cut there, a warning, unless the
// header says grayscale (palette info 2). Earlier versions had no such palette: grayscale as
// written. The pixels are gray levels in every case.
TEST(TruncatedData, VersionFiveWithoutItsPaletteIsAWarning)
{
    struct Case {
        uint8_t version;
        uint16_t paletteInfo;
        ExitCode code;
    };
    for (const Case &k : {Case{5, 1, ExitCode::Truncated}, Case{5, 2, ExitCode::Converted},
                          Case{3, 1, ExitCode::Converted}, Case{0, 1, ExitCode::Converted}}) {
        PcxFields s;
        s.version = k.version;
        s.paletteInfo = k.paletteInfo;
        s.width = 4;
        s.height = 2;
        const Converted c = convertBytes(buildPcx(s, {0, 50, 100, 255, 7, 7, 7, 200}));
        EXPECT_EQ(c.result.code, k.code) << "version " << int(k.version) << ", palette info " << k.paletteInfo;
        EXPECT_EQ(c.result.message,
                  k.code == ExitCode::Truncated
                      ? "missing 256-colour palette: the file ends with the pixel data, shown as grayscale"
                      : "");
        EXPECT_EQ(c.png.colourType, 0) << "version " << int(k.version);
        EXPECT_EQ(c.png.rgb(), (std::vector<uint8_t>{0, 0, 0, 50, 50, 50, 100, 100, 100, 255, 255, 255,
                                                     7, 7, 7, 7,  7,  7,  7,   7,   7,   200, 200, 200}));
    }
}

// A big image whose data covers only a sliver of its rows (a few KB under a claim of a gigapixel)
// is refused before anything is written; from one row in 100 on it is a cut file, written with the
// rest black (exit 6). Images of at most 2048 x 2048 pixels need only their first row.
TEST(TruncatedData, ASliverOfABigImageIsRefused)
{
    struct Case {
        const char *what;
        uint8_t bits, planes;
        uint16_t width, height;
        uint16_t rows;
        ExitCode code;
    };
    const std::vector<Case> cases{
        {"24-bit", 8, 3, 32768, 32767, 2, ExitCode::NotPcx},
        {"mono", 1, 1, 32768, 32767, 5, ExitCode::NotPcx},
        {"16-colour planar", 1, 4, 32768, 32767, 5, ExitCode::NotPcx},
        {"RGBA", 8, 4, 32768, 32767, 1, ExitCode::NotPcx},
        {"256 colours", 8, 1, 32768, 32767, 3, ExitCode::NotPcx},
        {"mono, 1 in 100", 1, 1, 32768, 32767, 328, ExitCode::Truncated},
        {"just above 2048 x 2048, under 1 in 100", 8, 3, 2048, 2049, 20, ExitCode::NotPcx},
        {"just above 2048 x 2048, 1 in 100", 8, 3, 2048, 2049, 21, ExitCode::Truncated},
        {"2048 x 2048, one row", 8, 3, 2048, 2048, 1, ExitCode::Truncated},
        {"65535 x 64, one row", 1, 1, 65535, 64, 1, ExitCode::Truncated},
    };
    for (const Case &k : cases) {
        PcxFields s;
        s.bits = k.bits;
        s.planes = k.planes;
        s.width = k.width;
        s.height = k.rows;
        const std::vector<uint8_t> rows = noiseScanlines(s, k.rows, 0, 3);
        s.height = k.height;
        std::vector<uint8_t> file = pcxHeaderBytes(s, PcxEncoding::RlePerLine);
        const std::vector<uint8_t> rle = rleEncode(rows, s.scanlineBytes(), true);
        file.insert(file.end(), rle.begin(), rle.end());
        TempFolder dir;
        writeFile(dir.file("in.pcx"), file);
        const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"));
        EXPECT_EQ(r.code, k.code) << k.what;
        if (k.code == ExitCode::NotPcx) {
            EXPECT_EQ(r.message,
                      "too little pixel data: " + std::to_string(k.rows) + " of " + std::to_string(k.height)
                          + " rows, fewer than 1 in 100")
                << k.what;
            EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pcx"}) << k.what;
        } else {
            EXPECT_EQ(r.message,
                      "truncated pixel data: rows " + std::to_string(k.rows + 1) + " to " + std::to_string(k.height)
                          + " are incomplete, filled with black")
                << k.what;
            EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pcx", "out.png"})) << k.what;
        }
    }
}

// A photo cut at 60 % of its bytes is a cut download: the rows present come out exactly, the rest
// black, with a warning.
TEST(TruncatedData, PhotoCutAtSixtyPercentIsAWarning)
{
    PcxFields s;
    s.planes = 3;
    s.width = 1600;
    s.height = 1200;
    const std::vector<uint8_t> scanlines = noiseScanlines(s, 21, 40, 90);
    std::vector<uint8_t> file = buildPcx(s, scanlines);
    file.resize(file.size() * 6 / 10);
    const Converted c = convertBytes(file);
    ASSERT_EQ(c.result.code, ExitCode::Truncated) << c.result.message;
    ASSERT_TRUE(c.png.ok) << c.png.error;
    ASSERT_EQ(c.png.height, 1200u);
    const std::size_t present =
        std::size_t(std::stoul(c.result.message.substr(c.result.message.find("rows ") + 5))) - 1;
    EXPECT_GT(present, 700u);
    EXPECT_LT(present, 740u);
    const std::vector<uint8_t> rgb = c.png.rgb();
    for (std::size_t y = 0; y < 1200; y += 37) {
        std::vector<uint8_t> expected(3 * 1600, 0);
        if (y < present)
            for (std::size_t x = 0; x < 1600; ++x)
                for (std::size_t p = 0; p < 3; ++p)
                    expected[3 * x + p] = scanlines[y * 4800 + p * 1600 + x];
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rgb.begin() + std::ptrdiff_t(y * 4800)))
            << "row " << y;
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
    for (std::size_t run = 0; run < 30 * 3 * 4000 / 60 + 1; ++run) // 30 rows (1 %) and a bit
        file.insert(file.end(), {0xFC, 0x00});
    const Converted c = convertBytes(file);
    EXPECT_EQ(c.result.code, ExitCode::Truncated);
    EXPECT_EQ(c.result.message, "truncated pixel data: rows 31 to 3000 are incomplete, filled with black");
    EXPECT_EQ(c.png.height, 3000u);
}

} // namespace
