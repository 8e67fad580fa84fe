#include "codec/ScanlineReader.h"

#include <algorithm>
#include <cstring>

std::size_t ScanlineReader::readScanline(uint8_t *out, std::size_t n)
{
    if (!rle_)
        return source_.read(out, n);

    std::size_t done = 0;
    while (done < n) {
        if (pendingCount_ > 0) {
            const std::size_t take = std::min(pendingCount_, n - done);
            std::memset(out + done, pendingValue_, take);
            done += take;
            pendingCount_ -= take;
            continue;
        }
        const uint8_t *p;
        std::size_t avail;
        if (!source_.buffered(p, avail))
            break;
        // Decode straight from the read buffer.
        std::size_t i = 0;
        while (i < avail && done < n) {
            const uint8_t b = p[i];
            if (b < 0xC0) {
                out[done++] = b;
                ++i;
                continue;
            }
            if (i + 1 == avail)
                break; // the run's value is in the next buffer
            // A run: count in the low six bits, the value in the next byte. A count of 0 is a no-op.
            const std::size_t count = b & 0x3F;
            const uint8_t value = p[i + 1];
            i += 2;
            const std::size_t take = std::min(count, n - done);
            if (take <= 4) {
                // Short runs are common (every byte from 0xC0 up is stored as a run of one).
                for (std::size_t k = 0; k < take; ++k)
                    out[done + k] = value;
            } else {
                std::memset(out + done, value, take);
            }
            done += take;
            if (take < count) {
                pendingValue_ = value;
                pendingCount_ = count - take;
            }
        }
        source_.consume(i);
        if (i < avail && done < n) {
            const int b = source_.next();
            const int value = source_.next();
            if (value < 0)
                break;
            pendingValue_ = uint8_t(value);
            pendingCount_ = std::size_t(b & 0x3F);
        }
    }
    return done;
}
