#include "codec/RunLengthDeflate.h"

#include "codec/PngChunkWriter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

#include <libdeflate.h>

namespace {

constexpr unsigned LitLenCodes = 286; // literals, end of block, 29 length codes
constexpr unsigned DistCodes = 30;
constexpr unsigned EndOfBlock = 256;
constexpr unsigned MaxCodeBits = 15;
constexpr unsigned MaxLengthCodeBits = 7;
constexpr unsigned MinRun = 3, MaxRun = 258;
constexpr std::size_t BlockTokens = std::size_t(1) << 15; // as zlib at its largest memory level

constexpr std::array<uint16_t, 29> LengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which the code lengths of the code-length code are sent.
constexpr std::array<uint8_t, 19> LengthCodeOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Index into LengthBase of each run length from 3 to 258.
const std::array<uint8_t, MaxRun + 1> &lengthCodeTable()
{
    static const std::array<uint8_t, MaxRun + 1> table = [] {
        std::array<uint8_t, MaxRun + 1> t{};
        unsigned code = 0;
        for (unsigned len = MinRun; len <= MaxRun; ++len) {
            while (code + 1 < LengthBase.size() && LengthBase[code + 1] <= len)
                ++code;
            t[len] = uint8_t(code);
        }
        return t;
    }();
    return table;
}

// Lengths of an optimal prefix code no longer than maxBits for the symbols of nonzero frequency.
// At least two symbols get a code (deflate wants one bit even for a lone symbol): symbols 0 and 1
// stand in when fewer are used.
void buildCodeLengths(const uint32_t *freq, unsigned n, unsigned maxBits, uint8_t *lengths)
{
    std::vector<unsigned> symbols;
    for (unsigned s = 0; s < n; ++s)
        if (freq[s])
            symbols.push_back(s);
    for (unsigned s = 0; symbols.size() < 2; ++s)
        if (!freq[s])
            symbols.push_back(s);
    std::stable_sort(symbols.begin(), symbols.end(), [&](unsigned a, unsigned b) { return freq[a] < freq[b]; });

    // Moffat and Katajainen's in-place minimum-redundancy code over the ascending weights.
    const int m = int(symbols.size());
    std::vector<uint32_t> a(symbols.size());
    for (int i = 0; i < m; ++i)
        a[i] = std::max<uint32_t>(freq[symbols[i]], 1);
    a[0] += a[1];
    int root = 0, leaf = 2;
    for (int next = 1; next < m - 1; ++next) {
        if (leaf >= m || a[root] < a[leaf]) {
            a[next] = a[root];
            a[root++] = uint32_t(next);
        } else {
            a[next] = a[leaf++];
        }
        if (leaf >= m || (root < next && a[root] < a[leaf])) {
            a[next] += a[root];
            a[root++] = uint32_t(next);
        } else {
            a[next] += a[leaf++];
        }
    }
    a[m - 2] = 0;
    for (int next = m - 3; next >= 0; --next)
        a[next] = a[a[next]] + 1;
    int available = 1, used = 0, depth = 0, next = m - 1;
    root = m - 2;
    while (available > 0) {
        while (root >= 0 && int(a[root]) == depth) {
            ++used;
            --root;
        }
        while (available > used) {
            a[next--] = uint32_t(depth);
            --available;
        }
        available = 2 * used;
        ++depth;
        used = 0;
    }

    // Too long codes are cut to maxBits, then codes are lengthened one by one, the longest ones
    // below maxBits first, until the lengths again form a complete code.
    std::array<unsigned, 32> count{};
    for (int i = 0; i < m; ++i)
        ++count[std::min<unsigned>(a[i], maxBits)];
    uint32_t kraft = 0;
    for (unsigned len = 1; len <= maxBits; ++len)
        kraft += count[len] << (maxBits - len);
    while (kraft > (1u << maxBits)) {
        --count[maxBits];
        for (unsigned len = maxBits - 1; len > 0; --len) {
            if (count[len]) {
                --count[len];
                count[len + 1] += 2;
                break;
            }
        }
        --kraft;
    }
    // The rarest symbols take the longest codes.
    std::fill(lengths, lengths + n, uint8_t(0));
    int i = 0;
    for (unsigned len = maxBits; len > 0; --len)
        for (unsigned k = 0; k < count[len]; ++k)
            lengths[symbols[std::size_t(i++)]] = uint8_t(len);
}

// Canonical codes for the lengths, bit-reversed as deflate sends them (first bit lowest).
void buildCodes(const uint8_t *lengths, unsigned n, uint16_t *codes)
{
    std::array<uint16_t, MaxCodeBits + 2> count{}, next{};
    for (unsigned s = 0; s < n; ++s)
        ++count[lengths[s]];
    count[0] = 0;
    uint16_t code = 0;
    for (unsigned len = 1; len <= MaxCodeBits; ++len) {
        code = uint16_t((code + count[len - 1]) << 1);
        next[len] = code;
    }
    for (unsigned s = 0; s < n; ++s) {
        const unsigned len = lengths[s];
        if (!len)
            continue;
        unsigned c = next[len]++, reversed = 0;
        for (unsigned b = 0; b < len; ++b, c >>= 1)
            reversed = (reversed << 1) | (c & 1);
        codes[s] = uint16_t(reversed);
    }
}

// Writes bits first-bit-lowest into `out` from `at` on; the vector grows as needed and is cut to
// the bytes written by finish().
class BitWriter
{
public:
    BitWriter(std::vector<uint8_t> &out, std::size_t at) : out_(out), at_(at) {}

