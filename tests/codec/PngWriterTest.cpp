// The PNG writer, both ways of compressing, read back by independent readers.
#include "codec/PngWriter.h"

#include "PcxBuilder.h"
#include "PngReadback.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

// One format under test: the name becomes the test's parameter suffix, and the colour type and bit
// depth go straight into PngFormat.
struct WriterCase {
    const char *name;
    PngFormat::ColourType type;
    uint8_t depth;
};

// Random rows with some repetition, plus the RGBA the reader must return for them.
struct Sample {
    // The format handed to PngWriter; for indexed cases it also carries the palette the expected
    // colours come from.
    PngFormat format;
    // Packed rows exactly as writeRow takes them, rowBytes() each, with no filter byte.
    std::vector<std::vector<uint8_t>> rows;
    // Four bytes per pixel whatever the format, the same layout as DecodedPng::rgba, so the two
    // compare directly.
    std::vector<uint8_t> rgba;
};

// Builds the rows and the expected RGBA in one pass per pixel, so the two cannot drift apart.
Sample makeSample(const WriterCase &k, uint32_t w, uint32_t h)
{
    Sample s;
    s.format.width = w;
    s.format.height = h;
    s.format.colourType = k.type;
    s.format.bitDepth = k.depth;
    // Number of sample values at this depth: depth 1 gives 2, depth 4 gives 16, depth 8 gives 256.
    const unsigned levels = 1u << k.depth;
    // One palette entry per possible index; entry i is (i*37, 255-i, i*5+1) cut to bytes, so entry
    // 0 is (0, 255, 1) and not black.
    if (k.type == PngFormat::ColourType::Indexed)
        for (unsigned i = 0; i < levels; ++i)
            s.format.palette.push_back({uint8_t(i * 37), uint8_t(255 - i), uint8_t(i * 5 + 1)});
    // Fixed seed from size and depth keeps every run reproducible; 53 by 29 at depth 8 seeds
    // 53*31+29+8 = 1680.
    std::mt19937 rng(w * 31 + h + k.depth);
    const unsigned channels = s.format.channels();
    for (uint32_t y = 0; y < h; ++y) {
        std::vector<uint8_t> row(s.format.rowBytes(), 0);
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t px[4] = {0, 0, 0, 255};
            for (unsigned c = 0; c < channels; ++c) {
                // x/3 gives runs of three equal pixels, rng()%2 jitters them, c*50 keeps channels
                // apart, and % levels keeps the value a valid sample or index.
                const unsigned v = (x / 3 + y + rng() % 2 + c * 50) % levels;
                if (k.depth == 8) {
                    row[x * channels + c] = uint8_t(v);
                } else {
                    // Sub-byte depths only occur with one channel here, so x alone locates the
                    // pixel within the row.
                    const unsigned perByte = 8 / k.depth;
                    // Packs the first pixel into the high bits: at depth 2, x%4 = 0 shifts by 6
                    // and x%4 = 3 by 0. OR works because the row starts as zeros.
                    row[x / perByte] |= uint8_t(v << (8 - k.depth * (x % perByte + 1)));
                }
                if (k.type == PngFormat::ColourType::Indexed) {
                    const Rgb &col = s.format.palette[v];
                    px[0] = col.r, px[1] = col.g, px[2] = col.b;
                } else if (k.type == PngFormat::ColourType::Gray) {
                    // Gray is scaled to the full 0..255 range as the reader expands it: at depth
                    // 1, v = 1 becomes 255; at depth 8 v stays v.
                    px[0] = px[1] = px[2] = uint8_t(v * 255 / (levels - 1));
                } else {
                    // RGB and RGBA store the sample itself; for RGBA channel 3 replaces the
                    // default alpha of 255.
                    px[c] = uint8_t(v);
                }
            }
            s.rgba.insert(s.rgba.end(), px, px + 4);
        }
        s.rows.push_back(row);
    }
    return s;
}

// Hands every row over in order, then finish(), and only after that reads what MemorySink
// collected.
std::vector<uint8_t> encode(const Sample &s, const PngWriterOptions &options)
{
    MemorySink sink;
    PngWriter writer(sink, s.format, options);
    for (const auto &row : s.rows)
        writer.writeRow(row.data());
    writer.finish();
    return sink.bytes;
}

