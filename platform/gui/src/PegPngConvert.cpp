#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "peg/PegBitmap.h"
#include "peg/PegImageConvert.h"

struct PegPngConvert::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PegBitmap* bitmap = nullptr; // owned until the image ends
    bool done = false;
    char message[200] = {};
};

static_assert(
    std::endian::native == std::endian::little, "32-bit pixels are read from the bytes blue, green, red, alpha");

namespace {

PegPngConvert::State* stateOf(png_structp png)
{
    return static_cast<PegPngConvert::State*>(png_get_progressive_ptr(png));
}

void onError(png_structp png, png_const_charp text)
{
    auto* s = static_cast<PegPngConvert::State*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "PNG: %s", text ? text : "bad data");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// libpng leaves these callbacks by longjmp on an error: they hold nothing
// that needs destroying.
void onInfo(png_structp png, png_infop info)
{
    PegPngConvert::State* s = stateOf(png);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    if (!PegBitmap::fits(w, h)) {
        std::snprintf(s->message, sizeof s->message, "PNG: a picture of %u x %u pixels is too large", w, h);
        png_longjmp(png, 1);
    }
    png_set_expand(png); // palette and low-depth grey to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Bytes blue, green, red, alpha: the words 0xAARRGGBB, whose top byte
    // becomes the transparency once the image is whole.
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    s->bitmap = PegBitmap::create(32, static_cast<int>(w), static_cast<int>(h));
    if (!s->bitmap) {
        std::snprintf(s->message, sizeof s->message, "PNG: no memory for %u x %u pixels", w, h);
        png_longjmp(png, 1);
    }
}

void onRow(png_structp png, png_bytep row, png_uint_32 y, int)
{
    PegPngConvert::State* s = stateOf(png);
    if (!row || !s->bitmap || y >= s->bitmap->height)
        return;
    png_progressive_combine_row(png, s->bitmap->row(static_cast<int>(y)), row);
}

void onEnd(png_structp png, png_infop) { stateOf(png)->done = true; }

bool feed(PegPngConvert::State* s, const std::uint8_t* data, std::size_t n)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_process_data(s->png, s->info, const_cast<png_bytep>(data), n);
    return true;
}

} // namespace

PegPngConvert::PegPngConvert()
    : mPng(std::make_unique<State>())
{
    mPng->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, mPng.get(), onError, onWarning);
    if (mPng->png) {
        mPng->info = png_create_info_struct(mPng->png);
        png_set_user_limits(mPng->png, PegBitmap::maxSide, PegBitmap::maxSide);
        png_set_progressive_read_fn(mPng->png, mPng.get(), onInfo, onRow, onEnd);
    }
}

PegPngConvert::~PegPngConvert()
{
    if (mPng->png)
        png_destroy_read_struct(&mPng->png, mPng->info ? &mPng->info : nullptr, nullptr);
    PegBitmap::destroy(mPng->bitmap);
}

bool PegPngConvert::decode()
{
    if (!mPng->png || !mPng->info)
        return fail("PNG: the decoder could not be made");
    while (!mPng->done) {
        if (pendingSize() == 0 && !needData())
            return fail("PNG: the data ends before the picture");
        const std::size_t n = pendingSize();
        const bool ok = feed(mPng.get(), pending(), n);
        consume(n);
        if (!ok)
            return fail(mPng->message[0] ? mPng->message : "PNG: bad data");
    }
    PegBitmap* b = mPng->bitmap;
    mPng->bitmap = nullptr;
    for (int y = 0; y < b->height; ++y) {
        std::uint32_t* row = b->row32(y);
        for (int x = 0; x < b->width; ++x)
            row[x] ^= 0xFF000000u; // alpha to transparency
    }
    addFrame(b, FrameInfo {});
    return endImage();
}
