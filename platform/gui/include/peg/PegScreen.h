#pragma once

#include <cstdint>

#include "peg/PegTypes.h"

class PegThing;

// What the kit and the widgets draw through. Drawing happens in passes:
// beginDraw and endDraw nest, each primitive is clipped to the thing of the
// innermost pass, the invalid area and the screen, and the outermost endDraw
// shows what was drawn (present). A pass may draw into a bitmap instead of
// the screen. Colour words are 0xTTRRGGBB; T is a transparency.
class PegScreen {
public:
    explicit PegScreen(const PegRect& rect)
        : mRect(rect)
    {
    }
    virtual ~PegScreen();
    PegScreen(const PegScreen&) = delete;
    PegScreen& operator=(const PegScreen&) = delete;

    const PegRect& screenRect() const { return mRect; }
    int width() const { return mRect.width(); }
    int height() const { return mRect.height(); }

    // Passes.
    virtual void beginDraw(PegThing* thing) = 0;
    virtual void beginDraw(PegThing* thing, PegBitmap* into) = 0;
    virtual void endDraw() = 0;
    virtual bool isDrawing() const = 0;
    // Adds rect to the area the next pass may paint.
    virtual void invalidate(const PegRect& rect) = 0;

    // Primitives.
    virtual void line(int x1, int y1, int x2, int y2, const PegColor& color, int width = 1) = 0;
    // pattern: one bit per pixel along the line, the lowest first, repeated.
    virtual void patternLine(int x1, int y1, int x2, int y2, const PegColor& color, int width, std::uint32_t pattern)
        = 0;
    // frameWidth 0 fills only; otherwise a frame in the foreground, filled
    // inside with the background when the flags fill.
    virtual void rectangle(const PegRect& rect, const PegColor& color, int frameWidth = 1) = 0;
    // Inscribed in rect: border in the foreground, fill in the background.
    virtual void ellipse(const PegRect& rect, const PegColor& color, int frameWidth = 1) = 0;
    virtual void polygon(const PegPoint* points, int count, const PegColor& color, int frameWidth = 1) = 0;
    // effect 0 plain, 1 soft shadow, 3 grey.
    virtual void bitmap(const PegPoint& where, const PegBitmap* bitmap, int effect = 0) = 0;

    // Text: count -1 is the whole text.
    virtual int textWidth(const char* text, const PegFont* font, int count = -1) = 0;
    virtual int textHeight(const char* text, const PegFont* font) = 0;
    virtual void drawText(
        const PegPoint& where, const char* text, const PegColor& color, const PegFont* font, int count = -1)
        = 0;

    // Bitmaps of the screen's pixel kind.
    virtual PegBitmap* createBitmap(int width, int height, bool transparency) = 0;
    virtual void destroyBitmap(PegBitmap* bitmap) = 0;
    // A copy of the shown picture over rect; the caller destroys it.
    virtual PegBitmap* capture(const PegRect& rect) = 0;
    // The drawing frame's pixel at (x, y), and its row y (null outside).
    virtual std::uint32_t getPixel(int x, int y) = 0;
    virtual std::uint32_t* drawingRow(int y) = 0;

    // The display level in percent, 100 at start; a change redraws in full.
    virtual void setLevel(int percent) = 0;
    virtual int getLevel() const = 0;

    // 256 colour words for the palette bitmaps.
    virtual void setPalette(const std::uint32_t* colors, int count) = 0;

protected:
    // Hooks of a screen shown in a window: the outermost endDraw calls
    // present with the area it changed; setPalette calls paletteChanged.
    virtual void present(const PegRect& dirty);
    virtual void paletteChanged();

private:
    PegRect mRect;
};