    void put(uint32_t bits, unsigned n) // n <= 32
    {
        acc_ |= uint64_t(bits) << count_;
        count_ += n;
        if (count_ >= 32) {
            if (out_.size() < at_ + 4)
                out_.resize(out_.size() * 2 + 64);
            uint8_t *p = out_.data() + at_;
            p[0] = uint8_t(acc_);
            p[1] = uint8_t(acc_ >> 8);
            p[2] = uint8_t(acc_ >> 16);
            p[3] = uint8_t(acc_ >> 24);
            at_ += 4;
            acc_ >>= 32;
            count_ -= 32;
        }
    }
    // Pads the bits held to whole bytes and writes them out.
    void alignToByte()
    {
        const unsigned bytes = (count_ + 7) / 8;
        if (out_.size() < at_ + bytes)
            out_.resize(out_.size() * 2 + 64);
        for (unsigned k = 0; k < bytes; ++k, acc_ >>= 8)
            out_[at_++] = uint8_t(acc_);
        acc_ = 0;
        count_ = 0;
    }
    void putBytes(const uint8_t *data, std::size_t n) // after alignToByte()
    {
        if (out_.size() < at_ + n)
            out_.resize(at_ + n + out_.size() / 2 + 64);
        std::copy_n(data, n, out_.data() + at_);
        at_ += n;
    }
    void finish() { out_.resize(at_); }

private:
    std::vector<uint8_t> &out_;
    std::size_t at_;
    uint64_t acc_ = 0;
    unsigned count_ = 0;
};

// A token is a literal byte (below 256) or a run of the byte before: 256 + length - 3.
using Token = uint16_t;

struct Block {
    std::unique_ptr<Token[]> tokens; // BlockTokens of room (not cleared), `count` used
    std::size_t count = 0;
    std::array<uint32_t, LitLenCodes> litLenFreq{};
    std::array<uint32_t, DistCodes> distFreq{};
    uint64_t extraBits = 0; // of the run lengths
};

// The code lengths of both codes as sent in a dynamic block header, run-length coded with the
// symbols 16 (repeat the last length 3-6 times), 17 (3-10 zeros) and 18 (11-138 zeros).
struct LengthSymbol {
    uint8_t symbol, extra;
};

std::vector<LengthSymbol> codeLengthSymbols(const uint8_t *lengths, unsigned n)
{
    std::vector<LengthSymbol> out;
    for (unsigned i = 0; i < n;) {
        const uint8_t v = lengths[i];
        unsigned run = 1;
        while (i + run < n && lengths[i + run] == v)
            ++run;
        i += run;
        if (v == 0) {
            while (run >= 11) {
                const unsigned take = std::min(run, 138u);
                out.push_back({18, uint8_t(take - 11)});
                run -= take;
            }
            if (run >= 3) {
                out.push_back({17, uint8_t(run - 3)});
                run = 0;
            }
        } else {
            out.push_back({v, 0});
            --run;
            while (run >= 3) {
                const unsigned take = std::min(run, 6u);
                out.push_back({16, uint8_t(take - 3)});
                run -= take;
            }
        }
        for (; run > 0; --run)
            out.push_back({v, 0});
    }
    return out;
}

constexpr unsigned extraBitsOfLengthSymbol(unsigned symbol)
{
    return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0;
}

struct DynamicHeader {
    std::array<uint8_t, LitLenCodes> litLenLengths{};
    std::array<uint8_t, DistCodes> distLengths{};
    unsigned hlit = 0, hdist = 0, hclen = 0;
    std::vector<LengthSymbol> lengthSymbols;
    std::array<uint8_t, 19> lengthCodeLengths{};
    uint64_t bits = 0; // of the header after the three block type bits
};

DynamicHeader dynamicHeader(const Block &b)
{
    DynamicHeader h;
    buildCodeLengths(b.litLenFreq.data(), LitLenCodes, MaxCodeBits, h.litLenLengths.data());
    buildCodeLengths(b.distFreq.data(), DistCodes, MaxCodeBits, h.distLengths.data());
    h.hlit = LitLenCodes;
    while (h.hlit > 257 && h.litLenLengths[h.hlit - 1] == 0)
        --h.hlit;
    h.hdist = DistCodes;
    while (h.hdist > 1 && h.distLengths[h.hdist - 1] == 0)
        --h.hdist;
    std::array<uint8_t, LitLenCodes + DistCodes> all{};
    std::copy_n(h.litLenLengths.begin(), h.hlit, all.begin());
    std::copy_n(h.distLengths.begin(), h.hdist, all.begin() + h.hlit);
    h.lengthSymbols = codeLengthSymbols(all.data(), h.hlit + h.hdist);
    std::array<uint32_t, 19> freq{};
    for (const LengthSymbol &s : h.lengthSymbols)
        ++freq[s.symbol];
    buildCodeLengths(freq.data(), 19, MaxLengthCodeBits, h.lengthCodeLengths.data());
    h.hclen = 19;
    while (h.hclen > 4 && h.lengthCodeLengths[LengthCodeOrder[h.hclen - 1]] == 0)
        --h.hclen;
    h.bits = 5 + 5 + 4 + 3 * uint64_t(h.hclen);
    for (const LengthSymbol &s : h.lengthSymbols)
        h.bits += h.lengthCodeLengths[s.symbol] + extraBitsOfLengthSymbol(s.symbol);
    return h;
}

uint64_t bitsWith(const Block &b, const uint8_t *litLenLengths, const uint8_t *distLengths)
{
    uint64_t bits = b.extraBits;
    for (unsigned s = 0; s < LitLenCodes; ++s)
        bits += uint64_t(b.litLenFreq[s]) * litLenLengths[s];
    for (unsigned s = 0; s < DistCodes; ++s)
        bits += uint64_t(b.distFreq[s]) * distLengths[s];
    return bits;
}

const std::array<uint8_t, 288> &fixedLitLenLengths()
{
    static const std::array<uint8_t, 288> t = [] {
        std::array<uint8_t, 288> l{};
        for (unsigned s = 0; s < 288; ++s)
            l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        return l;
    }();
    return t;
}

void writeTokens(BitWriter &w, const Block &b, const uint8_t *litLenLengths, const uint8_t *distLengths)
{
    std::array<uint16_t, 288> litLenCodes{};
    std::array<uint16_t, DistCodes> distCodes{};
    buildCodes(litLenLengths, 288, litLenCodes.data());
    buildCodes(distLengths, DistCodes, distCodes.data());
    // The bits of every token in one piece: a run's length code, its extra bits and the code of
    // distance 1 (at most 15 + 5 + 5 bits), so that each token is a single put().
    struct Bits {
        uint32_t bits;
        uint32_t count;
    };
    std::array<Bits, 512> table;
    for (unsigned t = 0; t < 256; ++t)
        table[t] = {litLenCodes[t], litLenLengths[t]};
    const auto &lengthCode = lengthCodeTable();
    for (unsigned len = MinRun; len <= MaxRun; ++len) {
        const unsigned code = lengthCode[len];
        const unsigned symbol = 257 + code;
        uint32_t bits = litLenCodes[symbol];
        unsigned count = litLenLengths[symbol];
        bits |= uint32_t(len - LengthBase[code]) << count;
        count += LengthExtra[code];
        bits |= uint32_t(distCodes[0]) << count;
        count += distLengths[0];
        table[256 + len - MinRun] = {bits, count};
    }
    for (std::size_t k = 0; k < b.count; ++k) {
        const Bits &t = table[b.tokens[k]];
        w.put(t.bits, t.count);
    }
    w.put(litLenCodes[EndOfBlock], litLenLengths[EndOfBlock]);
}

void writeBlock(BitWriter &w, const Block &b, const uint8_t *raw, std::size_t rawSize, bool last)
{
    const DynamicHeader h = dynamicHeader(b);
    const uint64_t dynamicBits = 3 + h.bits + bitsWith(b, h.litLenLengths.data(), h.distLengths.data());
    const std::array<uint8_t, DistCodes> fixedDist = [] {
        std::array<uint8_t, DistCodes> l{};
        l.fill(5);
        return l;
    }();
    const uint64_t fixedBits = 3 + bitsWith(b, fixedLitLenLengths().data(), fixedDist.data());
    // Stored: up to 7 bits to the byte boundary, then per 65535 bytes a header and LEN/NLEN.
    const uint64_t storedBits = 8 * (rawSize + 5 * ((rawSize + 65534) / 65535 + (rawSize == 0))) + 7;

    if (storedBits < dynamicBits && storedBits < fixedBits) {
        std::size_t at = 0;
        do {
            const std::size_t n = std::min<std::size_t>(rawSize - at, 65535);
            w.put((last && at + n == rawSize) ? 1 : 0, 1);
            w.put(0, 2);
            w.alignToByte();
            const uint8_t lengths[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)};
            w.putBytes(lengths, 4);
            w.putBytes(raw + at, n);
            at += n;
        } while (at < rawSize);
        return;
    }
    w.put(last ? 1 : 0, 1);
    if (fixedBits <= dynamicBits) {
        w.put(1, 2);
        writeTokens(w, b, fixedLitLenLengths().data(), fixedDist.data());
        return;
    }
    w.put(2, 2);
    w.put(h.hlit - 257, 5);
    w.put(h.hdist - 1, 5);
    w.put(h.hclen - 4, 4);
    for (unsigned i = 0; i < h.hclen; ++i)
        w.put(h.lengthCodeLengths[LengthCodeOrder[i]], 3);
    std::array<uint16_t, 19> lengthCodes{};
    buildCodes(h.lengthCodeLengths.data(), 19, lengthCodes.data());
    for (const LengthSymbol &s : h.lengthSymbols) {
        w.put(lengthCodes[s.symbol], h.lengthCodeLengths[s.symbol]);
        if (const unsigned extra = extraBitsOfLengthSymbol(s.symbol))
            w.put(s.extra, extra);
    }
    std::array<uint8_t, 288> litLen{};
    std::copy(h.litLenLengths.begin(), h.litLenLengths.end(), litLen.begin());
    writeTokens(w, b, litLen.data(), h.distLengths.data());
}

} // namespace

