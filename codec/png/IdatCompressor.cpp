#include "codec/IdatCompressor.h"

#include "codec/BandedDeflate.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

namespace {

constexpr std::size_t IdatChunkSize = 1 << 20;

// Filtered rows of photographs are mostly small noisy residuals: string matching finds little
// there and its short matches cost more than they save, while zlib's run-length strategy (matches
// at distance 1 only) codes them smaller and about three times faster than libdeflate's level 6.
// Drawings and flat areas are the other way round. Which one wins is decided by trying both on a
// sample of the data; libdeflate's fastest level stands in for string matching there, as it costs
// a fifth of level 6 and tells the two kinds of data apart just as well.
// On small images the trial would cost as much as the compression itself, so it sees an eighth of
// the data: photographs favour run-length coding by a wide margin (14% on 143x101 pictures), so a
// small sample tells them apart, and a close call costs little either way.
constexpr std::size_t SmallImageLimit = 256 * 1024;
constexpr int SampleSlices = 16;
constexpr int SmallSampleSlices = 8;
constexpr int TrialMatchingLevel = 1;

// Drawings (flat areas, repeated shapes) compress to a small part of their size, and there a deeper
// search for matches pays: a 640x480 drawing of 256 colours is 34 % smaller at level 9 than at 4
// (12.8 KB to 8.5 KB; ImageMagick 9.5 KB), for 11 ms. Photographs stay near a quarter of their size
// and gain nothing from it, so data that compressed to less than a sixth is compressed once more.
// Only up to 1 MiB of rows: on a 1600x1200 drawing the second pass cost five times the whole
// conversion (8.7 ms to 45 ms) for a few per cent.
constexpr int DrawingLevel = 9;
constexpr std::size_t DrawingRatio = 6;
constexpr std::size_t DrawingSearchLimit = std::size_t(1) << 20;

// The bounds below are larger than any output and are never zero-filled: only the bytes written are
// touched, and they are copied into a vector of their own size.
std::vector<uint8_t> libdeflateZlib(const uint8_t *data, std::size_t size, int level)
{
    libdeflate_compressor *c = libdeflate_alloc_compressor(level);
    if (!c)
        throw std::bad_alloc();
    const std::size_t bound = libdeflate_zlib_compress_bound(c, size);
    const std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[bound]);
    const std::size_t n = out ? libdeflate_zlib_compress(c, data, size, out.get(), bound) : 0;
    libdeflate_free_compressor(c);
    if (!out)
        throw std::bad_alloc();
    if (n == 0)
        throw std::runtime_error("compression failed");
    return std::vector<uint8_t>(out.get(), out.get() + n);
}

// libdeflate at `level`, or at DrawingLevel where that is smaller for data that compresses well.
std::vector<uint8_t> libdeflateZlibSmallest(const uint8_t *data, std::size_t size, int level)
{
    std::vector<uint8_t> compressed = libdeflateZlib(data, size, level);
    if (level < DrawingLevel && size <= DrawingSearchLimit && compressed.size() * DrawingRatio < size) {
        std::vector<uint8_t> deeper = libdeflateZlib(data, size, DrawingLevel);
        if (deeper.size() < compressed.size())
            compressed.swap(deeper);
    }
    return compressed;
}

// Raw deflate wrapped here: zlib's own Adler-32 is a plain byte loop, libdeflate's is vectorised
// and on small images it was the larger part of the wrapper's cost. The header is the one zlib
// writes for this strategy, so the stream is the same byte for byte.
std::vector<uint8_t> zlibRle(const uint8_t *data, std::size_t size)
{
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 9, Z_RLE) != Z_OK)
        throw std::bad_alloc();
    const std::size_t bound = deflateBound(&z, uLong(size)) + 6;
    const std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[bound]);
    if (!out) {
        deflateEnd(&z);
        throw std::bad_alloc();
    }
    // CMF: deflate, 32 KiB window; FLG: level flag 0 (zlib's for run-length coding), check bits.
    out[0] = 0x78;
    out[1] = 0x01;
    z.next_in = const_cast<uint8_t *>(data);
    z.avail_in = uInt(size);
    z.next_out = out.get() + 2;
    z.avail_out = uInt(bound - 6);
    const int rc = deflate(&z, Z_FINISH);
    const std::size_t n = 2 + z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("compression failed");
    putBigEndian32(out.get() + n, uint32_t(libdeflate_adler32(1, data, size)));
    return std::vector<uint8_t>(out.get(), out.get() + n + 4);
}

