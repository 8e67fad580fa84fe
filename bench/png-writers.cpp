// Compares PNG writers on the rows of one PCX file, in memory: libpng over zlib against our own
// chunk framing over libdeflate (one shot, several levels) and over zlib (streaming).
//   png-writers FILE.pcx [repeats]
#include "codec/PcxReader.h"
#include "codec/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Image {
    PngFormat format;
    std::vector<std::vector<uint8_t>> rows;
};

Image load(const char* path)
{
    PcxReader reader(path);
    Image image{reader.format(), {}};
    for (uint32_t y = 0; y < image.format.height; ++y) {
        image.rows.emplace_back(image.format.rowBytes());
        reader.readRow(image.rows.back().data());
    }
    return image;
}

std::size_t writeOurs(const Image& image, const PngWriterOptions& options)
{
    NullSink sink;
    PngWriter writer(sink, image.format, options);
    for (const auto& row : image.rows)
        writer.writeRow(row.data());
    writer.finish();
    return sink.written;
}

void countBytes(png_structp png, png_bytep, png_size_t n) { *static_cast<std::size_t*>(png_get_io_ptr(png)) += n; }
void noFlush(png_structp) {}

std::size_t writeLibpng(const Image& image, int level)
{
    std::size_t written = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, &written, countBytes, noFlush);
    png_set_compression_level(png, level);
    const PngFormat& f = image.format;
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, int(f.colourType), PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> plte;
    for (const Rgb& c : f.palette)
        plte.push_back({c.r, c.g, c.b});
    if (!plte.empty())
        png_set_PLTE(png, info, plte.data(), int(plte.size()));
    png_write_info(png, info);
    for (const auto& row : image.rows)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return written;
}

void measure(const std::string& name, int repeats, const std::function<std::size_t()>& run)
{
    std::vector<double> ms;
    std::size_t size = 0;
    for (int i = 0; i < repeats; ++i) {
        // Processor time, not wall time: other work on the machine does not distort it.
        const std::clock_t t0 = std::clock();
        size = run();
        ms.push_back(1000.0 * double(std::clock() - t0) / CLOCKS_PER_SEC);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s %9.1f ms cpu %10zu bytes\n", name.c_str(), ms[ms.size() / 2], size);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: png-writers FILE.pcx [repeats]\n");
        return 1;
    }
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const Image image = load(argv[1]);
    std::printf("%s: %ux%u, %zu bytes per row\n", argv[1], image.format.width, image.format.height,
                image.format.rowBytes());
    measure("libpng, zlib level 6", repeats, [&] { return writeLibpng(image, 6); });
    measure("libpng, zlib level 9", repeats, [&] { return writeLibpng(image, 9); });
    for (int level : {1, 3, 4, 5, 6, 7, 9}) {
        PngWriterOptions o;
        o.oneShotLevel = level;
        measure("own framing, libdeflate level " + std::to_string(level), repeats, [&] { return writeOurs(image, o); });
    }
    for (int level : {3, 6}) {
        PngWriterOptions o;
        o.oneShotLimit = 0;
        o.streamingLevel = level;
        measure("own framing, zlib stream level " + std::to_string(level), repeats, [&] { return writeOurs(image, o); });
    }
    return 0;
}
