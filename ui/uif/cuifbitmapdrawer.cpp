/*
 * Edits 32-bit pixels in place through a table of row pointers, which the constructors fill from a
 * bitmap or from the screen's drawing frame. If a constructor finds no usable pixels the area
 * stays 0 x 0, and smooth, drawLine and the colour passes then change nothing. smooth also needs
 * the two scratch rows, sized together with the table in setArea. compose works on whole bitmaps
 * and uses no drawer.
 */
#include "ui/uif/cuifbitmapdrawer.h"

#include <algorithm>
#include <cstdlib>

#include "frame/ossi/ossiassert.h"
#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"

namespace UIF {

namespace {

    constexpr std::uint32_t red(std::uint32_t c) { return (c >> 16) & 0xFFu; }
    constexpr std::uint32_t green(std::uint32_t c) { return (c >> 8) & 0xFFu; }
    constexpr std::uint32_t blue(std::uint32_t c) { return c & 0xFFu; }

} // namespace

CUIFBitmapDrawer::CUIFBitmapDrawer(PegBitmap* bitmap)
{
    ZEL_ASSERT(bitmap != nullptr);
    if (bitmap == nullptr || bitmap->pixels == nullptr)
        return;
    ZEL_ASSERT(bitmap->bitsPerPixel == 32);
    if (bitmap->bitsPerPixel != 32)
        return;
    setArea(bitmap->width, bitmap->height);
    for (int i = 0; i < mHeight; ++i)
        mRows[static_cast<std::size_t>(i)] = bitmap->row32(i);
}

CUIFBitmapDrawer::CUIFBitmapDrawer(PegScreen* screen, const PegRect& rect)
{
    ZEL_ASSERT(screen != nullptr);
    if (screen == nullptr)
        return;
    const PegRect whole = screen->screenRect();
    // Edges are inclusive, so a screen 480 wide is cut at column 479.
    const PegRect cut = rect & PegRect(0, 0, whole.width() - 1, whole.height() - 1);
    if (cut.isEmpty())
        return;
    // The rows are gathered aside, so that a frame giving a null row part-way leaves the object
    // with its empty area.
    std::vector<std::uint32_t*> rows;
    for (int y = cut.top; y <= cut.bottom; ++y) {
        std::uint32_t* row = screen->drawingRow(y + whole.top);
        if (row == nullptr)
            return; // a screen without a frame of its own
        rows.push_back(row + cut.left);
    }
    setArea(cut.width(), cut.height());
    // Must follow setArea, which fills the table with null rows.
    mRows = std::move(rows);
}

CUIFBitmapDrawer::~CUIFBitmapDrawer() = default;

void CUIFBitmapDrawer::setArea(int width, int height)
{
    ZEL_ASSERT(width <= kMaxSide && height <= kMaxSide);
    mWidth = width;
    mHeight = height;
    mRows.assign(static_cast<std::size_t>(height), nullptr);
    mScratchAbove.assign(static_cast<std::size_t>(width), 0);
    mScratchCurrent.assign(static_cast<std::size_t>(width), 0);
}

void CUIFBitmapDrawer::smooth()
{
    // Below three columns or rows there is no inner pixel, and in an empty area mRows[0] does not
    // exist.
    if (mWidth < 3 || mHeight < 3)
        return;
    // The row above as it was, and the current row as it was.
    std::copy(mRows[0], mRows[0] + mWidth, mScratchAbove.begin());
    for (int y = 1; y <= mHeight - 2; ++y) {
        std::uint32_t* row = mRows[static_cast<std::size_t>(y)];
        const std::uint32_t* below = mRows[static_cast<std::size_t>(y) + 1];
        // The loop overwrites row as it goes, so left, centre and right are read from this copy;
        // the row below is still unchanged.
        std::copy(row, row + mWidth, mScratchCurrent.begin());
        for (int x = 1; x <= mWidth - 2; ++x) {
            const std::uint32_t a = mScratchAbove[static_cast<std::size_t>(x)];
            const std::uint32_t b = below[x];
            const std::uint32_t l = mScratchCurrent[static_cast<std::size_t>(x) - 1];
            const std::uint32_t r = mScratchCurrent[static_cast<std::size_t>(x) + 1];
            const std::uint32_t c = mScratchCurrent[static_cast<std::size_t>(x)];
            const std::uint32_t nr = (red(a) + red(b) + red(l) + red(r) + 4 * red(c)) / 8;
            const std::uint32_t ng = (green(a) + green(b) + green(l) + green(r) + 4 * green(c)) / 8;
            const std::uint32_t nb = (blue(a) + blue(b) + blue(l) + blue(r) + 4 * blue(c)) / 8;
            row[x] = (nr << 16) | (ng << 8) | nb;
        }
        // The unsmoothed copy of this row becomes the row above for the next y; the other buffer
        // is refilled there.
        std::swap(mScratchAbove, mScratchCurrent);
    }
}

void CUIFBitmapDrawer::drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour)
{
    // With both ends inside, the points between are inside too, so pixels are tested singly only
    // when an end lies outside.
    const bool checked = !inside(x1, y1) || !inside(x2, y2);
    auto plot = [&](int x, int y) {
        if (!checked || inside(x, y))
            mRows[static_cast<std::size_t>(y)][x] = colour;
    };
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    // A single point is plotted here, as the slope below would divide by zero.
    if (dx == 0 && dy == 0) {
        plot(x1, y1);
        return;
    }
    // Stepping the longer axis one pixel at a time leaves no gaps; equal lengths take the second
    // branch.
    if (std::abs(dy) > std::abs(dx)) {
        const int step = dy > 0 ? 1 : -1;
        const long long slope = static_cast<long long>(dx) * 65536 / std::abs(dy);
        long long fx = static_cast<long long>(x1) * 65536 + 32768;
        for (int y = y1;; y += step) {
            plot(static_cast<int>(fx >> 16), y);
            if (y == y2)
                break;
            fx += slope;
        }
    } else {
        const int step = dx > 0 ? 1 : -1;
        // 16.16 fixed point, started half a pixel in so that the shift rounds to nearest. From (0,
        // 0) to (3, 1) the slope is 65536 / 3 = 21845 and y runs 0, 0, 1, 1.
        const long long slope = static_cast<long long>(dy) * 65536 / std::abs(dx);
        long long fy = static_cast<long long>(y1) * 65536 + 32768;
        for (int x = x1;; x += step) {
            plot(x, static_cast<int>(fy >> 16));
            if (x == x2)
                break;
            fy += slope;
        }
    }
}