class PngWriterRoundTrip : public ::testing::TestWithParam<WriterCase>
{};

TEST_P(PngWriterRoundTrip, OneShotAndStreamingBothDecodeToTheSamePixels)
{
    // 53 is odd, so packed rows end in a partial byte: at depth 1 the 53 bits take 7 bytes with 3
    // spare bits.
    const Sample s = makeSample(GetParam(), 53, 29);
    PngWriterOptions streaming;
    // A one-shot limit of 0 sends the whole image down the streaming compressor; the loop also
    // runs the default options, which the test name takes as the one-shot path.
    streaming.oneShotLimit = 0;
    for (const auto &options : {PngWriterOptions{}, streaming}) {
        const DecodedPng png = decodePng(encode(s, options));
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_EQ(png.colourType, uint8_t(GetParam().type));
        EXPECT_EQ(png.bitDepth, GetParam().depth);
        EXPECT_EQ(png.rgba, s.rgba);
        // Only the first and last chunk are pinned; the chunks between may vary with the options.
        EXPECT_EQ(png.chunks.front(), "IHDR");
        EXPECT_EQ(png.chunks.back(), "IEND");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PngWriterRoundTrip,
                         ::testing::Values(WriterCase{"Gray1", PngFormat::ColourType::Gray, 1},
                                           WriterCase{"Gray8", PngFormat::ColourType::Gray, 8},
                                           WriterCase{"Indexed1", PngFormat::ColourType::Indexed, 1},
                                           WriterCase{"Indexed2", PngFormat::ColourType::Indexed, 2},
                                           WriterCase{"Indexed4", PngFormat::ColourType::Indexed, 4},
                                           WriterCase{"Indexed8", PngFormat::ColourType::Indexed, 8},
                                           WriterCase{"Rgb", PngFormat::ColourType::Rgb, 8},
                                           WriterCase{"Rgba", PngFormat::ColourType::Rgba, 8}),
                         [](const auto &info) { return std::string(info.param.name); });

// Blank rows handed over at once (the rest of a cut file) decode as rows of index 0 after the real
// ones, in memory and streamed; streamed, the run is long enough to repeat compressed bands, and the
// bytes are the same for any number of threads.
TEST(PngWriterBlankRows, DecodeAsIndexZeroAfterTheRealRows)
{
    for (const WriterCase &k :
         {WriterCase{"Rgb", PngFormat::ColourType::Rgb, 8}, WriterCase{"Indexed1", PngFormat::ColourType::Indexed, 1},
          WriterCase{"Rgba", PngFormat::ColourType::Rgba, 8}}) {
        // Only 7 rows are real; the other 1093 are handed over as blank rows, enough for the
        // streamed run to repeat compressed bands.
        const uint32_t width = 1000, height = 1100, real = 7;
        Sample s = makeSample(k, width, real); // palette index 0 is green: blank is not always black
        s.format.height = height;
        // Blank rows are zero bytes, so indexed images show palette entry 0, (0, 255, 1), and the
        // other formats show black.
        const Rgb zero = k.type == PngFormat::ColourType::Indexed ? s.format.palette[0] : Rgb{};
        // Zero bytes in RGBA also mean alpha 0; RGB has no alpha, and the reader returns 255.
        const uint8_t zeroAlpha = k.type == PngFormat::ColourType::Rgba ? 0 : 255;
        // The first 4*1000*7 = 28000 bytes are the real rows' RGBA.
        std::vector<uint8_t> expected(s.rgba.begin(), s.rgba.begin() + std::ptrdiff_t(4 * width * real));
        for (uint64_t i = 0; i < uint64_t(width) * (height - real); ++i)
            expected.insert(expected.end(), {zero.r, zero.g, zero.b, zeroAlpha});
        for (const bool streaming : {false, true}) {
            std::vector<uint8_t> first;
            // The 1-thread output is kept in first and the 3-thread output must equal it byte for
            // byte, so threading may not change the file.
            for (const unsigned threads : {1u, 3u}) {
                PngWriterOptions options;
                options.threads = threads;
                if (streaming)
                    options.oneShotLimit = 0;
                MemorySink sink;
                PngWriter writer(sink, s.format, options);
                for (uint32_t y = 0; y < real; ++y)
                    writer.writeRow(s.rows[y].data());
                writer.writeBlankRows(height - real);
                writer.finish();
                const std::string what = std::string(k.name) + (streaming ? " streamed, " : " in memory, ")
                    + std::to_string(threads) + " threads";
                const DecodedPng png = decodePng(sink.bytes);
                ASSERT_TRUE(png.ok) << what << ": " << png.error;
                // With EXPECT_TRUE a mismatch reports only the label, not both 4.4 million byte
                // vectors.
                EXPECT_TRUE(png.rgba == expected) << what;
                // first is empty only for the first thread count of each streaming mode.
                if (first.empty())
                    first = sink.bytes;
                else
                    EXPECT_EQ(sink.bytes, first) << what;
            }
        }
    }
}

// Beyond libpng: netpbm's reader must give the same pixels (when netpbm is installed).
TEST(PngWriterReaders, NetpbmReadsTheOutput)
{
    // command -v fails when pngtopnm is not on the path, and the test is skipped instead of
    // failing.
    if (std::system("command -v pngtopnm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pngtopnm not installed";
    TempFolder dir;
    const Sample s = makeSample({"Rgb", PngFormat::ColourType::Rgb, 8}, 40, 20);
    writeFile(dir.file("x.png"), encode(s, {}));
    // pngtopnm's stderr is discarded; only its exit status and output file count.
    const std::string cmd = "pngtopnm " + dir.file("x.png") + " > " + dir.file("x.ppm") + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::vector<uint8_t> ppm = readFile(dir.file("x.ppm"));
    const std::string head = "P6\n40 20\n255\n";
    // The header only has to be at least as long as expected; its exact text is not compared.
    ASSERT_GE(ppm.size(), head.size());
    std::vector<uint8_t> rgb;
    for (std::size_t i = 0; i < s.rgba.size(); i += 4)
        rgb.insert(rgb.end(), {s.rgba[i], s.rgba[i + 1], s.rgba[i + 2]});
    // Only the last 40*20*3 = 2400 bytes are compared, which leaves room for any header spelling.
    EXPECT_EQ(std::vector<uint8_t>(ppm.end() - std::ptrdiff_t(rgb.size()), ppm.end()), rgb);
}

} // namespace

namespace {

// Above the size where both compressors are tried on a sample: noisy rows (run-length coding
// wins) and a repeating drawing (string matching wins) must both come back exactly.
TEST(PngWriterLargeImages, NoisyAndRepetitiveContentBothRoundTrip)
{
    // The same 400 by 300 RGB size is used with two kinds of content, one per compressor that
    // should win.
    for (const bool noisy : {true, false}) {
        Sample s;
        s.format.width = 400;
        s.format.height = 300;
        s.format.colourType = PngFormat::ColourType::Rgb;
        // Fixed seed: the noise, and so the sizes compared, is the same in every run.
        std::mt19937 rng(5);
        for (uint32_t y = 0; y < 300; ++y) {
            // 400 pixels of three bytes each; no filter byte, as writeRow takes rows.
            std::vector<uint8_t> row(1200);
            for (uint32_t x = 0; x < 400; ++x)
                for (unsigned c = 0; c < 3; ++c) {
                    // Noisy: a smooth gradient plus 0..6 of jitter. Repetitive: four levels in 7
                    // by 5 pixel tiles, with every 13th column raised by 90.
                    const uint8_t v = noisy ? uint8_t(x / 2 + y / 3 + c * 40 + rng() % 7)
                                            : uint8_t(((x / 7 + y / 5) % 4) * 60 + c * 3 + (x % 13 == 0) * 90);
                    row[x * 3 + c] = v;
                }
            s.rows.push_back(row);
        }
        // Alpha is 255 throughout because the image is RGB.
        std::vector<uint8_t> rgba;
        for (const auto &row : s.rows)
            for (std::size_t i = 0; i < row.size(); i += 3)
                rgba.insert(rgba.end(), {row[i], row[i + 1], row[i + 2], 255});
        const DecodedPng png = decodePng(encode(s, {}));
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_EQ(png.rgba, rgba) << (noisy ? "noisy" : "repetitive");
    }
}

} // namespace