// Evenly spaced slices of the data: about 1/16 of a large image, 1/8 of a small one.
std::vector<uint8_t> sampleOf(const std::vector<uint8_t> &data)
{
    const bool small = data.size() <= SmallImageLimit;
    const int slices = small ? SmallSampleSlices : SampleSlices;
    const std::size_t slice = small ? std::max<std::size_t>(data.size() / (SmallSampleSlices * 8), 256)
                                    : std::max<std::size_t>(data.size() / (SampleSlices * 16), 4096);
    std::vector<uint8_t> sample;
    sample.reserve(std::min(data.size(), slice * std::size_t(slices)));
    for (int i = 0; i < slices; ++i) {
        const std::size_t at = data.size() / std::size_t(slices) * std::size_t(i);
        const std::size_t n = std::min(slice, data.size() - at);
        sample.insert(sample.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
    }
    return sample;
}

bool runLengthWins(const std::vector<uint8_t> &sample)
{
    return zlibRle(sample.data(), sample.size()).size()
        < libdeflateZlib(sample.data(), sample.size(), TrialMatchingLevel).size();
}

// Run-length coded rows go through the banded compressor, which uses every core on big images.
std::unique_ptr<IdatCompressor> makeRunLengthCompressor(PngChunkWriter &out, unsigned threads)
{
    BandedDeflateOptions options;
    options.strategy = Z_RLE;
    options.threads = threads;
    return makeBandedDeflateCompressor(out, options);
}

class OneShotCompressor : public IdatCompressor
{
public:
    OneShotCompressor(PngChunkWriter &out, std::size_t totalSize, int level, bool filtered, unsigned threads)
        : out_(out), level_(level), filtered_(filtered), threads_(threads)
    {
        data_.reserve(totalSize);
    }

    void add(const uint8_t *row, std::size_t size) override { data_.insert(data_.end(), row, row + size); }

    void finish() override
    {
        std::vector<uint8_t> compressed;
        if (filtered_ && data_.size() <= SmallImageLimit) {
            // Small enough for one band: run-length coded in one go here, without threads.
            compressed = runLengthWins(sampleOf(data_)) ? zlibRle(data_.data(), data_.size())
                                                        : libdeflateZlibSmallest(data_.data(), data_.size(), level_);
        } else if (filtered_ && runLengthWins(sampleOf(data_))) {
            const auto rle = makeRunLengthCompressor(out_, threads_);
            rle->add(data_.data(), data_.size());
            std::vector<uint8_t>().swap(data_);
            rle->finish();
            return;
        } else {
            compressed = libdeflateZlibSmallest(data_.data(), data_.size(), level_);
        }
        std::vector<uint8_t>().swap(data_);
        for (std::size_t at = 0; at < compressed.size(); at += IdatChunkSize)
            out_.writeChunk("IDAT", compressed.data() + at, std::min(IdatChunkSize, compressed.size() - at));
    }

private:
    PngChunkWriter &out_;
    int level_;
    bool filtered_;
    unsigned threads_;
    std::vector<uint8_t> data_;
};

// For images too large to hold: the first rows are kept until there is a sample large enough to
// choose the zlib strategy, then everything goes through the banded compressor, which holds a few
// bands whatever the size of the image and uses every core.
class StreamingCompressor : public IdatCompressor
{
public:
    static constexpr std::size_t SampleSize = 1 << 20;

    StreamingCompressor(PngChunkWriter &out, int level, bool filtered, unsigned threads)
        : out_(out), level_(level), filtered_(filtered), threads_(threads)
    {}

    void add(const uint8_t *row, std::size_t size) override
    {
        if (bands_) {
            bands_->add(row, size);
            return;
        }
        head_.insert(head_.end(), row, row + size);
        if (head_.size() >= SampleSize)
            start();
    }

    void addRepeated(const uint8_t *row, std::size_t size, uint64_t count) override
    {
        for (; count > 0 && !bands_; --count)
            add(row, size);
        if (count > 0)
            bands_->addRepeated(row, size, count);
    }

    void finish() override
    {
        if (!bands_)
            start();
        bands_->finish();
    }

private:
    void start()
    {
        // Filtered rows: run-length coding or, where matching pays, zlib's Z_FILTERED strategy,
        // which favours literals over short matches as libpng does. Palette rows: plain matching.
        if (filtered_ && runLengthWins(head_)) {
            bands_ = makeRunLengthCompressor(out_, threads_);
        } else {
            BandedDeflateOptions options;
            options.level = level_;
            options.strategy = filtered_ ? Z_FILTERED : Z_DEFAULT_STRATEGY;
            options.threads = threads_;
            bands_ = makeBandedDeflateCompressor(out_, options);
        }
        bands_->add(head_.data(), head_.size());
        std::vector<uint8_t>().swap(head_);
    }

    PngChunkWriter &out_;
    int level_;
    bool filtered_;
    unsigned threads_;
    std::unique_ptr<IdatCompressor> bands_;
    std::vector<uint8_t> head_;
};

} // namespace

std::unique_ptr<IdatCompressor> makeOneShotCompressor(PngChunkWriter &out, std::size_t totalSize, int level,
                                                      bool filtered, unsigned threads)
{
    return std::make_unique<OneShotCompressor>(out, totalSize, level, filtered, threads);
}

std::unique_ptr<IdatCompressor> makeStreamingCompressor(PngChunkWriter &out, int level, bool filtered, unsigned threads)
{
    return std::make_unique<StreamingCompressor>(out, level, filtered, threads);
}
