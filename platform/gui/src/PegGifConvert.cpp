/*
 * Decodes GIF frames one at a time through giflib, which fetches its bytes by calling back into
 * the converter's input buffer. decode opens the stream once and then handles record after record,
 * so a later call goes on where the last one stopped. An extension leaves its delay and
 * transparent index in the shared State, and the next image record picks them up. Frames are
 * delivered as 8-bit index bitmaps with their position and colours, not composed onto the screen
 * area.
 */
#include <gif_lib.h>

#include <cstring>
#include <string>

#include "peg/PegBitmap.h"
#include "peg/PegImageConvert.h"

struct PegGifConvert::State {
    // giflib passes only its own handle to the read function, so the way back to the converter
    // runs through this pointer.
    PegGifConvert* owner = nullptr;
    GifFileType* gif = nullptr;
    bool opened = false;
    bool animated = false;
    std::vector<std::uint8_t> globalTable;
    // The graphics control of the next frame.
    int delay = 0;
    int transparent = NO_TRANSPARENT_COLOR;
};

namespace {

std::vector<std::uint32_t> colorsOf(const ColorMapObject* map)
{
    std::vector<std::uint32_t> out;
    if (!map || !map->Colors)
        return out;
    // An 8-bit pixel cannot address more than 256 colours.
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        const GifColorType& c = map->Colors[i];
        out.push_back((static_cast<std::uint32_t>(c.Red) << 16) | (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue);
    }
    return out;
}

std::string gifError(const char* what, int code)
{
    const char* why = GifErrorString(code);
    return std::string("GIF: ") + what + (why ? std::string(": ") + why : std::string());
}

} // namespace

int PegGifConvert::input(GifFileType* gif, std::uint8_t* out, int length)
{
    return static_cast<State*>(gif->UserData)->owner->pull(out, length);
}

PegGifConvert::PegGifConvert()
    : mGif(std::make_unique<State>())
{
    mGif->owner = this;
}

PegGifConvert::~PegGifConvert()
{
    // The handle is null if the stream was never opened or its header was refused.
    if (mGif->gif) {
        int err = 0;
        DGifCloseFile(mGif->gif, &err);
    }
}

int PegGifConvert::pull(std::uint8_t* out, int length)
{
    int got = 0;
    while (got < length) {
        // More input is requested only when the buffer is empty, and the loop goes on until giflib
        // has its full length. A smaller result therefore means that the input has ended.
        if (pendingSize() == 0 && !needData())
            break;
        const int n = static_cast<int>(std::min<std::size_t>(pendingSize(), static_cast<std::size_t>(length - got)));
        std::memcpy(out + got, pending(), static_cast<std::size_t>(n));
        consume(static_cast<std::size_t>(n));
        got += n;
    }
    return got;
}

bool PegGifConvert::hasGlobalColorTable() const { return !mGif->globalTable.empty(); }
const std::vector<std::uint8_t>& PegGifConvert::globalColorTable() const { return mGif->globalTable; }
int PegGifConvert::screenWidth() const { return mGif->gif ? mGif->gif->SWidth : 0; }
int PegGifConvert::screenHeight() const { return mGif->gif ? mGif->gif->SHeight : 0; }
// A file can declare itself animated by a looping extension before its second frame has been read.
bool PegGifConvert::isAnimated() const { return mGif->animated || frameCount() > 1; }

bool PegGifConvert::open()
{
    int err = 0;
    // DGifOpen reads the header at once, so data requests can already reach the callback during
    // this call.
    mGif->gif = DGifOpen(mGif.get(), &PegGifConvert::input, &err);
    if (!mGif->gif)
        return fail(gifError("no GIF header", err));
    GifFileType* g = mGif->gif;
    if (!PegBitmap::fits(g->SWidth, g->SHeight))
        return fail("GIF: a picture of " + std::to_string(g->SWidth) + " x " + std::to_string(g->SHeight)
            + " pixels is too large");
    if (g->SColorMap && g->SColorMap->Colors) {
        for (int i = 0; i < g->SColorMap->ColorCount; ++i) {
            const GifColorType& c = g->SColorMap->Colors[i];
            // Three bytes a colour, red first: a table of 4 colours becomes 12 bytes.
            mGif->globalTable.insert(mGif->globalTable.end(), { c.Red, c.Green, c.Blue });
        }
    }
    // Set last, after the size check and the table copy; from then on decode skips open and
    // continues with the same handle.
    mGif->opened = true;
    return true;
}