std::vector<uint8_t> runLengthZlib(const uint8_t *data, std::size_t size)
{
    // Room for the data stored as it is, the most a block is given; the writer grows it if need be.
    std::vector<uint8_t> out(size + size / 8 + 64);
    // CMF: deflate, 32 KiB window; FLG: level flag 0 (the fastest kind of coding), check bits.
    out[0] = 0x78;
    out[1] = 0x01;
    BitWriter w(out, 2);
    const auto &lengthCode = lengthCodeTable();
    Block block;
    block.tokens.reset(new Token[std::max<std::size_t>(std::min(size, BlockTokens), 1)]);
    std::size_t i = 0;
    do {
        const std::size_t blockStart = i;
        block.litLenFreq.fill(0);
        block.distFreq.fill(0);
        block.extraBits = 0;
        const std::size_t room = std::min(size - i, BlockTokens);
        std::size_t n = 0;
        Token *tokens = block.tokens.get();
        if (i == 0 && room > 0) { // the first byte has none before it
            tokens[n++] = data[0];
            ++block.litLenFreq[data[0]];
            ++i;
        }
        while (n < room && i < size) {
            const uint8_t v = data[i];
            if (v == data[i - 1]) {
                const std::size_t limit = std::min<std::size_t>(size - i, MaxRun);
                std::size_t run = 1;
                while (run < limit && data[i + run] == v)
                    ++run;
                if (run >= MinRun) {
                    const unsigned code = lengthCode[run];
                    tokens[n++] = Token(256 + run - MinRun);
                    ++block.litLenFreq[257 + code];
                    block.extraBits += LengthExtra[code];
                    i += run;
                    continue;
                }
            }
            tokens[n++] = v;
            ++block.litLenFreq[v];
            ++i;
        }
        block.count = n;
        // Every run is at distance 1.
        block.distFreq[0] = std::accumulate(block.litLenFreq.begin() + 257, block.litLenFreq.end(), 0u);
        block.litLenFreq[EndOfBlock] = 1;
        writeBlock(w, block, data + blockStart, i - blockStart, i == size);
    } while (i < size);
    w.alignToByte();
    uint8_t adler[4];
    putBigEndian32(adler, uint32_t(libdeflate_adler32(1, data, size)));
    w.putBytes(adler, 4);
    w.finish();
    return out;
}
