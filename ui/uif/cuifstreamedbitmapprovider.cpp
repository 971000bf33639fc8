/*
 * Decodes image data from memory or from a reader into a bitmap the provider owns, and writes
 * bitmaps out as peg or bmp streams. Both ways of loading first unload the old picture, then let a
 * converter pull its input through a feed callback, and takeDecoded applies the transparent
 * colour, which therefore has to be set before decoding. Raw peg data is unpacked here without a
 * converter. A gif from a reader goes to an animated gif provider, which then answers for bitmap,
 * drawing and animation. The loadable provider loads by name on first use, with a placeholder as
 * fallback, and tells the cache about its use.
 */
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "frame/ossi/ossiassert.h"
#include "peg/PegBitmap.h"
#include "peg/PegImageConvert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uif/cuifanimatedgifprovider.h"
#include "ui/uif/cuifbitmapcbregistry.h"
#include "ui/uif/cuifbitmapprovidercache.h"
#include "ui/uif/cuifimageerror.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/uiftrace.h"

namespace UIF {

namespace {

    // The most that is offered to a converter in one go when the whole image is already in memory.
    constexpr std::size_t kMemoryPiece = 32000;
    constexpr std::size_t kReaderPiece = 4096;

    // Compares three characters and no more, so it takes a reader's type string as well as the
    // start of an image buffer, which has no terminating zero. Other types give null.
    std::unique_ptr<PegImageConvert> makeConverter(const char* type)
    {
        if (std::strncmp(type, "png", 3) == 0)
            return std::make_unique<PegPngConvert>();
        if (std::strncmp(type, "gif", 3) == 0)
            return std::make_unique<PegGifConvert>();
        if (std::strncmp(type, "bmp", 3) == 0)
            return std::make_unique<PegBmpConvert>();
        return nullptr;
    }

    // Runs a converter to its first bitmap; errors are reported and stop it.
    PegBitmap* runConverter(PegImageConvert& converter, int frames, const std::function<bool()>& feed, bool& ok)
    {
        converter.configure(0, 1600, 0);
        // The callback refers to feed, which does not outlive this call, so the converter must not
        // read again after runConverter returns.
        converter.setCallback([&feed](PegImageConvert& c, PegImageConvert::Event event) {
            switch (event) {
            case PegImageConvert::Event::dataRequest:
                return feed();
            case PegImageConvert::Event::error:
                reportImageError(c.errorText());
                return false;
            default:
                return true;
            }
        });
        ok = converter.readImage(frames) == 1;
        if (!ok)
            return nullptr;
        converter.complete();
        // ok and the bitmap are separate answers: a run can end well without a frame, which gives
        // ok true and null. Of several frames the first is taken, and it then belongs to the
        // caller.
        return converter.frameCount() > 0 ? converter.takeBitmap(0) : nullptr;
    }

    // Goes from the last byte down, so the first byte ends up lowest: 0x40 0x01 gives 0x01, then
    // 0x0140 = 320. Takes at most 4 bytes.
    std::uint32_t readLe(const std::uint8_t* p, int bytes)
    {
        std::uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    }

    // The counterpart of readLe; it moves p past what it wrote. 320 in 2 bytes becomes 0x40 0x01,
    // and higher bits that do not fit are dropped.
    void putLe(std::uint8_t*& p, std::uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            *p++ = static_cast<std::uint8_t>(v >> (8 * i));
    }

