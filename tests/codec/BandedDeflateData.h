#pragma once

// Data and a compressing loop shared by the banded compressor's tests.
#include "ConvertHelper.h"
#include "codec/BandedDeflate.h"
#include "codec/OutputSink.h"
#include "codec/PngChunkWriter.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

inline std::vector<uint8_t> compressInPieces(const std::vector<uint8_t> &data, BandedDeflateOptions options,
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
inline std::vector<uint8_t> repetitiveData(std::size_t size)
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
