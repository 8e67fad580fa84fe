/*
 * Decodes PNG bytes for the tests and manages scratch folders. decodePng first walks the raw chunk
 * list, recording each chunk's type and the IHDR, pHYs and PLTE fields. It then lets libpng's
 * simplified API convert the image to 8-bit RGBA, and sets ok only when both steps succeed.
 * TempFolder creates a uniquely named directory, lists it sorted and removes it when destroyed.
 */
#include "PngReadback.h"

#include "PcxBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include <png.h>

namespace {

uint32_t be32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

std::vector<uint8_t> DecodedPng::rgbAt(uint32_t x, uint32_t y) const
{
    // Four bytes per pixel, row by row: in an image 4 pixels wide, (2, 1) starts at (1 * 4 + 2) *
    // 4 = 24; x must be below width and y below height.
    const uint8_t *p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

std::vector<uint8_t> DecodedPng::rgb() const
{
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        out.insert(out.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return out;
}

DecodedPng decodePng(const std::vector<uint8_t> &file)
{
    DecodedPng d;
    // 33 bytes is the 8-byte signature plus one whole IHDR chunk: 4 length, 4 type, 13 data and 4
    // CRC.
    if (file.size() < 33) {
        d.error = "too short";
        return d;
    }
    // Each chunk is length, type, data and CRC, so the next one starts 12 + len bytes on; bit
    // depth and colour type sit at data offsets 8 and 9, after width and height.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const uint32_t len = be32(&file[at]);
        const std::string type(reinterpret_cast<const char *>(&file[at + 4]), 4);
        d.chunks.push_back(type);
        if (type == "IHDR" && len >= 13) {
            d.bitDepth = file[at + 8 + 8];
            d.colourType = file[at + 8 + 9];
        } else if (type == "pHYs" && len == 9) {
            d.pixelsPerMetreX = be32(&file[at + 8]);
            d.pixelsPerMetreY = be32(&file[at + 12]);
        } else if (type == "PLTE") {
            d.paletteEntries = len / 3;
        }
        at += 12 + std::size_t(len);
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        d.error = image.message;
        return d;
    }
    // Setting the format after the header is read makes libpng convert any colour type to 8-bit
    // RGBA, which PNG_IMAGE_SIZE sizes as width * height * 4.
    image.format = PNG_FORMAT_RGBA;
    d.width = image.width;
    d.height = image.height;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) {
        d.error = image.message;
        png_image_free(&image);
        return d;
    }
    d.ok = true;
    return d;
}

DecodedPng decodePngFile(const std::string &path)
{
    return decodePng(readFile(path));
}

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path().string())
{}

TempFolder::TempFolder(const std::string &base)
{
    // A name no one else uses, made by create_directory failing on one that exists.
    std::random_device random;
    // Creation fails on a name that exists, so a collision just draws another name; after 100
    // failures path_ stays empty.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        std::string candidate = base + "/codec-test-";
        for (int i = 0; i < 8; ++i)
            candidate += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec) && !ec) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, ec); // as mkdtemp makes it
            path_ = candidate;
        }
    }
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // Owner permissions are added back to the top folder first, so remove_all can empty it even if
    // a test made it read-only; errors are ignored.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::entries() const
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(path_))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> ppmPixels(const std::vector<uint8_t> &bytes, uint32_t &width, uint32_t &height)
{
    std::istringstream head(std::string(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 64)));
    std::string magic;
    int maxval = 0;
    head >> magic >> width >> height >> maxval;
    // The one byte after maxval is the whitespace that ends the header: for P6, 37 23 and 255 on
    // separate lines, maxval ends at byte 12 and the pixels start at 13.
    const std::size_t offset = std::size_t(head.tellg()) + 1;
    return {bytes.begin() + std::ptrdiff_t(offset), bytes.end()};
}
