// The banded compressor: bands joined into one zlib stream that zlib itself inflates back, and the
// same bytes whatever the number of threads.
#include "codec/BandedDeflate.h"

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

std::vector<uint8_t> compressInPieces(const std::vector<uint8_t> &data, BandedDeflateOptions options,
                                      std::size_t pieceSize)
{
    MemorySink sink;
    PngChunkWriter chunks(sink);
    const auto compressor = makeBandedDeflateCompressor(chunks, options);
    for (std::size_t at = 0; at < data.size(); at += pieceSize)
        compressor->add(data.data() + at, std::min(pieceSize, data.size() - at));
    compressor->finish();
    return sink.bytes;
}

// Text-like data with repeats far apart: string matching across a band boundary needs the
// dictionary from the band before.
std::vector<uint8_t> repetitiveData(std::size_t size)
{
    std::mt19937 rng(7);
    std::vector<std::string> words;
    for (int i = 0; i < 200; ++i)
        words.push_back(std::string(1 + rng() % 9, char('a' + rng() % 26)));
    std::vector<uint8_t> data;
    while (data.size() < size) {
        const std::string &w = words[rng() % words.size()];
        data.insert(data.end(), w.begin(), w.end());
    }
    data.resize(size);
    return data;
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
