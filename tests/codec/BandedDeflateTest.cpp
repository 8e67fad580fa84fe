// The banded compressor: bands joined into one zlib stream that zlib itself inflates back, and the
// same bytes whatever the number of threads.
#include "codec/BandedDeflate.h"

#include "BandedDeflateData.h"
#include "ConvertHelper.h"
#include "codec/PngWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

// The payload of the IDAT chunks, joined.
std::vector<uint8_t> idatPayload(const std::vector<uint8_t> &chunks)
{
    std::vector<uint8_t> data;
    for (std::size_t at = 0; at + 12 <= chunks.size();) {
        const uint32_t length = uint32_t(chunks[at]) << 24 | uint32_t(chunks[at + 1]) << 16
            | uint32_t(chunks[at + 2]) << 8 | chunks[at + 3];
        if (std::string(chunks.begin() + std::ptrdiff_t(at + 4), chunks.begin() + std::ptrdiff_t(at + 8)) == "IDAT")
            data.insert(data.end(), chunks.begin() + std::ptrdiff_t(at + 8),
                        chunks.begin() + std::ptrdiff_t(at + 8 + length));
        at += 12 + length;
    }
    return data;
}

std::vector<uint8_t> inflateWithZlib(const std::vector<uint8_t> &stream, std::size_t expectedSize)
{
    std::vector<uint8_t> out(expectedSize + 1);
    uLongf outSize = uLongf(out.size());
    const int rc = uncompress(out.data(), &outSize, stream.data(), uLong(stream.size()));
    EXPECT_EQ(rc, Z_OK) << "zlib rejects the stream (bad join or checksum)";
    out.resize(outSize);
    return out;
}

struct BandCase {
    const char *name;
    int strategy;
    std::size_t size, bandSize, pieceSize;
};

class BandedDeflate : public ::testing::TestWithParam<BandCase>
{};

TEST_P(BandedDeflate, InflatesToTheInputWithTheSameBytesForAnyThreadCount)
{
    const BandCase &k = GetParam();
    const std::vector<uint8_t> data = repetitiveData(k.size);
    std::vector<uint8_t> first;
    for (unsigned threads : {1u, 2u, 3u}) {
        BandedDeflateOptions options;
        options.strategy = k.strategy;
        options.bandSize = k.bandSize;
        options.threads = threads;
        const std::vector<uint8_t> chunks = compressInPieces(data, options, k.pieceSize);
        EXPECT_EQ(inflateWithZlib(idatPayload(chunks), data.size()), data) << threads << " threads";
        if (first.empty())
            first = chunks;
        else
            EXPECT_EQ(chunks, first) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, BandedDeflate,
                         ::testing::Values(BandCase{"ManyBandsMatching", Z_DEFAULT_STRATEGY, 300000, 7000, 1234},
                                           BandCase{"ManyBandsRunLength", Z_RLE, 300000, 7000, 999},
                                           BandCase{"ExactMultipleOfTheBand", Z_DEFAULT_STRATEGY, 70000, 7000, 7000},
                                           BandCase{"OneBand", Z_DEFAULT_STRATEGY, 5000, 7000, 100},
                                           BandCase{"OneByte", Z_RLE, 1, 7000, 1},
                                           BandCase{"BeyondOneIdatChunk", Z_RLE, 3u << 20, 1u << 18, 65536}),
                         [](const auto &info) { return std::string(info.param.name); });

// A long run of one row (the blank rows of a cut file) is compressed a band at a time and that
// band's output repeated: the stream still inflates to every copy, between other data, with the
// same bytes for any thread count. Rows shorter than a band, longer than a band and longer than the
// window; runs too short to repeat a band, just long enough, and long.
TEST(BandedDeflateRepeatedRows, InflateToEveryCopyWithTheSameBytesForAnyThreadCount)
{
    const std::vector<uint8_t> before = repetitiveData(20000), after = repetitiveData(3000);
    std::mt19937 rng(11);
    for (const std::size_t rowSize : {700u, 9000u, 40000u}) {
        std::vector<uint8_t> row(rowSize);
        for (auto &b : row)
            b = uint8_t(rng() % 4 == 0 ? rng() : 0);
        const std::size_t bandSize = 7000;
        const uint64_t lead = (32768 + rowSize - 1) / rowSize, perBand = std::max<std::size_t>(1, bandSize / rowSize);
        for (const uint64_t count :
             {lead + 2 * perBand - 1, lead + 2 * perBand, lead + 2 * perBand + 1, uint64_t(300)}) {
            std::vector<uint8_t> data = before;
            for (uint64_t i = 0; i < count; ++i)
                data.insert(data.end(), row.begin(), row.end());
            data.insert(data.end(), after.begin(), after.end());
            std::vector<uint8_t> first;
            for (unsigned threads : {1u, 2u, 3u}) {
                BandedDeflateOptions options;
                options.strategy = rowSize == 9000 ? Z_DEFAULT_STRATEGY : Z_RLE;
                options.bandSize = bandSize;
                options.threads = threads;
                MemorySink sink;
                PngChunkWriter chunks(sink);
                const auto compressor = makeBandedDeflateCompressor(chunks, options);
                compressor->add(before.data(), before.size());
                compressor->addRepeated(row.data(), row.size(), count);
                compressor->add(after.data(), after.size());
                compressor->finish();
                const std::string what = std::to_string(count) + " rows of " + std::to_string(rowSize) + ", "
                    + std::to_string(threads) + " threads";
                EXPECT_EQ(inflateWithZlib(idatPayload(sink.bytes), data.size()), data) << what;
                if (first.empty())
                    first = sink.bytes;
                else
                    EXPECT_EQ(sink.bytes, first) << what;
            }
        }
    }
}

// A whole PNG of noisy photo-like rows, large enough for several bands, in memory and streamed:
// the file is the same for 1, 2 and 3 threads.
TEST(BandedDeflatePng, WriterOutputIsTheSameForAnyThreadCount)
{
    PngFormat format;
    format.width = 1000;
    format.height = 1200;
    std::mt19937 rng(3);
    std::vector<std::vector<uint8_t>> rows(format.height, std::vector<uint8_t>(format.rowBytes()));
    for (uint32_t y = 0; y < format.height; ++y)
        for (std::size_t i = 0; i < rows[y].size(); ++i)
            rows[y][i] = uint8_t(i / 3 + y / 2 + rng() % 9);
    for (const bool streaming : {false, true}) {
        std::vector<uint8_t> first;
        for (unsigned threads : {1u, 2u, 3u}) {
            PngWriterOptions options;
            options.threads = threads;
            if (streaming)
                options.oneShotLimit = 0;
            MemorySink sink;
            PngWriter writer(sink, format, options);
            for (const auto &row : rows)
                writer.writeRow(row.data());
            writer.finish();
            if (first.empty())
                first = sink.bytes;
            else
                EXPECT_EQ(sink.bytes, first) << threads << " threads, " << (streaming ? "streamed" : "in memory");
        }
    }
}

} // namespace
