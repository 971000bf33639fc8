/*
 * Writes 32-bit pixel words as 8-bit RGB PNG files and reads PNG files back into such words, along
 * with their text chunks. Writing packs the pixels, hands row pointers to libpng and fills a
 * temporary file that is renamed over the target only once it is complete. Reading takes two
 * passes over the same path: libpng's simplified interface delivers the pixels, then a second open
 * collects the text, which that interface does not give. In the words the top byte is inverted
 * alpha, so 0 is opaque.
 */
#include "peg/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "peg/PegBitmap.h"

namespace platform::gui {

namespace {

    // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
    // fclose.
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    using File = std::unique_ptr<std::FILE, FileCloser>;

    void quietWarning(png_structp, png_const_charp) {}

    // The two steps that libpng may leave by longjmp hold nothing of their own
    // that lives across it.
    bool writeRgb(std::FILE* f, png_bytep* rows, int width, int height, png_text* chunks, int chunkCount)
    {
        // With no error function given, libpng's own handler runs on a failure and jumps to the
        // setjmp point below.
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &quietWarning);
        if (!png)
            return false;
        png_infop info = png_create_info_struct(png);
        // setjmp gives 0 on the first pass and non-zero when a later libpng call fails, so both
        // failures share one clean-up. png and info are not changed after this line, which keeps
        // their values defined after the jump.
        if (!info || setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, info ? &info : nullptr);
            return false;
        }
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
            PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (chunkCount > 0)
            png_set_text(png, info, chunks, chunkCount);
        // libpng keeps only the pointer here, so the row table and the pixels must stay alive
        // until png_write_png returns.
        png_set_rows(png, info, rows);
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
        return true;
    }

    bool readTextInto(std::FILE* f, PngText* out)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &quietWarning);
        if (!png)
            return false;
        png_infop info = png_create_info_struct(png);
        if (!info || setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
            return false;
        }
        png_init_io(png, f);
        png_read_info(png, info);
        png_textp chunks = nullptr;
        // The chunks belong to info, so their keys and texts are copied into strings before the
        // read struct is destroyed.
        const int n = png_get_text(png, info, &chunks, nullptr);
        for (int i = 0; i < n; ++i)
            out->emplace_back(chunks[i].key, std::string(chunks[i].text, chunks[i].text_length));
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }

    // The text chunks ahead of the pixels; nothing when the file has none or
    // cannot be read.
    PngText readText(const std::string& path)
    {
        File f(std::fopen(path.c_str(), "rb"));
        PngText out;
        // A failure part way through drops the chunks gathered so far, so the caller gets the
        // whole list or an empty one.
        if (!f || !readTextInto(f.get(), &out))
            return {};
        return out;
    }

} // namespace

bool writePng(
    const std::string& path, const std::uint32_t* pixels, int width, int height, int stride, const PngText& text)
{
    // The stride counts pixels, not bytes, and may exceed the width; the extra words of a row are
    // skipped.
    if (!pixels || width <= 0 || height <= 0 || stride < width)
        return false;
    // The cast comes first so that the whole product is computed in size_t rather than in int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = pixels + static_cast<std::size_t>(y) * stride;
        std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            // The word 0xFF102030 becomes the bytes 0x10, 0x20, 0x30; its top byte is dropped.
            dst[3 * x] = static_cast<std::uint8_t>(src[x] >> 16);
            dst[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<std::uint8_t>(src[x]);
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    std::vector<png_text> chunks(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>(text[i].first.c_str());
        chunks[i].text = const_cast<char*>(text[i].second.c_str());
        chunks[i].text_length = text[i].second.size();
    }
    // The temporary file lies beside the target, so the rename stays within one directory and an
    // earlier picture survives a failed write.
    const std::string temp = path + ".tmp";
    bool ok;
    {
        File f(std::fopen(temp.c_str(), "wb"));
        ok = f && writeRgb(f.get(), rows.data(), width, height, chunks.data(), static_cast<int>(chunks.size()));
        // Closing flushes the last buffered bytes, so a full disk may show only here. release()
        // gives up ownership first, or the file would be closed twice.
        if (f && std::fclose(f.release()) != 0)
            ok = false;
    }
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::optional<PngPicture> readPng(const std::string& path)
{
    png_image image;
    // libpng expects a zeroed control structure with its version set before the read begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // The header's size is checked before the pixel vector is sized from it. The begun read holds
    // libpng state, hence the explicit free.
    if (!PegBitmap::fits(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGRA; // the words 0xAARRGGBB in memory
    PngPicture out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    // A row stride of 0 tells libpng that the rows are packed without gaps.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Flips PNG alpha, where 0xFF is opaque: 0xFF102030 becomes 0x00102030.
    for (std::uint32_t& p : out.pixels)
        p ^= 0xFF000000u;
    // Unreadable text does not fail the picture; the pixels are returned with an empty list.
    out.text = readText(path);
    return out;
}

} // namespace platform::gui
