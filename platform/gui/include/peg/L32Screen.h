#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "peg/PegScreen.h"
#include "platform/os/SystemMemory.h"

struct PegGlyph;

// The kit's 32-bit linear screen over any rectangle: width right - left + 1,
// height bottom - top + 1, rows of rowWidth() pixels (the width rounded up
// to 4) reached through a row table, pixels 0x00RRGGBB addressed in screen
// coordinates.
//
// A screen with two frames (the process-wide one) draws into the drawing
// frame; the outermost endDraw copies the area it drew to the shown frame
// and presents that area. An off-screen screen has one frame that is both.
//
// A pass draws into the screen, clipped to its thing's clip rectangle, the
// invalid area and the screen, or into a 32-bit bitmap in the bitmap's own
// coordinates, clipped to the bitmap; a pass begun inside a bitmap pass goes
// on drawing into that bitmap. Drawing outside a pass is a program fault:
// it is reported and nothing is drawn.
//
// Colour words are 0xTTRRGGBB: T 0 writes the colour, any other T blends
// each channel as old * T / 255 + colour * (255 - T) / 255, each product
// truncated on its own.
//
// Everything runs on the kit's thread except capture of a screen with a
// shown frame, which any thread may call: it copies from the shown frame
// under the lock the end of a pass takes for its copy.
class L32Screen : public PegScreen {
public:
    enum class Frames { drawingAndShown, single };

    explicit L32Screen(const PegRect& rect, Frames frames = Frames::drawingAndShown);
    ~L32Screen() override;

    void beginDraw(PegThing* thing) override;
    void beginDraw(PegThing* thing, PegBitmap* into) override;
    void endDraw() override;
    bool isDrawing() const override { return !mPasses.empty(); }
    void invalidate(const PegRect& rect) override;

    // Width 1 steps the longer axis one pixel at a time, the other in 16.16
    // fixed point from the middle of the first pixel; wider lines put a
    // square pen of that width on every step.
    void line(int x1, int y1, int x2, int y2, const PegColor& color, int width = 1) override;
    void patternLine(int x1, int y1, int x2, int y2, const PegColor& color, int width, std::uint32_t pattern) override;
    // Frame width 0 fills the rectangle with the background when the flags
    // fill; wider frames lie inside the rectangle.
    void rectangle(const PegRect& rect, const PegColor& color, int frameWidth = 1) override;
    // The pixels whose middles lie in the ellipse inscribed in rect, the
    // border those outside the one inscribed in rect inset by frameWidth.
    void ellipse(const PegRect& rect, const PegColor& color, int frameWidth = 1) override;
    // Filled even-odd at the pixels' middles; the border is the closed line.
    void polygon(const PegPoint* points, int count, const PegColor& color, int frameWidth = 1) override;
    // 8 bits through the bitmap's palette (else the screen's), 16 bits as
    // 5-6-5, 24 and 32 bits; with the transparent flag the transparent index
    // or colour key is skipped. Other depths draw nothing. Effect 1 lays a
    // soft shadow of two copies 2 and 1 pixels down and right under the
    // picture, effect 3 draws it grey, any other plainly.
    void bitmap(const PegPoint& where, const PegBitmap* bitmap, int effect = 0) override;

    int textWidth(const char* text, const PegFont* font, int count = -1) override;
    int textHeight(const char* text, const PegFont* font) override;
    // The glyphs' top left at where, the baseline ascent lines below; with
    // the fill flag the text's box is filled with the background first.
    void drawText(
        const PegPoint& where, const char* text, const PegColor& color, const PegFont* font, int count = -1) override;

    // 32 bits, transparent colour 0xFFFFFE: with transparency flags 0x12 and
    // every pixel 0xFFFFFE, else flags 0x02 and every pixel 0.
    PegBitmap* createBitmap(int width, int height, bool transparency) override;
    void destroyBitmap(PegBitmap* bitmap) override;
    PegBitmap* capture(const PegRect& rect) override;
    std::uint32_t getPixel(int x, int y) override;
    // Row y of the drawing frame from its first pixel (x = left).
    std::uint32_t* drawingRow(int y) override;

    // The level scales what is presented, never the frames.
    void setLevel(int percent) override;
    int getLevel() const override { return mLevel; }

    void setPalette(const std::uint32_t* colors, int count) override;
    const std::uint32_t* palette() const { return mPalette.data(); }

    int rowWidth() const { return mRowWidth; }
    PegPoint center() const { return mCenter; }
    bool hasShownFrame() const { return !mShown.empty(); }

    // For the host that shows the screen: rect of the shown frame (clipped to
    // the screen) into out, stride pixels a row, each channel scaled by the
    // level (level / 100, at most 255).
    void copyShown(const PegRect& rect, std::uint32_t* out, int stride) const;

    // The set-up tables: blend(a, b) = a * b / 255, and the fixed palette,
    // index r * 32 + g * 4 + b over the levels 00 22 44 66 99 BB DD FF (red,
    // green) and 00 44 BB FF (blue).
    static std::uint8_t blend(int a, int b);
    static const std::array<std::uint32_t, 256>& fixedPalette();
    // The colour rule on one pixel.
    static std::uint32_t mix(std::uint32_t old, std::uint32_t color);
    // The colour effect 3 draws a picture's pixel in.
    static std::uint32_t greyed(std::uint32_t color);

private:
    struct Surface {
        std::uint32_t* base = nullptr;
        int stride = 0; // pixels a row
        int originX = 0; // the coordinates of base
        int originY = 0;
        PegRect bounds; // in drawing coordinates
        bool screen = false;
    };
    struct Pass {
        PegThing* thing;
        Surface surface;
        PegRect clip;
    };

    bool drawable();
    const Pass& pass() const { return mPasses.back(); }
    void put(int x, int y, std::uint32_t color);
    void span(int x1, int x2, int y, std::uint32_t color);
    void fill(const PegRect& r, std::uint32_t color);
    template <typename Plot> static void step(int x1, int y1, int x2, int y2, Plot plot);
    void pen(int x, int y, int width, std::uint32_t color);
    void drawGlyph(const PegGlyph& g, int x, int y, std::uint32_t color);
    void presentLevelChange();

    Frames mFrames;
    int mRowWidth;
    PegPoint mCenter;
    // Frame memory, outside the machine's heap.
    platform::os::SystemVector<std::uint32_t> mDrawing;
    platform::os::SystemVector<std::uint32_t> mShown;
    std::vector<std::uint32_t*> mRows;
    std::array<std::uint32_t, 256> mPalette;
    std::vector<Pass> mPasses;
    PegRect mInvalid;
    PegRect mDirty;
    int mLevel = 100;
    mutable std::mutex mFrameMutex;
};
