// The decoder reads bytes in memory exactly as it reads a file: the same PNG, the same outcome.
#include "ConvertHelper.h"
#include "codec/ByteSource.h"
#include "codec/CodecError.h"
#include "codec/OutputSink.h"
#include "codec/PcxReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Defaults describe a clean conversion with no output; the exception path in encode overwrites
// only code and message, so png stays empty whenever a CodecError was thrown.
struct Outcome {
    ExitCode code = ExitCode::Converted;
    std::string message;
    std::vector<uint8_t> png;
};

template <class MakeReader> Outcome encode(MakeReader makeReader)
{
    Outcome o;
    // The try covers building the reader as well as encoding, so an error raised while opening or
    // first reading the bytes is caught and compared the same way as one reported through
    // ConversionResult.
    try {
        PcxReader reader = makeReader();
        MemorySink sink;
        const ConversionResult r = encodePcxAsPng(reader, sink, PngWriterOptions{});
        o = {r.code, r.message, sink.bytes};
    } catch (const CodecError &e) {
        o.code = e.code();
        o.message = e.what();
    }
    return o;
}

TEST(MemoryInput, EveryFixtureAndItsCutCopyDecodeAsFromTheFile)
{
    TempFolder dir;
    std::size_t compared = 0;
    for (const auto &entry : std::filesystem::directory_iterator(CODEC_FIXTURE_DIR)) {
        if (entry.path().extension() != ".pcx")
            continue;
        std::vector<uint8_t> bytes = readFile(entry.path().string());
        // false runs first on purpurpose: the cut pass shrinks the same vector in place, so
        // reversing the order would test the cut copy twice and never the whole file.
        for (const bool cut : {false, true}) {
            if (cut)
                bytes.resize(bytes.size() * 2 / 3);
            // The file reader and the memory reader get identical bytes because the possibly cut
            // vector is written to disk before either runs; the cut pass overwrites the earlier
            // file.
            const std::string path = dir.file("in.pcx");
            writeFile(path, bytes);
            const Outcome fromFile = encode([&] { return PcxReader(path); });
            const Outcome fromMemory = encode([&] { return PcxReader(std::make_unique<MemoryBytes>(bytes)); });
            const std::string name = entry.path().filename().string() + (cut ? " (cut)" : "");
            EXPECT_EQ(fromMemory.code, fromFile.code) << name;
            EXPECT_EQ(fromMemory.message, fromFile.message) << name;
            EXPECT_EQ(fromMemory.png, fromFile.png) << name;
            ++compared;
        }
    }
    // Each .pcx fixture adds two comparisons, so this needs at least 11 fixtures and fails if
    // CODEC_FIXTURE_DIR is wrong or empty rather than passing with nothing compared.
    EXPECT_GT(compared, 20u);
}

} // namespace