    // 0 for depths such as 1, 2 and 4, whose pixels do not fill whole bytes; toPegStream then
    // writes a header without pixels.
    int rawBytesPerPixel(int bits)
    {
        switch (bits) {
        case 8:
            return 1;
        case 16:
            return 2;
        case 24:
            return 3;
        case 32:
            return 4;
        default:
            return 0;
        }
    }

} // namespace

CUIFStreamedBitmapProvider::CUIFStreamedBitmapProvider(const char* name, bool cached)
    : mName(name != nullptr ? name : "")
{
    // mCached records whether the cache took the provider, so that the destructor removes it just
    // in that case.
    if (cached)
        mCached = CUIFBitmapProviderCache::getInstance().add(this);
}

CUIFStreamedBitmapProvider::CUIFStreamedBitmapProvider(const char* name)
    : mName(name != nullptr ? name : "")
{
}

CUIFStreamedBitmapProvider::~CUIFStreamedBitmapProvider()
{
    if (mCached)
        CUIFBitmapProviderCache::getInstance().remove(this);
    freeBitmap();
}

// A table of 8 red, 8 green and 4 blue levels, index = red * 32 + green * 4 + blue. Index 224 is 7
// * 32, pure red 0xFF0000; index 255 is 224 + 28 + 3, white. It is built on the first call and
// stays valid for the rest of the program.
const std::uint32_t* CUIFStreamedBitmapProvider::getFixedPalette()
{
    static const std::array<std::uint32_t, 256> palette = [] {
        constexpr std::uint8_t rg[8] = { 0x00, 0x22, 0x44, 0x66, 0x99, 0xBB, 0xDD, 0xFF };
        constexpr std::uint8_t b[4] = { 0x00, 0x44, 0xBB, 0xFF };
        std::array<std::uint32_t, 256> p {};
        for (int r = 0; r < 8; ++r) {
            for (int g = 0; g < 8; ++g) {
                for (int bl = 0; bl < 4; ++bl)
                    p[static_cast<std::size_t>(r * 32 + g * 4 + bl)]
                        = (std::uint32_t { rg[r] } << 16) | (std::uint32_t { rg[g] } << 8) | b[bl];
            }
        }
        return p;
    }();
    return palette.data();
}

// Takes ownership of the bitmap. It overwrites mBitmap without freeing it, so the caller must have
// unloaded the old one.
void CUIFStreamedBitmapProvider::takeDecoded(PegBitmap* bitmap)
{
    mBitmap = bitmap;
    if (mBitmap == nullptr)
        return;
    if (mApplyTransparent) {
        mBitmap->flags |= PegBitmap::flagTransparent;
        mBitmap->transparentColor = mTransparentColor.getWord() & 0xFFFFFFu;
    } else {
        // Without a colour set by the owner, transparency the decoder may have found in the image
        // is switched off.
        mBitmap->flags &= static_cast<std::uint8_t>(~PegBitmap::flagTransparent);
    }
}

// The image needs a three-letter type tag in front, as toBmpStream writes it. The buffer is read
// during this call only. A gif loaded this way becomes a still picture, as no gif provider is made
// here.
bool CUIFStreamedBitmapProvider::initFromStream(const std::uint8_t* buffer, std::uint32_t length)
{
    // Done before the checks, so even a refused buffer leaves the provider empty and not with the
    // old picture.
    unloadBitmap();
    if (buffer == nullptr || length < 4)
        return false;
    if (std::memcmp(buffer, "peg", 3) == 0)
        return decodeRaw(buffer, length);
    std::unique_ptr<PegImageConvert> converter = makeConverter(reinterpret_cast<const char*>(buffer));
    if (!converter)
        return false;
    // The converter gets the data behind the tag.
    std::size_t pos = 3;
    PegImageConvert* c = converter.get();
    auto feed = [&]() {
        if (pos >= length) {
            // Running out of data is not an error here: the converter is told that the input ends
            // and decides what that means.
            c->endInput();
            return true;
        }
        // pos moves by what the converter took, and the rest is offered again at the next request.
        // If it takes everything, a buffer of 70003 bytes goes out as 32000, 32000 and 6000.
        pos += c->offer(buffer + pos, std::min<std::size_t>(length - pos, kMemoryPiece));
        return true;
    };
    bool ok = false;
    takeDecoded(runConverter(*converter, 100, feed, ok));
    if (mBitmap == nullptr)
        traceUIF(TCSI::eTraceWarning, "UIF::CUIFStreamedBitmapProvider::initFromStream(...)    invalid bitmap!!!");
    return ok;
}

// The header is 13 bytes: tag, flags (3), depth (4), width (5-6), height (7-8) and a colour
// (9-12), as toPegStream writes it. The colour is not read; the key is set from the depth instead.
// The result has 32 bits per pixel whatever the source depth.
bool CUIFStreamedBitmapProvider::decodeRaw(const std::uint8_t* buffer, std::uint32_t length)
{
    if (length < 13)
        return false;
    const std::uint8_t flags = buffer[3];
    const int bits = buffer[4];
    const int width = static_cast<int>(readLe(buffer + 5, 2));
    const int height = static_cast<int>(readLe(buffer + 7, 2));
    // The size comes from the image's bytes: checked before it is allocated.
    if (width == 0 || height == 0 || !PegBitmap::fits(width, height))
        return false;
    PegBitmap* bitmap = PegBitmap::create(32, width, height);
    if (bitmap == nullptr)
        return false;
    bitmap->flags = static_cast<std::uint8_t>(flags | PegBitmap::flagTransparent);
    const std::uint8_t* p = buffer + 13;
    const std::uint8_t* end = buffer + length;
    // Multiplied in 64 bits, since two 16-bit sides can exceed the range of int.
    const long long count = static_cast<long long>(width) * height;
    std::uint32_t* out = reinterpret_cast<std::uint32_t*>(bitmap->pixels);
    std::uint32_t key = 0;
    if (bits == 32) {
        // The smaller of the pixels wanted and the whole pixels present, so short data ends the
        // loop and not a read past the buffer: 200 bytes are 50 pixels here, 66 at 24 bits. The
        // remaining pixels stay as create left them.
        const long long n = std::min<long long>(count, (end - p) / 4);
        for (long long i = 0; i < n; ++i, p += 4)
            out[i] = readLe(p, 4);
        key = 0xFFFFFF;
    } else if (bits == 24) {
        const long long n = std::min<long long>(count, (end - p) / 3);
        for (long long i = 0; i < n; ++i, p += 3)
            out[i] = (std::uint32_t { p[0] } << 16) | (std::uint32_t { p[1] } << 8) | p[2];
        key = 0xFFFFFF;
    } else if (bits == 16) {
        const long long n = std::min<long long>(count, (end - p) / 2);
        for (long long i = 0; i < n; ++i, p += 2) {
            // High byte first, 5 bits red, 6 green, 5 blue. The bits are moved to the top of their
            // channels and the low ones stay zero.
            const std::uint32_t v = (std::uint32_t { p[0] } << 8) | p[1];
            out[i] = (((v >> 8) & 0xF8u) << 16) | (((v >> 3) & 0xFCu) << 8) | ((v << 3) & 0xF8u);
        }
        // What white becomes in this conversion: 0xFFFF gives 0xF8, 0xFC, 0xF8. A key of 0xFFFFFF
        // would match no pixel.
        key = 0xF8FCF8;
    } else {
        // Any other depth is read as one byte per pixel: 3 bits red, 3 green, 2 blue. White, 0xFF,
        // becomes 0xE0E0C0, hence the key below.
        const long long n = std::min<long long>(count, end - p);
        for (long long i = 0; i < n; ++i, ++p) {
            const std::uint32_t v = *p;
            out[i] = ((v & 0xE0u) << 16) | (((v << 3) & 0xE0u) << 8) | ((v << 6) & 0xC0u);
        }
        key = 0xE0E0C0;
    }
    bitmap->transparentColor = key;
    // Stored without takeDecoded, so a transparent colour set on the provider has no effect on raw
    // images.
    mBitmap = bitmap;
    return true;
}

// Takes ownership of the reader, which must come from new: it is deleted here on the early returns
// too, or passed on to the gif provider.
bool CUIFStreamedBitmapProvider::initFromReader(IStreamReader* reader)
{
    unloadBitmap();
    if (reader == nullptr)
        return false;
    std::unique_ptr<IStreamReader> owned(reader);
    const char* type = reader->getType();
    if (type == nullptr)
        return false;
    if (std::strcmp(type, "gif") == 0) {
        // Stays in place even if load fails; the next unloadBitmap or freeBitmap deletes it.
        mGif = new CUIFAnimatedGifProvider(this);
        return mGif->load(owned.release());
    }
    // Leaves just the types makeConverter knows, so the converter below is not null.
    if (std::strcmp(type, "png") != 0 && std::strcmp(type, "bmp") != 0)
        return false;
    std::unique_ptr<PegImageConvert> converter = makeConverter(type);
    std::vector<std::uint8_t> staging(kReaderPiece);
    std::size_t filled = 0;
    std::size_t used = 0;
    PegImageConvert* c = converter.get();
    auto feed = [&]() {
        // Reads again only when the converter has used up the buffer. If it takes 4000 of 4096
        // bytes, the next request offers the other 96 without a read. A read of 0 bytes is the end
        // of the input.
        if (used >= filled) {
            filled = reader->read(staging.data(), static_cast<std::uint32_t>(staging.size()));
            used = 0;
            if (filled == 0) {
                c->endInput();
                return true;
            }
        }
        used += c->offer(staging.data() + used, filled - used);
        return true;
    };
    bool ok = false;
    takeDecoded(runConverter(*converter, 1, feed, ok));
    // Stricter than initFromStream: a run without a bitmap counts as failed, which lets the
    // loadable provider turn to its placeholder.
    return ok && mBitmap != nullptr;
}

// Nothing is copied or decoded yet. The buffer must stay valid as long as getBitmap may be called,
// since after freeBitmap it is decoded again. A picture already loaded stays until it is freed.
void CUIFStreamedBitmapProvider::setStream(const std::uint8_t* buffer, std::uint32_t length)
{
    mStream = buffer;
    mStreamLength = length;
}

PegBitmap* CUIFStreamedBitmapProvider::getBitmap()
{
    if (mGif != nullptr)
        return mGif->getBitmap();
    if (mBitmap != nullptr)
        return mBitmap;
    if (mStream != nullptr) {
        // The result is not needed: a failed decode leaves no bitmap, so null is returned and the
        // next call tries again.
        initFromStream(mStream, mStreamLength);
        return mGif != nullptr ? mGif->getBitmap() : mBitmap;
    }
    return nullptr;
}

// Unlike getBitmap it does not start a load.
bool CUIFStreamedBitmapProvider::isLoaded() const
{
    return mBitmap != nullptr || (mGif != nullptr && mGif->getBitmap() != nullptr);
}

std::uint32_t CUIFStreamedBitmapProvider::getMemorySize() const
{
    if (mBitmap == nullptr)
        return 0;
    // Width * height * depth in bits, then bytes: 320 * 240 * 32 / 8 = 307200.
    return static_cast<std::uint32_t>(mBitmap->width) * mBitmap->height * mBitmap->bitsPerPixel / 8;
}

// Answers whether a still bitmap was freed; a deleted gif provider does not count. The stream from
// setStream is kept, so the picture can be decoded again, and a repeated call does nothing.
bool CUIFStreamedBitmapProvider::freeBitmap()
{
    const bool freed = mBitmap != nullptr;
    if (mBitmap != nullptr) {
        PegBitmap::destroy(mBitmap);
        mBitmap = nullptr;
    }
    delete mGif;
    mGif = nullptr;
    return freed;
}

// The step before a new picture is loaded. It also reports the provider to the callback registry,
// which freeBitmap alone does not do.
void CUIFStreamedBitmapProvider::unloadBitmap()
{
    freeBitmap();
    CUIFBitmapCBRegistry::providerGone(this);
}

bool CUIFStreamedBitmapProvider::isAnimated() { return mGif != nullptr && mGif->isAnimated(); }

void CUIFStreamedBitmapProvider::draw(
    PegThing* thing, const CUIFAlignment& alignment, std::int32_t drawMode, const PegRect& clip, PegRect& placed)
{
    // A gif provider without a frame to show is passed over, and the base class draws.
    if (mGif != nullptr && mGif->getBitmap() != nullptr) {
        mGif->draw(thing, alignment, drawMode, clip, placed);
        return;
    }
    IUIFBitmapProvider::draw(thing, alignment, drawMode, clip, placed);
}

// The animation calls do not load anything: until a gif has been loaded they have no effect, and
// onDrag answers false.
void CUIFStreamedBitmapProvider::startAnimation(IUIFBitmapCB* callback)
{
    if (mGif != nullptr)
        mGif->startAnimation(callback);
}

void CUIFStreamedBitmapProvider::togglePlayPause(IUIFBitmapCB* callback)
{
    if (mGif != nullptr)
        mGif->togglePlayPause(callback);
}

bool CUIFStreamedBitmapProvider::onDrag(IUIFBitmapCB* callback, std::int32_t flag, std::int32_t distance)
{
    return mGif != nullptr && mGif->onDrag(callback, flag, distance);
}

// Only 255 and 224 are treated as indexes, with the colours the fixed palette has there; other
// values are taken as the colour itself. It takes effect at the next decode through a converter,
// not on a bitmap already loaded.
void CUIFStreamedBitmapProvider::setTransparentPaletteIndex(std::uint32_t value)
{
    mApplyTransparent = true;
    if (value == 255)
        mTransparentColor = CUIFColor(0xFFFFFFu);
    else if (value == 224)
        mTransparentColor = CUIFColor(0xFF0000u);
    else
        mTransparentColor = CUIFColor(value);
}

void CUIFStreamedBitmapProvider::setTransparentColorValue(const CUIFColor& color)
{
    mApplyTransparent = true;
    mTransparentColor = color;
}

// The caller owns the result and frees it with delete[]. The 13 header bytes are 3 tag, 1 flags, 1
// depth, 2 width, 2 height and 4 colour; a 10 x 4 bitmap at 16 bits gives 13 + 80 = 93.
std::uint8_t* CUIFStreamedBitmapProvider::toPegStream(const PegBitmap* bitmap, std::uint32_t& length)
{
    ZEL_ASSERT(bitmap != nullptr);
    length = 0;
    if (bitmap == nullptr)
        return nullptr;
    const std::uint32_t bytes = static_cast<std::uint32_t>(bitmap->width) * bitmap->height
        * static_cast<std::uint32_t>(rawBytesPerPixel(bitmap->bitsPerPixel));
    length = 13 + bytes;
    auto* out = new std::uint8_t[length];
    std::uint8_t* p = out;
    *p++ = 'p';
    *p++ = 'e';
    *p++ = 'g';
    *p++ = bitmap->flags;
    *p++ = bitmap->bitsPerPixel;
    putLe(p, bitmap->width, 2);
    putLe(p, bitmap->height, 2);
    putLe(p, bitmap->transparentColor, 4);
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap->width) * rawBytesPerPixel(bitmap->bitsPerPixel);
    for (int y = 0; y < bitmap->height && rowBytes > 0; ++y, p += rowBytes) {
        // A bitmap without pixels is written as zeros, so that the length still matches the
        // header.
        if (bitmap->pixels != nullptr)
            std::memcpy(p, bitmap->row(y), rowBytes);
        else
            std::memset(p, 0, rowBytes);
    }
    return out;
}

