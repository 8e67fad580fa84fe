#include "codec/ScanlineReader.h"

#include <algorithm>
#include <cstring>

std::size_t ScanlineReader::readScanline(uint8_t* out, std::size_t n)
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
        const int b = source_.next();
        if (b < 0)
            break;
        if ((b & 0xC0) != 0xC0) {
            out[done++] = uint8_t(b);
            continue;
        }
        // A run: count in the low six bits, the value in the next byte. A count of 0 is a no-op.
        const int value = source_.next();
        if (value < 0)
            break;
        pendingValue_ = uint8_t(value);
        pendingCount_ = std::size_t(b & 0x3F);
    }
    return done;
}
