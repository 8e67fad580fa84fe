/*
 * Turns filtered PNG rows into the zlib stream that is split across IDAT chunks, in one of two
 * ways. OneShotCompressor gathers every row and compresses the whole image with libdeflate in
 * finish. StreamingCompressor feeds each row to zlib and emits an IDAT chunk each time its output
 * buffer fills. Both write through the caller's PngChunkWriter and emit nothing at construction,
 * so chunks written before the first row come first.
 */
#include "codec/IdatCompressor.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// Example: a 2.5 MiB compressed stream becomes three IDAT chunks of 1 MiB, 1 MiB and 0.5 MiB.
constexpr std::size_t IdatChunkSize = 1 << 20;

class OneShotCompressor : public IdatCompressor {
public:
    OneShotCompressor(PngChunkWriter& out, std::size_t totalSize, int level) : out_(out), level_(level)
    {
        // Reserving the whole filtered size up front spares the vector from regrowing, which would
        // briefly hold two copies.
        filtered_.reserve(totalSize);
    }

    void add(const uint8_t* row, std::size_t size) override { filtered_.insert(filtered_.end(), row, row + size); }

    void finish() override
    {
        libdeflate_compressor* c = libdeflate_alloc_compressor(level_);
        if (!c)
            throw std::bad_alloc();
        // The bound is the largest output libdeflate can produce for this input, so a result of 0
        // means failure rather than too small a buffer.
        std::vector<uint8_t> compressed(libdeflate_zlib_compress_bound(c, filtered_.size()));
        const std::size_t n = libdeflate_zlib_compress(c, filtered_.data(), filtered_.size(), compressed.data(),
                                                       compressed.size());
        libdeflate_free_compressor(c);
        if (n == 0)
            throw std::runtime_error("compression failed");
        // Frees the filtered image before writing, so only the compressed copy stays in memory
        // during output.
        std::vector<uint8_t>().swap(filtered_);
        for (std::size_t at = 0; at < n; at += IdatChunkSize)
            out_.writeChunk("IDAT", compressed.data() + at, std::min(IdatChunkSize, n - at));
    }

private:
    PngChunkWriter& out_;
    int level_;
    std::vector<uint8_t> filtered_;
};

class StreamingCompressor : public IdatCompressor {
public:
    StreamingCompressor(PngChunkWriter& out, int level, bool filtered) : out_(out), buffer_(256 * 1024)
    {
        // Filtered rows are small numbers around zero, which zlib's Z_FILTERED strategy (favouring
        // literals over short matches) compresses better and faster, as libpng has long done.
        if (deflateInit2(&z_, level, Z_DEFLATED, 15, 8, filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
        z_.next_out = buffer_.data();
        z_.avail_out = unsigned(buffer_.size());
    }
    // deflateEnd frees zlib's state even when finish was never called, as after an exception.
    ~StreamingCompressor() override { deflateEnd(&z_); }

    void add(const uint8_t* row, std::size_t size) override
    {
        // deflate reads straight from the caller's row, and the loop returns only once all of it
        // is consumed, so the row need not outlive add.
        z_.next_in = const_cast<uint8_t*>(row);
        z_.avail_in = unsigned(size);
        while (z_.avail_in > 0)
            step(Z_NO_FLUSH);
    }

    void finish() override
    {
        // Z_FINISH is repeated because each call stops when the output buffer fills; step empties
        // the buffer between calls.
        while (step(Z_FINISH) != Z_STREAM_END) {
        }
        flushBuffer();
    }

private:
    int step(int flush)
    {
        const int rc = deflate(&z_, flush);
        // Only Z_STREAM_ERROR is fatal; Z_BUF_ERROR only means no progress was possible on this
        // call.
        if (rc == Z_STREAM_ERROR)
            throw std::runtime_error("compression failed");
        // A full buffer becomes one 256 KiB IDAT chunk and is reset, so deflate always has room on
        // its next call.
        if (z_.avail_out == 0)
            flushBuffer();
        return rc;
    }

    void flushBuffer()
    {
        const std::size_t n = buffer_.size() - z_.avail_out;
        // The last flush may find nothing pending, and an empty IDAT chunk is not written.
        if (n)
            out_.writeChunk("IDAT", buffer_.data(), n);
        z_.next_out = buffer_.data();
        z_.avail_out = unsigned(buffer_.size());
    }

    PngChunkWriter& out_;
    std::vector<uint8_t> buffer_;
    z_stream z_{};
};

}  // namespace

std::unique_ptr<IdatCompressor> makeOneShotCompressor(PngChunkWriter& out, std::size_t totalSize, int level)
{
    return std::make_unique<OneShotCompressor>(out, totalSize, level);
}

std::unique_ptr<IdatCompressor> makeStreamingCompressor(PngChunkWriter& out, int level, bool filtered)
{
    return std::make_unique<StreamingCompressor>(out, level, filtered);
}
