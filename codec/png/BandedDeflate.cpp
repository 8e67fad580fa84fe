/*
 * Compresses PNG image data on several threads while producing one ordinary zlib stream. The
 * producer fills fixed-size bands through add. submit gives each band the previous band's tail as
 * its dictionary, then either compresses it inline or queues it for workers, which turn it into
 * raw deflate plus its own Adler-32. writeFront writes bands strictly in submission order, putting
 * the zlib header first, chaining the checksums and cutting the output into IDAT chunks of up to 1
 * MiB. finish writes the trailer. mutex_ guards the queue, the done flags and stopping_.
 */
#include "codec/BandedDeflate.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

namespace {

constexpr std::size_t WindowSize = 32 * 1024;
constexpr std::size_t IdatChunkSize = 1 << 20;

struct Band {
    std::vector<uint8_t> input;
    // Kept because input is freed after compression, while adler32_combine still needs the band's
    // length.
    std::size_t inputSize = 0;
    std::vector<uint8_t> dictionary; // the previous band's last 32 KiB
    bool last = false;
    std::vector<uint8_t> output; // raw deflate, ending byte-aligned (or final for the last band)
    uint32_t adler = 1;
    bool done = false;
    std::exception_ptr error;
};

void compressBand(Band &band, int level, int strategy)
{
    z_stream z{};
    // Raw deflate: the zlib header and checksum are written once for the joined stream.
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 9, strategy) != Z_OK)
        throw std::bad_alloc();
    // Any deflateInit2 failure is reported as bad_alloc; End frees the stream on every exit,
    // including the throws below.
    struct End {
        z_stream &z;
        ~End() { deflateEnd(&z); }
    } end{z};
    if (!band.dictionary.empty()
        && deflateSetDictionary(&z, band.dictionary.data(), uInt(band.dictionary.size())) != Z_OK)
        throw std::runtime_error("compression failed");
    band.output.resize(deflateBound(&z, uLong(band.input.size())) + 16);
    z.next_in = band.input.data();
    z.avail_in = uInt(band.input.size());
    // Sync flush ends the band on a byte boundary without the final-block bit, so the next band's
    // raw deflate can follow directly; only the last band finishes the stream.
    const int flush = band.last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        // Pointers are rebuilt from total_out on each pass because the resize below may move the
        // buffer.
        z.next_out = band.output.data() + z.total_out;
        z.avail_out = uInt(band.output.size() - z.total_out);
        const int rc = deflate(&z, flush);
        if (rc == Z_STREAM_ERROR)
            throw std::runtime_error("compression failed");
        // A non-final flush is complete only when all input is consumed and output space remains;
        // with avail_out at 0 more output may still be pending.
        if (band.last ? rc == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0))
            break;
        band.output.resize(band.output.size() * 2);
    }
    band.output.resize(z.total_out);
    band.adler = uint32_t(libdeflate_adler32(1, band.input.data(), band.input.size()));
    std::vector<uint8_t>().swap(band.input);
}

class BandedDeflateCompressor : public IdatCompressor
{
public:
    BandedDeflateCompressor(PngChunkWriter &out, const BandedDeflateOptions &options) : out_(out), options_(options)
    {
        // 0 threads means one per reported core, and at least 1 when the count is unknown.
        unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
        // The producer (decoding and filtering) keeps one core busy too; one band in flight per
        // worker plus the one being filled keeps every core fed without holding much memory.
        threads_ = threads;
        maxInFlight_ = threads_ + 1;
        current_.reserve(options_.bandSize);
    }

    ~BandedDeflateCompressor() override { stopWorkers(); }

    void add(const uint8_t *data, std::size_t size) override
    {
        // A full band is handed on only once more data arrives, so the band that finish submits
        // holds the tail and carries the final block.
        while (size > 0) {
            if (current_.size() == options_.bandSize)
                submit(false);
            const std::size_t n = std::min(size, options_.bandSize - current_.size());
            current_.insert(current_.end(), data, data + n);
            data += n;
            size -= n;
        }
    }