// Writes a complete BMP file behind the tag "bmp", which initFromStream expects. length counts the
// three tag bytes, the size in the file header does not. The caller frees the result with
// delete[].
std::uint8_t* CUIFStreamedBitmapProvider::toBmpStream(const PegBitmap* bitmap, std::uint32_t& length)
{
    ZEL_ASSERT(bitmap != nullptr);
    length = 0;
    if (bitmap == nullptr)
        return nullptr;
    const int w = bitmap->width;
    const int h = bitmap->height;
    const int depth = bitmap->bitsPerPixel;
    std::uint32_t rowBytes = 0;
    std::uint32_t entries = 0;
    std::uint32_t offset = 0;
    int outDepth = depth;
    // offset is where the pixels start: 14 + 40 header bytes plus 4 per palette entry, so 54 + 2 *
    // 4 = 62, 54 + 16 * 4 = 118 and 54 + 256 * 4 = 1078.
    switch (depth) {
    case 1:
        rowBytes = static_cast<std::uint32_t>(w + 7) / 8;
        entries = 2;
        offset = 62;
        break;
    // Depth 2 is widened to 4 bits per pixel, two pixels to a byte; 5 pixels need 3 bytes.
    case 2:
    case 4:
        rowBytes = static_cast<std::uint32_t>(w + 1) / 2;
        entries = 16;
        offset = 118;
        outDepth = 4;
        break;
    case 8:
        rowBytes = static_cast<std::uint32_t>(w);
        entries = 256;
        offset = 1078;
        break;
    case 16:
        rowBytes = static_cast<std::uint32_t>(w) * 2;
        offset = 54;
        break;
    case 24:
        rowBytes = static_cast<std::uint32_t>(w) * 3;
        offset = 54;
        break;
    case 32:
        rowBytes = static_cast<std::uint32_t>(w) * 3;
        offset = 54;
        outDepth = 24;
        break;
    default:
        return nullptr;
    }
    // BMP rows are filled up to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as
    // 16.
    const std::uint32_t padded = (rowBytes + 3) / 4 * 4;
    const std::uint32_t image = padded * static_cast<std::uint32_t>(h);
    const std::uint32_t fileSize = offset + image;
    length = fileSize + 3;
    // The parentheses zero the array. The row padding relies on it, and so does the 2-bit case,
    // which only ORs bits in.
    auto* out = new std::uint8_t[length]();
    std::uint8_t* p = out;
    *p++ = 'b';
    *p++ = 'm';
    *p++ = 'p';
    *p++ = 'B';
    *p++ = 'M';
    putLe(p, fileSize, 4);
    putLe(p, 0, 4);
    putLe(p, offset, 4);
    putLe(p, 40, 4);
    putLe(p, static_cast<std::uint32_t>(w), 4);
    // A positive height means that the bottom row comes first, which is why the pixel loop runs
    // from h - 1 down.
    putLe(p, static_cast<std::uint32_t>(h), 4);
    putLe(p, 1, 2);
    putLe(p, static_cast<std::uint32_t>(outDepth), 2);
    putLe(p, 0, 4);
    putLe(p, image, 4);
    putLe(p, 0, 4);
    putLe(p, 0, 4);
    putLe(p, entries, 4);
    putLe(p, entries, 4);
    const std::uint32_t* palette = getFixedPalette();
    for (std::uint32_t i = 0; i < entries; ++i) {
        // A 2-bit source has values 0 to 3, so the other 12 of the 16 entries are black. Entries
        // are stored as blue, green, red, zero.
        const std::uint32_t c = (depth == 2 && i > 3) ? 0 : palette[i];
        *p++ = static_cast<std::uint8_t>(c);
        *p++ = static_cast<std::uint8_t>(c >> 8);
        *p++ = static_cast<std::uint8_t>(c >> 16);
        *p++ = 0;
    }
    if (bitmap->pixels == nullptr)
        return out;
    for (int y = h - 1; y >= 0; --y, p += padded) {
        const std::uint8_t* src = bitmap->row(y);
        switch (depth) {
        case 2:
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel is in the top bits. x = 5 reads byte 1, shifted by 6 - 2 = 4,
                // and goes to the low half of output byte 2.
                const int v = (src[x / 4] >> (6 - 2 * (x % 4))) & 0x3;
                p[x / 2] |= static_cast<std::uint8_t>((x % 2 == 0) ? v << 4 : v);
            }
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                // The top byte is dropped, and the rest is stored as blue, green, red.
                const std::uint32_t c = reinterpret_cast<const std::uint32_t*>(src)[x];
                p[3 * x] = static_cast<std::uint8_t>(c);
                p[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
                p[3 * x + 2] = static_cast<std::uint8_t>(c >> 16);
            }
            break;
        default:
            // Bounded by both row lengths, so neither the source row nor the output row is
            // overrun.
            std::memcpy(p, src, std::min<std::size_t>(rowBytes, bitmap->rowBytes()));
            break;
        }
    }
    return out;
}