// Whole 32-bit values are compared, so a pixel that differs in the top byte alone is kept.
void CUIFBitmapDrawer::replaceColour(std::uint32_t oldColour, std::uint32_t newColour)
{
    for (int y = 0; y < mHeight; ++y) {
        std::uint32_t* row = mRows[static_cast<std::size_t>(y)];
        std::replace(row, row + mWidth, oldColour, newColour);
    }
}

void CUIFBitmapDrawer::outline(std::uint32_t c1, std::uint32_t c2, std::uint32_t c3, std::uint32_t c4,
    std::uint32_t colourA, std::uint32_t colourB)
{
    auto put = [&](int x, int y, std::uint32_t colour) {
        if (!inside(x, y))
            return;
        std::uint32_t& p = mRows[static_cast<std::size_t>(y)][x];
        // c3 and c4 protect their pixels from being painted but, unlike c1 and c2, do not paint
        // their neighbours.
        if (p != c1 && p != c2 && p != c3 && p != c4)
            p = colour;
    };
    // Later writes win: where two pixels share a neighbour, the one visited last, higher up or
    // further right, decides its colour.
    for (int y = mHeight - 2; y >= 1; --y) {
        for (int x = 0; x <= mWidth - 3; ++x) {
            const std::uint32_t p = mRows[static_cast<std::size_t>(y)][x];
            if (p != c1 && p != c2)
                continue;
            put(x + 1, y, colourA);
            put(x, y + 1, colourA);
            put(x, y - 1, colourB);
            put(x - 1, y, colourB);
        }
    }
}

std::uint32_t CUIFBitmapDrawer::blend(std::uint32_t old, std::uint32_t colour)
{
    const std::uint32_t alpha = colour >> 24;
    if (alpha == 0)
        return colour;
    // The top byte weighs the old pixel: 0x80000000 over 0xFFFFFF gives 255 x 128 / 255 + 0 = 128
    // in each channel, 0x808080.
    auto channel = [&](std::uint32_t o, std::uint32_t c) { return o * alpha / 255 + c * (255 - alpha) / 255; };
    return (channel(red(old), red(colour)) << 16) | (channel(green(old), green(colour)) << 8)
        | channel(blue(old), blue(colour));
}

void CUIFBitmapDrawer::emboss(std::uint32_t key, std::uint32_t colourA, std::uint32_t colourB)
{
    // Needs no bounds test, since the loops below keep one pixel away from the edges. A pixel
    // beside several key pixels is blended once for each of them.
    auto put = [&](int x, int y, std::uint32_t colour) {
        std::uint32_t& p = mRows[static_cast<std::size_t>(y)][x];
        if (p != key)
            p = blend(p, colour);
    };
    for (int y = 1; y <= mHeight - 3; ++y) {
        for (int x = 1; x <= mWidth - 3; ++x) {
            if (mRows[static_cast<std::size_t>(y)][x] != key)
                continue;
            put(x - 1, y - 1, colourA);
            put(x, y - 1, colourA);
            put(x - 1, y, colourA);
            put(x + 1, y, colourB);
            put(x, y + 1, colourB);
            put(x + 1, y + 1, colourB);
        }
    }
}

void compose(PegBitmap* destination, int x, int y, const PegBitmap* source)
{
    if (destination == nullptr || source == nullptr || destination->pixels == nullptr || source->pixels == nullptr)
        return;
    if (destination->bitsPerPixel != 8 || source->bitsPerPixel != 8) {
        PegScreen* screen = PegThing::screen();
        if (screen == nullptr)
            return;
        // The canvas covers the whole destination, so the kit's drawing has a thing to draw for.
        PegThing canvas(PegRect(0, 0, destination->width - 1, destination->height - 1));
        screen->beginDraw(&canvas, destination);
        screen->bitmap(PegPoint { x, y }, source, 0);
        screen->endDraw();
        return;
    }
    const bool keyed = (source->flags & PegBitmap::flagTransparent) != 0;
    const auto key = static_cast<std::uint8_t>(source->transparentColor);
    // The part of the source that falls inside the destination.
    const int firstColumn = std::max(0, -x);
    const int firstRow = std::max(0, -y);
    // Limits are in source coordinates, the end excluded. A 2 x 2 source at (-1, -1) on a 4 x 4
    // destination runs from 1 to min(2, 4 + 1) = 2, its last pixel alone; a source wholly outside
    // gives an empty range.
    const int lastColumn = std::min<int>(source->width, destination->width - x);
    const int lastRow = std::min<int>(source->height, destination->height - y);
    for (int row = firstRow; row < lastRow; ++row) {
        const std::uint8_t* from = source->row(row);
        std::uint8_t* to = destination->row(row + y);
        for (int column = firstColumn; column < lastColumn; ++column) {
            const std::uint8_t value = from[column];
            if (!keyed || value != key)
                to[column + x] = value;
        }
    }
}

} // namespace UIF