    void finish() override
    {
        submit(true);
        while (!inFlight_.empty())
            writeFront();
        uint8_t trailer[4];
        putBigEndian32(trailer, adler_);
        write(trailer, sizeof trailer);
        flushChunk();
        stopWorkers();
    }

private:
    // Hands the filled band to a worker (or compresses it here when there is one thread) and
    // writes out whatever bands are finished, in order.
    void submit(bool last)
    {
        auto band = std::make_shared<Band>();
        band->last = last;
        // The dictionary is read from previousTail_ before previousTail_ is overwritten with this
        // band's own last 32 KiB.
        const std::size_t keep = std::min(WindowSize, previousTail_.size());
        band->dictionary.assign(previousTail_.end() - std::ptrdiff_t(keep), previousTail_.end());
        const std::size_t tail = std::min(WindowSize, current_.size());
        previousTail_.assign(current_.end() - std::ptrdiff_t(tail), current_.end());
        band->input.swap(current_);
        band->inputSize = band->input.size();
        current_.clear();
        if (!last)
            current_.reserve(options_.bandSize);

        // A single-band image is compressed here: starting threads would cost more than they gain.
        if (threads_ <= 1 || (last && workers_.empty())) {
            compressBand(*band, options_.level, options_.strategy);
            band->done = true;
            inFlight_.push_back(band);
            writeFront();
            return;
        }
        startWorkers();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(band);
            inFlight_.push_back(band);
        }
        wake_.notify_one();
        // Blocks on the oldest band once threads + 1 are outstanding, which bounds memory, and
        // otherwise writes only bands that are already done.
        while (inFlight_.size() >= maxInFlight_ || frontDone())
            writeFront();
    }

    bool frontDone()
    {
        // Workers set done under mutex_, so it is read under the lock too.
        std::lock_guard<std::mutex> lock(mutex_);
        return !inFlight_.empty() && inFlight_.front()->done;
    }

    void writeFront()
    {
        std::shared_ptr<Band> band = inFlight_.front();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            finished_.wait(lock, [&] { return band->done; });
        }
        inFlight_.pop_front();
        // A worker's failure surfaces here, on the producer's thread.
        if (band->error)
            std::rethrow_exception(band->error);
        if (!headerWritten_) {
            // CMF: deflate, 32 KiB window; FLG: no dictionary, level flag 0, check bits (0x7801 % 31 == 0).
            const uint8_t header[2] = {0x78, 0x01};
            write(header, sizeof header);
            headerWritten_ = true;
        }
        // Combining in stream order gives the checksum of all bands joined; the length passed is
        // that of the band being appended.
        adler_ = uint32_t(adler32_combine(adler_, band->adler, z_off_t(band->inputSize)));
        write(band->output.data(), band->output.size());
    }

    void write(const uint8_t *data, std::size_t size)
    {
        while (size > 0) {
            const std::size_t n = std::min(size, IdatChunkSize - chunk_.size());
            chunk_.insert(chunk_.end(), data, data + n);
            data += n;
            size -= n;
            if (chunk_.size() == IdatChunkSize)
                flushChunk();
        }
    }

    void flushChunk()
    {
        if (!chunk_.empty())
            out_.writeChunk("IDAT", chunk_.data(), chunk_.size());
        chunk_.clear();
    }

    void startWorkers()
    {
        if (!workers_.empty())
            return;
        for (unsigned i = 0; i < threads_; ++i)
            workers_.emplace_back([this] { work(); });
    }

    void stopWorkers()
    {
        {
            // Workers return only once the queue is empty, so bands still queued are compressed
            // before the join; a second call finds no workers to join.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread &t : workers_)
            t.join();
        workers_.clear();
    }

    void work()
    {
        for (;;) {
            std::shared_ptr<Band> band;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                band = queue_.front();
                queue_.pop_front();
            }
            try {
                compressBand(*band, options_.level, options_.strategy);
            } catch (...) {
                band->error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // done is set under the lock so a producer waiting on finished_ cannot miss the
                // change.
                band->done = true;
            }
            finished_.notify_all();
        }
    }

    PngChunkWriter &out_;
    BandedDeflateOptions options_;
    unsigned threads_ = 1;
    std::size_t maxInFlight_ = 2;
    std::vector<uint8_t> current_;
    std::vector<uint8_t> previousTail_;
    std::vector<uint8_t> chunk_;
    uint32_t adler_ = 1;
    bool headerWritten_ = false;

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<Band>> queue_;    // waiting for a worker
    std::deque<std::shared_ptr<Band>> inFlight_; // submitted, not yet written, in order
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

} // namespace

std::unique_ptr<IdatCompressor> makeBandedDeflateCompressor(PngChunkWriter &out, const BandedDeflateOptions &options)
{
    return std::make_unique<BandedDeflateCompressor>(out, options);
}