bool PegGifConvert::readFrame()
{
    GifFileType* g = mGif->gif;
    if (DGifGetImageDesc(g) == GIF_ERROR)
        return fail(gifError("bad image descriptor", g->Error));
    const GifImageDesc& d = g->Image;
    if (!PegBitmap::fits(d.Width, d.Height))
        return fail(
            "GIF: a frame of " + std::to_string(d.Width) + " x " + std::to_string(d.Height) + " pixels is too large");
    PegBitmap* b = PegBitmap::create(8, d.Width, d.Height);
    if (!b)
        return fail("GIF: no memory for a frame");
    // Interlaced rows arrive in four passes. For a height of 10 they are 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9, and each is written straight to its final row.
    static constexpr int start[] = { 0, 4, 2, 1 };
    static constexpr int stride[] = { 8, 8, 4, 2 };
    const int passes = d.Interlace ? 4 : 1;
    for (int p = 0; p < passes; ++p) {
        for (int y = d.Interlace ? start[p] : 0; y < d.Height; y += d.Interlace ? stride[p] : 1) {
            if (DGifGetLine(g, b->row(y), d.Width) == GIF_ERROR) {
                // The bitmap has not been handed to addFrame yet, so this is the one place that
                // can free it.
                PegBitmap::destroy(b);
                return fail(gifError("the frame's pixels are cut short", g->Error));
            }
        }
    }
    FrameInfo info;
    info.left = d.Left;
    info.top = d.Top;
    info.delay = mGif->delay;
    if (mGif->transparent != NO_TRANSPARENT_COLOR) {
        info.hasTransparency = true;
        info.transparentIndex = mGif->transparent;
        b->flags |= PegBitmap::flagTransparent;
        b->transparentColor = static_cast<std::uint32_t>(mGif->transparent);
    }
    // A graphics control applies to one image, so it is cleared before the next record is read.
    mGif->delay = 0;
    mGif->transparent = NO_TRANSPARENT_COLOR;
    // The frame's own table takes precedence over the global one. colorsOf copies the entries, so
    // the frame does not depend on giflib's memory.
    return addFrame(b, info, colorsOf(d.ColorMap ? d.ColorMap : g->SColorMap));
}

bool PegGifConvert::readExtension()
{
    GifFileType* g = mGif->gif;
    int code = 0;
    GifByteType* ext = nullptr;
    if (DGifGetExtension(g, &code, &ext) == GIF_ERROR)
        return fail(gifError("bad extension", g->Error));
    bool firstBlock = true;
    while (ext) {
        // The first byte of a block is its length and the data starts at ext + 1, so the length is
        // checked before the content is read.
        if (code == GRAPHICS_EXT_FUNC_CODE && firstBlock && ext[0] >= 4) {
            GraphicsControlBlock gcb;
            if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) {
                mGif->delay = gcb.DelayTime;
                mGif->transparent = gcb.TransparentColor;
            }
        } else if (code == APPLICATION_EXT_FUNC_CODE && firstBlock && ext[0] == 11
            && (std::memcmp(ext + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(ext + 1, "ANIMEXTS1.0", 11) == 0)) {
            mGif->animated = true;
        }
        firstBlock = false;
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR)
            return fail(gifError("bad extension", g->Error));
    }
    return true;
}

bool PegGifConvert::decode()
{
    if (!mGif->opened && !open())
        return false;
    // The test comes before each record, so once enough frames are done the rest of the stream,
    // its terminator included, is left for a later call.
    while (wantsMore()) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(mGif->gif, &type) == GIF_ERROR)
            return fail(gifError("the data ends", mGif->gif->Error));
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            if (!readFrame())
                return false;
            break;
        case EXTENSION_RECORD_TYPE:
            if (!readExtension())
                return false;
            break;
        case TERMINATE_RECORD_TYPE:
            return endImage();
        default:
            return fail("GIF: unknown record");
        }
    }
    return true;
}