CUIFLoadableBitmapProvider::CUIFLoadableBitmapProvider(const char* name)
    : CUIFStreamedBitmapProvider(name, true)
{
}

// A cached provider of another class under the same name fails the cast, and a new one is made.
// The new one enters itself in the cache through its constructor.
CUIFLoadableBitmapProvider* CUIFLoadableBitmapProvider::getByName(const char* name)
{
    if (auto* found
        = dynamic_cast<CUIFLoadableBitmapProvider*>(CUIFBitmapProviderCache::getInstance().findByName(name)))
        return found;
    return new CUIFLoadableBitmapProvider(name);
}

void CUIFLoadableBitmapProvider::setTransparentColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    setTransparentColorValue(CUIFColor(red, green, blue, 0));
}

// Tries what is loaded or was set with setStream first, and asks the factory only when that gives
// nothing.
PegBitmap* CUIFLoadableBitmapProvider::getBitmap()
{
    if (PegBitmap* bitmap = CUIFStreamedBitmapProvider::getBitmap()) {
        if (isCached())
            CUIFBitmapProviderCache::getInstance().touch(this);
        return bitmap;
    }
    IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance();
    if (factory == nullptr)
        return nullptr;
    // The reader goes to initFromReader, which deletes it and answers false for null, so an image
    // that cannot be opened ends at the placeholder too.
    if (initFromReader(factory->openBitmap(getName().c_str()))) {
        traceUIF(TCSI::eTraceInfo, "Load Image: " + getName());
    } else {
        std::uint32_t length = 0;
        const std::uint8_t* placeholder = factory->getPlaceholderBitmap(getName().c_str(), length);
        // Unloads first, which also removes a gif provider whose load has just failed; otherwise
        // getBitmap would go on asking it. A null placeholder leaves the provider empty.
        initFromStream(placeholder, length);
    }
    if (isCached())
        CUIFBitmapProviderCache::getInstance().touch(this);
    // Names the base class on purpose: a plain getBitmap() would call this function again.
    return CUIFStreamedBitmapProvider::getBitmap();
}

// The provider itself stays usable: the next getBitmap loads the picture again.
bool CUIFLoadableBitmapProvider::freeMemory() { return freeBitmap(); }

} // namespace UIF
