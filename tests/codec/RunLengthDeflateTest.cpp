// Our run-length deflate coder, read back by zlib's inflate (an independent decoder) and measured
// against zlib's own run-length strategy on the same data.
#include "codec/RunLengthDeflate.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

std::vector<uint8_t> inflated(const std::vector<uint8_t> &stream, std::size_t expectedSize, int &rc)
{
    std::vector<uint8_t> out(expectedSize + 1);
    uLongf n = uLongf(out.size());
    rc = uncompress(out.data(), &n, stream.data(), uLong(stream.size()));
    out.resize(n);
    return out;
}

std::size_t zlibRunLengthSize(const std::vector<uint8_t> &data)
{
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 15, 9, Z_RLE);
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<uint8_t *>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    const std::size_t n = z.total_out;
    deflateEnd(&z);
    return n;
}

struct DataCase {
    const char *name;
    std::function<std::vector<uint8_t>()> make;
};

std::vector<uint8_t> seeded(std::size_t n,
                            const std::function<uint8_t(std::mt19937 &, const std::vector<uint8_t> &)> &next)
{
    std::mt19937 rng(7);
    std::vector<uint8_t> d;
    d.reserve(n);
    while (d.size() < n)
        d.push_back(next(rng, d));
    return d;
}

class RunLengthDeflate : public ::testing::TestWithParam<DataCase>
{};

TEST_P(RunLengthDeflate, InflatesToTheDataAndIsNoLargerThanZlibs)
{
    const std::vector<uint8_t> data = GetParam().make();
    const std::vector<uint8_t> stream = runLengthZlib(data.data(), data.size());
    int rc = 0;
    EXPECT_EQ(inflated(stream, data.size(), rc), data);
    EXPECT_EQ(rc, Z_OK);
    // Optimal codes per block of the same tokens: at most a few bytes either way of zlib's.
    EXPECT_LE(stream.size(), zlibRunLengthSize(data) + zlibRunLengthSize(data) / 500 + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Data, RunLengthDeflate,
    ::testing::Values(
        DataCase{"Empty", [] { return std::vector<uint8_t>(); }},
        DataCase{"OneByte", [] { return std::vector<uint8_t>{7}; }},
        // Runs at the edges of the length codes: 3 is the shortest, 258 the longest.
        DataCase{"RunOf3", [] { return std::vector<uint8_t>(4, 9); }},
        DataCase{"RunOf258", [] { return std::vector<uint8_t>(259, 9); }},
        DataCase{"RunOf259", [] { return std::vector<uint8_t>(260, 9); }},
        DataCase{"LongRun", [] { return std::vector<uint8_t>(100000, 0); }},
        // Random bytes do not compress: stored blocks, more than one of 65535 bytes.
        DataCase{"Random", [] { return seeded(140000, [](std::mt19937 &r, const auto &) { return uint8_t(r()); }); }},
        DataCase{"RandomShort", [] { return seeded(10, [](std::mt19937 &r, const auto &) { return uint8_t(r()); }); }},
        // Mostly runs, over several blocks of tokens.
        DataCase{"Runs",
                 [] {
                     return seeded(300000, [](std::mt19937 &r, const auto &d) {
                         return r() % 4 == 0 || d.empty() ? uint8_t(r()) : d.back();
                     });
                 }},
        // Filtered photographs: small residuals around 0, few runs; over 32768 tokens a block.
        DataCase{"Residuals",
                 [] {
                     return seeded(100000, [](std::mt19937 &r, const auto &) {
                         const unsigned k = r() % 1000;
                         return k < 600 ? uint8_t(0) : k < 900 ? uint8_t(1 + r() % 3) : uint8_t(255 - r() % 5);
                     });
                 }},
        // A skewed spread of all byte values: codes longer than 15 bits before they are limited.
        DataCase{"Skewed",
                 [] {
                     return seeded(200000, [](std::mt19937 &r, const auto &) {
                         return uint8_t(std::geometric_distribution<int>(0.5)(r) % 256);
                     });
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
