// The banded compressor: bands joined into one zlib stream that zlib itself inflates back, and the
// same bytes whatever the number of threads.
#include "codec/BandedDeflate.h"

#include "ConvertHelper.h"
#include "Pcx2pngProcess.h"
#include "codec/PngWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

// Where no thread may start (a limit on the user's processes; it does not bind root, so the child
// runs as the unprivileged user), the bands are compressed on the calling thread, to the same bytes.
TEST(BandedDeflateThreadLimit, CompressesOnTheCallingThreadWhenNoThreadCanStart)
{
    const auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "running as root and there is no user 'nobody' to run as";
    const std::vector<uint8_t> data = repetitiveData(300000);
    BandedDeflateOptions options;
    options.bandSize = 7000;
    options.threads = 1;
    const std::vector<uint8_t> expected = compressInPieces(data, options, 4096);

    constexpr int NoLimit = 77;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const rlimit one{1, 1};
        if ((::geteuid() != user->first
             && (::setgroups(0, nullptr) != 0 || ::setresgid(user->second, user->second, user->second) != 0
                 || ::setresuid(user->first, user->first, user->first) != 0))
            || ::setrlimit(RLIMIT_NPROC, &one) != 0)
            ::_exit(NoLimit);
        try {
            std::thread probe([] {});
            probe.join();
            ::_exit(NoLimit); // the limit does not stop threads here
        } catch (const std::system_error &) {}
        int status = 0;
        try {
            options.threads = 3;
            const std::vector<uint8_t> bytes = compressInPieces(data, options, 4096);
            status = ::write(pipeEnds[1], bytes.data(), bytes.size()) == ssize_t(bytes.size()) ? 0 : 2;
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    ::close(pipeEnds[1]);
    std::vector<uint8_t> got;
    uint8_t buffer[65536];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        got.insert(got.end(), buffer, buffer + std::max<ssize_t>(n, 0));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NoLimit)
        GTEST_SKIP() << "a limit on processes does not stop threads here";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "compressing failed where no thread can start";
    EXPECT_EQ(got, expected);
}

// The same through the real converter: a 1600 x 1200 photo-sized image under a limit of one process.
TEST(BandedDeflateThreadLimit, Pcx2pngConvertsWithoutThreads)
{
    const auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "running as root and there is no user 'nobody' to run as";
    TempFolder dir;
    PcxFields s;
    s.planes = 3;
    s.width = 1600;
    s.height = 1200;
    writeFile(dir.file("in.pcx"), buildPcx(s, noiseScanlines(s, 5, 60, 40)));
    const ProcessRun free = runPcx2png({"-o", dir.file("free.png"), dir.file("in.pcx")});
    ASSERT_EQ(free.exitCode, 0) << free.err;
    for (const std::string name : {"", "in.pcx"})
        ASSERT_EQ(::chown(dir.file(name).c_str(), user->first, user->second), 0);

    ProcessSetup limited;
    limited.user = user;
    limited.processLimit = 1;
    // In the sanitizer build, LeakSanitizer checks at exit from a thread of its own, which the limit
    // forbids too: it is left out of this one run.
    const char *asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan ? asan : "";
    ::setenv("ASAN_OPTIONS", (asanBefore.empty() ? "detect_leaks=0" : asanBefore + ":detect_leaks=0").c_str(), 1);
    const ProcessRun r = runPcx2png({"-o", dir.file("limited.png"), dir.file("in.pcx")}, limited);
    if (asan)
        ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    if (r.exitCode == 127)
        GTEST_SKIP() << "the unprivileged user cannot run " << PCX2PNG_PATH << ": " << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(dir.file("limited.png")), readFile(dir.file("free.png")));
}

} // namespace
