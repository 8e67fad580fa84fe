// Compares PNG writers on the rows of one PCX file, in memory: libpng over zlib against our own
// writer (chunk framing, row filters, then libdeflate or zlib), and the deflate back ends alone on
// the same filtered rows.
//   png-writers FILE.pcx [repeats]
#include "codec/PcxReader.h"
#include "codec/PngRowFilter.h"
#include "codec/PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

namespace {

// The decoded image: its format and each row as its own buffer of rowBytes() bytes.
struct Image {
    PngFormat format;
    std::vector<std::vector<uint8_t>> rows;
};

// Every row is decoded up front, so the timings below cover writing only.
Image load(const char *path)
{
    PcxReader reader(path);
    Image image{reader.format(), {}};
    for (uint32_t y = 0; y < image.format.height; ++y) {
        image.rows.emplace_back(image.format.rowBytes());
        reader.readRow(image.rows.back().data());
    }
    return image;
}

// Runs the writer into a sink and returns the sink's written count as the PNG's size; no file is
// made.
std::size_t writeOurs(const Image &image, const PngWriterOptions &options)
{
    NullSink sink;
    PngWriter writer(sink, image.format, options);
    for (const auto &row : image.rows)
        writer.writeRow(row.data());
    writer.finish();
    return sink.written;
}

// libpng's write callback: adds each chunk's length to the counter given as io pointer and drops
// the bytes.
void countBytes(png_structp png, png_bytep, png_size_t n)
{
    *static_cast<std::size_t *>(png_get_io_ptr(png)) += n;
}
void noFlush(png_structp)
{}

std::vector<uint8_t> filterAll(const Image &image)
{
    PngRowFilter filter(image.format);
    // Each filtered row is the row plus one filter-type byte: 480 rows of 640 bytes give 641 × 480
    // = 307,680 bytes.
    const std::size_t filteredRowBytes = image.format.rowBytes() + 1;
    std::vector<uint8_t> out;
    for (const auto &row : image.rows) {
        const uint8_t *p = filter.filter(row.data());
        out.insert(out.end(), p, p + filteredRowBytes);
    }
    return out;
}

std::size_t writeLibpng(const Image &image, int level, int strategy)
{
    std::size_t written = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error; the struct is freed and the size reads 0.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, &written, countBytes, noFlush);
    png_set_compression_level(png, level);
    // A negative strategy leaves libpng's own choice in place.
    if (strategy >= 0)
        png_set_compression_strategy(png, strategy);
    const PngFormat &f = image.format;
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, int(f.colourType), PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> plte;
    for (const Rgb &c : f.palette)
        plte.push_back({c.r, c.g, c.b});
    // Only images with a palette get a PLTE chunk.
    if (!plte.empty())
        png_set_PLTE(png, info, plte.data(), int(plte.size()));
    png_write_info(png, info);
    for (const auto &row : image.rows)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return written;
}

void measure(const std::string &name, int repeats, const std::function<std::size_t()> &run)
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
    // Prints the median of the sorted times, ms[repeats/2], with the size from the last
    // repetition.
    std::printf("%-40s %9.1f ms cpu %10zu bytes\n", name.c_str(), ms[ms.size() / 2], size);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: png-writers FILE.pcx [repeats]\n");
        return 1;
    }
    // Repeats default to 5; a count that is not a number reads as 0 and is raised to 1.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const Image image = load(argv[1]);
    std::printf("%s: %ux%u, %zu bytes per row\n", argv[1], image.format.width, image.format.height,
                image.format.rowBytes());
    measure("libpng, zlib level 6 (its default)", repeats, [&] { return writeLibpng(image, 6, -1); });
    measure("libpng, zlib level 6, Z_RLE", repeats, [&] { return writeLibpng(image, 6, Z_RLE); });
    measure("own writer, one shot (as shipped)", repeats, [&] { return writeOurs(image, PngWriterOptions{}); });
    PngWriterOptions streaming;
    // Same image and writer as the shipped row, with only oneShotLimit changed.
    streaming.oneShotLimit = 0;
    measure("own writer, streaming zlib", repeats, [&] { return writeOurs(image, streaming); });

    // The back ends alone, on the rows filtered once.
    const std::vector<uint8_t> filtered = filterAll(image);
    std::printf("deflate back ends on the %zu filtered bytes:\n", filtered.size());
    for (int level : {1, 2, 3, 4, 5, 6, 9, 12}) {
        measure("  libdeflate level " + std::to_string(level), repeats, [&] {
            // Allocating and freeing the compressor is inside the timed lambda, so its setup
            // counts in each level's time.
            libdeflate_compressor *c = libdeflate_alloc_compressor(level);
            // The buffer is sized by the compress bound, so one call holds the whole output.
            std::vector<uint8_t> out(libdeflate_zlib_compress_bound(c, filtered.size()));
            const std::size_t n = libdeflate_zlib_compress(c, filtered.data(), filtered.size(), out.data(), out.size());
            libdeflate_free_compressor(c);
            return n;
        });
    }
    for (const auto &[name, level, strategy] :
         {std::tuple{"Z_RLE", 6, Z_RLE}, std::tuple{"Z_HUFFMAN_ONLY", 6, Z_HUFFMAN_ONLY},
          std::tuple{"Z_FILTERED level 3", 3, Z_FILTERED}, std::tuple{"Z_FILTERED level 4", 4, Z_FILTERED},
          std::tuple{"Z_FILTERED level 5", 5, Z_FILTERED}, std::tuple{"Z_FILTERED level 6", 6, Z_FILTERED},
          std::tuple{"default level 1", 1, Z_DEFAULT_STRATEGY}, std::tuple{"default level 2", 2, Z_DEFAULT_STRATEGY},
          std::tuple{"default level 3", 3, Z_DEFAULT_STRATEGY}, std::tuple{"default level 4", 4, Z_DEFAULT_STRATEGY},
          std::tuple{"default level 5", 5, Z_DEFAULT_STRATEGY}, std::tuple{"default level 6", 6, Z_DEFAULT_STRATEGY}}) {
        // level and strategy are copied into the lambda, since structured bindings cannot be
        // captured before C++20.
        measure(std::string("  zlib ") + name, repeats, [&, level = level, strategy = strategy] {
            z_stream z{};
            // 15 window bits give the zlib wrapper that libdeflate_zlib_compress also writes; 9 is
            // the largest memory level.
            deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy);
            // deflateBound sizes the output so a single deflate with Z_FINISH completes, leaving
            // total_out as the compressed size.
            std::vector<uint8_t> out(deflateBound(&z, uLong(filtered.size())));
            z.next_in = const_cast<uint8_t *>(filtered.data());
            z.avail_in = uInt(filtered.size());
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, Z_FINISH);
            const std::size_t n = z.total_out;
            deflateEnd(&z);
            return n;
        });
    }
    return 0;
}
