#pragma once

#include <cstdint>
#include <string>

#include "ui/uif/cuifcolor.h"
#include "ui/uif/iuifbitmapprovider.h"
#include "ui/uif/iuifstreamreader.h"

struct PegBitmap;

namespace UIF {

class CUIFAnimatedGifProvider;

// A provider that decodes its picture from a tagged image buffer ("png",
// "gif", "bmp" or "peg" and the image's bytes) or from a stream reader. A
// GIF read from a reader is animated by a delegate. Cached providers stay
// findable by name in the provider cache from construction to destruction.
//
// Decoding failures leave the provider without a picture (draw falls back
// to drawDirect); sizes read from image bytes are checked before anything
// is allocated for them. UI thread only.
class CUIFStreamedBitmapProvider : public IUIFBitmapProvider {
public:
    using IStreamReader = IUIFStreamReader;

    // cached: enters the provider cache (a name cached already is refused
    // there and the provider works uncached).
    CUIFStreamedBitmapProvider(const char* name, bool cached);
    // Never cached.
    explicit CUIFStreamedBitmapProvider(const char* name = "");
    ~CUIFStreamedBitmapProvider() override;

    bool initFromStream(const std::uint8_t* buffer, std::uint32_t length);
    // Decodes from reader, which it deletes.
    bool initFromReader(IStreamReader* reader);
    // An encoded tagged buffer (not owned) to decode from on first need.
    void setStream(const std::uint8_t* buffer, std::uint32_t length);

    PegBitmap* getBitmap() override;
    bool isLoaded() const;
    std::uint32_t getMemorySize() const;
    // Frees the decoded picture and the GIF delegate; whether a decoded
    // picture was freed.
    bool freeBitmap();
    // freeBitmap, and the provider leaves the bitmap-callback registry.
    virtual void unloadBitmap();

    bool isAnimated() override;
    void draw(PegThing* thing, const CUIFAlignment& alignment, std::int32_t drawMode, const PegRect& clip,
        PegRect& placed) override;
    void startAnimation(IUIFBitmapCB* callback) override;
    void togglePlayPause(IUIFBitmapCB* callback) override;
    bool onDrag(IUIFBitmapCB* callback, std::int32_t flag, std::int32_t distance) override;

    // 255 white, 224 pure red, any other value the colour word itself.
    void setTransparentPaletteIndex(std::uint32_t value);
    void setTransparentColorValue(const CUIFColor& color);
    const CUIFColor& getTransparentColor() const { return mTransparentColor; }
    bool appliesTransparentColor() const { return mApplyTransparent; }

    const std::string& getName() const { return mName; }
    bool isCached() const { return mCached; }
    CUIFAnimatedGifProvider* getGifDelegate() const { return mGif; }

    // New tagged buffers of a bitmap record ("bmp" and a BMP file, "peg"
    // and the raw form); the caller owns the buffer (delete[]). A missing
    // bitmap is reported and gives none; so does a depth the form lacks.
    static std::uint8_t* toBmpStream(const PegBitmap* bitmap, std::uint32_t& length);
    static std::uint8_t* toPegStream(const PegBitmap* bitmap, std::uint32_t& length);

    // The fixed 256-colour palette (words 0x00RRGGBB).
    static const std::uint32_t* getFixedPalette();

protected:
    PegBitmap* getDecodedBitmap() const { return mBitmap; }
    // Takes the first bitmap of a converter with the transparent-colour rule.
    void takeDecoded(PegBitmap* bitmap);

private:
    bool decodeRaw(const std::uint8_t* buffer, std::uint32_t length);

    std::string mName;
    bool mCached = false;
    PegBitmap* mBitmap = nullptr;
    const std::uint8_t* mStream = nullptr;
    std::uint32_t mStreamLength = 0;
    CUIFColor mTransparentColor { 0xFFFFFFu };
    bool mApplyTransparent = false;
    CUIFAnimatedGifProvider* mGif = nullptr;
};

// A named, cached provider whose picture comes from the bitmap stream
// factory on first use; a picture that cannot be had is the factory's
// placeholder.
class CUIFLoadableBitmapProvider : public CUIFStreamedBitmapProvider {
public:
    explicit CUIFLoadableBitmapProvider(const char* name);

    // The cached loadable provider of that name, else a new one (cached).
    // No reference is added.
    static CUIFLoadableBitmapProvider* getByName(const char* name);

    void setTransparentColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    PegBitmap* getBitmap() override;
    bool freeMemory() override;
};

} // namespace UIF
