// libFuzzer target: any bytes through the PCX reader and the PNG writer. Whatever the input, the
// reader either rejects it with a CodecError or yields a PNG that libpng reads back.
#include "codec/CodecError.h"
#include "codec/PcxReader.h"
#include "codec/PcxToPng.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <png.h>

namespace {

// Keeps each run fast; size limits themselves are tested by the unit tests.
constexpr uint64_t FuzzMaxPixels = uint64_t(1) << 14;

void checkReadable(const std::vector<uint8_t> &png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        std::fprintf(stderr, "written PNG unreadable: %s\n", image.message);
        std::abort();
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "written PNG undecodable: %s\n", image.message);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        PcxReader reader(std::make_unique<MemoryBytes>(data, size), FuzzMaxPixels);
        MemorySink sink;
        PngWriterOptions options;
        // Both ways of compressing: the whole image in one go, or streaming.
        if (size % 2)
            options.oneShotLimit = 0;
        const ConversionResult r = encodePcxAsPng(reader, sink, options);
        if (r.code != ExitCode::Converted && r.code != ExitCode::Truncated)
            std::abort();
        checkReadable(sink.bytes);
    } catch (const CodecError &e) {
        if (e.code() != ExitCode::NotPcx && e.code() != ExitCode::InputUnreadable)
            std::abort();
    }
    return 0;
}
