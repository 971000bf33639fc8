#pragma once

#include <cstdint>
#include <vector>

#include "peg/PegTypes.h"

class PegScreen;
struct PegBitmap;

namespace UIF {

// Paints single pixels into a 32-bit pixel area: a 32-bit kit bitmap or a
// rectangle of the screen's drawing frame, addressed (column, row) from the
// area's top left. It does not own the pixels. A colour's top byte is a
// transparency: 0 writes the colour, any other value blends (emboss).
//
// A missing bitmap or screen is reported and gives an area of 0 x 0. An
// area over 1000 pixels either way is reported and drawn all the same: the
// row table and the scratch rows are sized from the area. UI thread only.
class CUIFBitmapDrawer {
public:
    static constexpr int kMaxSide = 1000;

    explicit CUIFBitmapDrawer(PegBitmap* bitmap);
    // rect is cut to the screen first.
    CUIFBitmapDrawer(PegScreen* screen, const PegRect& rect);
    virtual ~CUIFBitmapDrawer();
    CUIFBitmapDrawer(const CUIFBitmapDrawer&) = delete;
    CUIFBitmapDrawer& operator=(const CUIFBitmapDrawer&) = delete;

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    std::uint32_t getPixel(int x, int y) const { return mRows[y][x]; }
    void setPixel(int x, int y, std::uint32_t colour) { mRows[y][x] = colour; }

    // Every inner pixel's channels become (above + below + left + right +
    // 4 x centre) / 8 of the values before the pass, top byte 0.
    void smooth();
    // Both end points included, colour written unchanged; pixels outside
    // the area are skipped.
    void drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour);
    void replaceColour(std::uint32_t oldColour, std::uint32_t newColour);
    void outline(std::uint32_t c1, std::uint32_t c2, std::uint32_t c3, std::uint32_t c4, std::uint32_t colourA,
        std::uint32_t colourB);
    void emboss(std::uint32_t key, std::uint32_t colourA, std::uint32_t colourB);

    // The blend of emboss: colour with top byte 0 replaces old; otherwise
    // each channel old x a / 255 + colour x (255 - a) / 255, top byte 0.
    static std::uint32_t blend(std::uint32_t old, std::uint32_t colour);

private:
    void setArea(int width, int height);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }

    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint32_t*> mRows;
    std::vector<std::uint32_t> mScratchAbove;
    std::vector<std::uint32_t> mScratchCurrent;
};

// Composes source onto destination at (x, y): two 8-bit palette bitmaps
// are copied byte by byte (the source's transparent index skipped when it
// has one, the source cut at every edge of the destination); any other
// pair is drawn through the kit's screen into destination.
void compose(PegBitmap* destination, int x, int y, const PegBitmap* source);

} // namespace UIF
