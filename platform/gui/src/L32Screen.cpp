#include "peg/L32Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "oxf/OXF.h"
#include "peg/PegBitmap.h"
#include "peg/PegFont.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegThing.h"

namespace {

constexpr std::uint32_t rgbMask = 0x00FFFFFF;
constexpr std::uint32_t createdKey = 0x00FFFFFE;

// The shadow copies of effect 1: black, the farther one lighter.
constexpr std::uint32_t farShadow = 0xC0000000;
constexpr std::uint32_t nearShadow = 0x90000000;

} // namespace

std::uint32_t L32Screen::greyed(std::uint32_t c)
{
    const std::uint32_t r = (c >> 16) & 0xFF;
    const std::uint32_t g = (c >> 8) & 0xFF;
    const std::uint32_t b = c & 0xFF;
    const std::uint32_t v = (r + g + b) / 3 * 100 / 255 + 140;
    return (c & 0xFF000000) | (v << 16) | (v << 8) | v;
}

namespace {

std::uint32_t from565(std::uint16_t v)
{
    return (static_cast<std::uint32_t>((v >> 8) & 0xF8) << 16) | (static_cast<std::uint32_t>((v >> 3) & 0xFC) << 8)
        | static_cast<std::uint32_t>((v << 3) & 0xF8);
}

} // namespace

std::uint8_t L32Screen::blend(int a, int b)
{
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(256 * 256);
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j)
                t[i * 256 + j] = static_cast<std::uint8_t>(i * j / 255);
        return t;
    }();
    return table[static_cast<std::size_t>(a & 0xFF) * 256 + static_cast<std::size_t>(b & 0xFF)];
}

const std::array<std::uint32_t, 256>& L32Screen::fixedPalette()
{
    static const std::array<std::uint32_t, 256> p = [] {
        constexpr std::uint32_t rg[8] = { 0x00, 0x22, 0x44, 0x66, 0x99, 0xBB, 0xDD, 0xFF };
        constexpr std::uint32_t bl[4] = { 0x00, 0x44, 0xBB, 0xFF };
        std::array<std::uint32_t, 256> a {};
        for (int r = 0; r < 8; ++r)
            for (int g = 0; g < 8; ++g)
                for (int b = 0; b < 4; ++b)
                    a[r * 32 + g * 4 + b] = (rg[r] << 16) | (rg[g] << 8) | bl[b];
        return a;
    }();
    return p;
}

std::uint32_t L32Screen::mix(std::uint32_t old, std::uint32_t color)
{
    const int t = static_cast<int>(color >> 24);
    if (t == 0)
        return color & rgbMask;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int o = static_cast<int>((old >> shift) & 0xFF);
        const int c = static_cast<int>((color >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(blend(o, t) + blend(c, 255 - t)) << shift;
    }
    return out;
}

L32Screen::L32Screen(const PegRect& rect, Frames frames)
    : PegScreen(rect)
    , mFrames(frames)
    , mRowWidth(std::max(0, (rect.width() + 3) / 4 * 4))
    , mCenter { rect.left + rect.width() / 2, rect.top + rect.height() / 2 }
    , mPalette(fixedPalette())
{
    const int h = std::max(0, rect.height());
    mDrawing.assign(static_cast<std::size_t>(mRowWidth) * h, 0);
    if (frames == Frames::drawingAndShown)
        mShown.assign(mDrawing.size(), 0);
    mRows.resize(h);
    for (int y = 0; y < h; ++y)
        mRows[y] = mDrawing.data() + static_cast<std::size_t>(y) * mRowWidth;
}

L32Screen::~L32Screen() = default;

// ---- passes

void L32Screen::beginDraw(PegThing* thing)
{
    if (!mPasses.empty() && !pass().surface.screen) {
        mPasses.push_back(Pass { thing, pass().surface, pass().clip });
        return;
    }
    Surface s;
    s.base = mDrawing.data();
    s.stride = mRowWidth;
    s.originX = screenRect().left;
    s.originY = screenRect().top;
    s.bounds = screenRect();
    s.screen = true;
    PegRect clip = mInvalid & screenRect();
    if (thing)
        clip = clip & thing->clipRect();
    mDirty = mDirty | clip;
    mPasses.push_back(Pass { thing, s, clip });
}

void L32Screen::beginDraw(PegThing* thing, PegBitmap* into)
{
    Surface s;
    PegRect clip;
    if (into && into->bitsPerPixel == 32 && into->pixels) {
        s.base = into->row32(0);
        s.stride = into->width;
        s.bounds = PegRect(0, 0, into->width - 1, into->height - 1);
        clip = s.bounds;
    } else {
        oxf::reportAssertion(__FILE__, __LINE__, "L32Screen: a drawing pass into a bitmap needs a 32-bit bitmap");
    }
    mPasses.push_back(Pass { thing, s, clip });
}

void L32Screen::endDraw()
{
    if (mPasses.empty()) {
        oxf::reportAssertion(__FILE__, __LINE__, "L32Screen: endDraw without beginDraw");
        return;
    }
    mPasses.pop_back();
    if (!mPasses.empty())
        return;
    const PegRect dirty = mDirty & screenRect();
    mDirty = PegRect();
    mInvalid = PegRect();
    if (dirty.isEmpty())
        return;
    if (mFrames == Frames::drawingAndShown) {
        std::lock_guard lk(mFrameMutex);
        const int x = dirty.left - screenRect().left;
        for (int y = dirty.top; y <= dirty.bottom; ++y) {
            const std::size_t at = static_cast<std::size_t>(y - screenRect().top) * mRowWidth + x;
            std::memcpy(mShown.data() + at, mDrawing.data() + at, sizeof(std::uint32_t) * dirty.width());
        }
    }
    present(dirty);
}

void L32Screen::invalidate(const PegRect& rect) { mInvalid = mInvalid | (rect & screenRect()); }

bool L32Screen::drawable()
{
    if (mPasses.empty()) {
        oxf::reportAssertion(__FILE__, __LINE__, "L32Screen: drawing outside a drawing pass");
        return false;
    }
    return !pass().clip.isEmpty();
}

// ---- pixels

void L32Screen::put(int x, int y, std::uint32_t color)
{
    const Pass& p = pass();
    if (!p.clip.contains(PegPoint { x, y }))
        return;
    std::uint32_t& px
        = p.surface.base[static_cast<std::size_t>(y - p.surface.originY) * p.surface.stride + (x - p.surface.originX)];
    px = mix(px, color);
}

void L32Screen::span(int x1, int x2, int y, std::uint32_t color)
{
    const Pass& p = pass();
    if (y < p.clip.top || y > p.clip.bottom)
        return;
    x1 = std::max(x1, p.clip.left);
    x2 = std::min(x2, p.clip.right);
    if (x1 > x2)
        return;
    std::uint32_t* row
        = p.surface.base + static_cast<std::size_t>(y - p.surface.originY) * p.surface.stride - p.surface.originX;
    if ((color >> 24) == 0) {
        std::fill(row + x1, row + x2 + 1, color & rgbMask);
    } else {
        for (int x = x1; x <= x2; ++x)
            row[x] = mix(row[x], color);
    }
}

void L32Screen::fill(const PegRect& r, std::uint32_t color)
{
    const PegRect c = r & pass().clip;
    for (int y = c.top; y <= c.bottom; ++y)
        span(c.left, c.right, y, color);
}

// ---- lines

template <typename Plot> void L32Screen::step(int x1, int y1, int x2, int y2, Plot plot)
{
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    if (dx == 0 && dy == 0) {
        plot(0, x1, y1);
        return;
    }
    if (std::llabs(dy) > std::llabs(dx)) {
        const long long n = std::llabs(dy);
        const long long inc = dx * 65536 / n;
        long long fx = static_cast<long long>(x1) * 65536 + 32768;
        for (long long i = 0; i <= n; ++i, fx += inc)
            plot(static_cast<int>(i), static_cast<int>(fx >> 16), static_cast<int>(y1 + (dy > 0 ? i : -i)));
    } else {
        const long long n = std::llabs(dx);
        const long long inc = dy * 65536 / n;
        long long fy = static_cast<long long>(y1) * 65536 + 32768;
        for (long long i = 0; i <= n; ++i, fy += inc)
            plot(static_cast<int>(i), static_cast<int>(x1 + (dx > 0 ? i : -i)), static_cast<int>(fy >> 16));
    }
}

void L32Screen::pen(int x, int y, int width, std::uint32_t color)
{
    if (width <= 1) {
        put(x, y, color);
        return;
    }
    const int lo = (width - 1) / 2;
    fill(PegRect(x - lo, y - lo, x - lo + width - 1, y - lo + width - 1), color);
}

void L32Screen::line(int x1, int y1, int x2, int y2, const PegColor& color, int width)
{
    if (!drawable())
        return;
    const std::uint32_t c = color.foreground;
    step(x1, y1, x2, y2, [&](int, int x, int y) { pen(x, y, width, c); });
}

void L32Screen::patternLine(int x1, int y1, int x2, int y2, const PegColor& color, int width, std::uint32_t pattern)
{
    if (!drawable())
        return;
    const std::uint32_t c = color.foreground;
    step(x1, y1, x2, y2, [&](int i, int x, int y) {
        if (pattern & (1u << (i % 32)))
            pen(x, y, width, c);
    });
}

// ---- shapes

void L32Screen::rectangle(const PegRect& rect, const PegColor& color, int frameWidth)
{
    if (!drawable() || rect.isEmpty())
        return;
    if (frameWidth <= 0) {
        if (color.fills())
            fill(rect, color.background);
        return;
    }
    const PegRect inner(
        rect.left + frameWidth, rect.top + frameWidth, rect.right - frameWidth, rect.bottom - frameWidth);
    if (inner.isEmpty()) {
        fill(rect, color.foreground);
        return;
    }
    fill(PegRect(rect.left, rect.top, rect.right, inner.top - 1), color.foreground);
    fill(PegRect(rect.left, inner.bottom + 1, rect.right, rect.bottom), color.foreground);
    fill(PegRect(rect.left, inner.top, inner.left - 1, inner.bottom), color.foreground);
    fill(PegRect(inner.right + 1, inner.top, rect.right, inner.bottom), color.foreground);
    if (color.fills())
        fill(inner, color.background);
}

namespace {

// Half the span of row y of the ellipse inscribed in r, in pixels left of
// the middle column pair; -1 when the row holds none. Doubled coordinates
// keep it exact: pixel x lies in it when X^2 h^2 + Y^2 w^2 <= w^2 h^2 with
// X = 2x - l - r, Y = 2y - t - b.
int ellipseLeft(const PegRect& r, int y)
{
    if (r.isEmpty() || y < r.top || y > r.bottom)
        return -1;
    const long long w = r.width(), h = r.height();
    const long long Y = 2LL * y - r.top - r.bottom;
    const long long room = w * w * h * h - Y * Y * w * w;
    if (room < 0)
        return -1;
    for (int x = r.left; 2 * x <= r.left + r.right; ++x) {
        const long long X = 2LL * x - r.left - r.right;
        if (X * X * h * h <= room)
            return x;
    }
    return -1;
}

} // namespace

void L32Screen::ellipse(const PegRect& rect, const PegColor& color, int frameWidth)
{
    if (!drawable() || rect.isEmpty())
        return;
    const PegRect inner = frameWidth > 0
        ? PegRect(rect.left + frameWidth, rect.top + frameWidth, rect.right - frameWidth, rect.bottom - frameWidth)
        : rect;
    const PegRect& clip = pass().clip;
    for (int y = std::max(rect.top, clip.top); y <= std::min(rect.bottom, clip.bottom); ++y) {
        const int outer = ellipseLeft(rect, y);
        if (outer < 0)
            continue;
        const int outerRight = rect.left + rect.right - outer;
        const int in = ellipseLeft(inner, y);
        if (in < 0) {
            if (frameWidth > 0)
                span(outer, outerRight, y, color.foreground);
            continue;
        }
        const int inRight = inner.left + inner.right - in;
        if (frameWidth > 0) {
            span(outer, in - 1, y, color.foreground);
            span(inRight + 1, outerRight, y, color.foreground);
        }
        if (color.fills())
            span(in, inRight, y, color.background);
    }
}

void L32Screen::polygon(const PegPoint* points, int count, const PegColor& color, int frameWidth)
{
    if (!drawable() || !points || count < 2)
        return;
    if (color.fills() && count >= 3) {
        int top = points[0].y, bottom = points[0].y;
        for (int i = 1; i < count; ++i) {
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        top = std::max(top, pass().clip.top);
        bottom = std::min(bottom, pass().clip.bottom);
        std::vector<double> xs;
        for (int y = top; y <= bottom; ++y) {
            const double sy = y + 0.5;
            xs.clear();
            for (int i = 0; i < count; ++i) {
                const PegPoint& a = points[i];
                const PegPoint& b = points[(i + 1) % count];
                if ((a.y + 0.5 <= sy) == (b.y + 0.5 <= sy))
                    continue;
                xs.push_back(a.x + 0.5 + (sy - a.y - 0.5) * (b.x - a.x) / static_cast<double>(b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Pixel x is inside when its middle x + 0.5 lies within the pair.
                const double from = xs[i] - 0.5, to = xs[i + 1] - 0.5;
                const int x1 = static_cast<int>(std::max(-1e9, std::ceil(from)));
                const int x2 = static_cast<int>(std::min(1e9, std::ceil(to) - 1));
                span(x1, x2, y, color.background);
            }
        }
    }
    if (frameWidth > 0) {
        const std::uint32_t c = color.foreground;
        const int edges = count >= 3 ? count : 1;
        for (int i = 0; i < edges; ++i) {
            const PegPoint& a = points[i];
            const PegPoint& b = points[(i + 1) % count];
            step(a.x, a.y, b.x, b.y, [&](int, int x, int y) { pen(x, y, frameWidth, c); });
        }
    }
}

// ---- bitmaps

void L32Screen::bitmap(const PegPoint& where, const PegBitmap* bmp, int effect)
{
    if (!drawable() || !bmp || !bmp->pixels)
        return;
    const int bpp = bmp->bitsPerPixel;
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return;
    const bool keyed = (bmp->flags & PegBitmap::flagTransparent) != 0;
    const std::uint32_t* pal = (bmp->flags & PegBitmap::flagPalette) && bmp->palette ? bmp->palette : mPalette.data();
    // Colour of a source pixel, false where nothing is drawn.
    const auto source = [&](int x, int y, std::uint32_t& out) {
        const std::uint8_t* row = bmp->row(y);
        switch (bpp) {
        case 8: {
            const std::uint8_t i = row[x];
            if (keyed && i == (bmp->transparentColor & 0xFF))
                return false;
            out = pal[i] & rgbMask;
            return true;
        }
        case 16: {
            std::uint16_t v;
            std::memcpy(&v, row + 2 * x, 2);
            out = from565(v);
            return true;
        }
        case 24:
            out = (static_cast<std::uint32_t>(row[3 * x]) << 16) | (static_cast<std::uint32_t>(row[3 * x + 1]) << 8)
                | row[3 * x + 2];
            return !(keyed && out == (bmp->transparentColor & rgbMask));
        default:
            std::memcpy(&out, row + 4 * x, 4);
            return !(keyed && (out & rgbMask) == (bmp->transparentColor & rgbMask));
        }
    };
    const PegRect& clip = pass().clip;
    const PegRect area = PegRect(where.x, where.y, where.x + bmp->width - 1, where.y + bmp->height - 1);
    const auto paint = [&](int dx, int dy, auto colorOf) {
        const PegRect r = area.shifted(dx, dy) & clip;
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x) {
                std::uint32_t c;
                if (source(x - where.x - dx, y - where.y - dy, c))
                    colorOf(x, y, c);
            }
        }
    };
    if (effect == 1) {
        for (const auto& [d, shade] : { std::pair { 2, farShadow }, std::pair { 1, nearShadow } }) {
            paint(d, d, [&](int x, int y, std::uint32_t c) {
                if ((c >> 24) != 0xFF)
                    put(x, y, shade);
            });
        }
    }
    paint(0, 0, [&](int x, int y, std::uint32_t c) { put(x, y, effect == 3 ? greyed(c) : c); });
}

PegBitmap* L32Screen::createBitmap(int width, int height, bool transparency)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    PegBitmap* b = PegBitmap::create(32, width, height);
    if (!b)
        return nullptr;
    b->transparentColor = createdKey;
    if (transparency) {
        b->flags = PegBitmap::flagPlain | PegBitmap::flagTransparent;
        for (int y = 0; y < height; ++y)
            std::fill(b->row32(y), b->row32(y) + width, createdKey);
    } else {
        b->flags = PegBitmap::flagPlain;
    }
    return b;
}

void L32Screen::destroyBitmap(PegBitmap* bitmap) { PegBitmap::destroy(bitmap); }

PegBitmap* L32Screen::capture(const PegRect& rect)
{
    const PegRect r = rect & screenRect();
    if (r.isEmpty())
        return nullptr;
    PegBitmap* b = PegBitmap::create(32, r.width(), r.height(), PegBitmap::Storage::heap);
    if (!b)
        return nullptr;
    std::lock_guard lk(mFrameMutex);
    const auto& from = mShown.empty() ? mDrawing : mShown;
    for (int y = r.top; y <= r.bottom; ++y) {
        const std::size_t at
            = static_cast<std::size_t>(y - screenRect().top) * mRowWidth + (r.left - screenRect().left);
        std::memcpy(b->row32(y - r.top), from.data() + at, sizeof(std::uint32_t) * r.width());
    }
    return b;
}

std::uint32_t L32Screen::getPixel(int x, int y)
{
    if (!screenRect().contains(PegPoint { x, y }))
        return 0;
    return mRows[y - screenRect().top][x - screenRect().left];
}

std::uint32_t* L32Screen::drawingRow(int y)
{
    if (y < screenRect().top || y > screenRect().bottom)
        return nullptr;
    return mRows[y - screenRect().top];
}

void L32Screen::copyShown(const PegRect& rect, std::uint32_t* out, int stride) const
{
    const PegRect r = rect & screenRect();
    if (r.isEmpty() || !out)
        return;
    std::lock_guard lk(mFrameMutex);
    const auto& from = mShown.empty() ? mDrawing : mShown;
    const int level = mLevel;
    for (int y = r.top; y <= r.bottom; ++y) {
        const std::uint32_t* src
            = from.data() + static_cast<std::size_t>(y - screenRect().top) * mRowWidth + (r.left - screenRect().left);
        std::uint32_t* dst = out + static_cast<std::size_t>(y - r.top) * stride;
        if (level == 100) {
            std::memcpy(dst, src, sizeof(std::uint32_t) * r.width());
            continue;
        }
        for (int x = 0; x < r.width(); ++x) {
            std::uint32_t c = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int v = std::min(255, static_cast<int>((src[x] >> shift) & 0xFF) * std::max(level, 0) / 100);
                c |= static_cast<std::uint32_t>(v) << shift;
            }
            dst[x] = c;
        }
    }
}

// ---- level and palette

void L32Screen::setLevel(int percent)
{
    if (percent == mLevel)
        return;
    mLevel = percent;
    presentLevelChange();
}

void L32Screen::presentLevelChange()
{
    // Installed and idle: the whole screen is drawn again, which presents it;
    // otherwise what is shown is presented again at the new level.
    PegPresentationManager* root = PegThing::presentationManager();
    if (PegThing::screen() == this && root && root->isShown() && !isDrawing()) {
        invalidate(screenRect());
        root->draw();
        return;
    }
    if (!isDrawing())
        present(screenRect());
}

void L32Screen::setPalette(const std::uint32_t* colors, int count)
{
    if (colors)
        std::copy(colors, colors + std::clamp(count, 0, 256), mPalette.begin());
    paletteChanged();
}

// ---- text

int L32Screen::textWidth(const char* text, const PegFont* font, int count)
{
    if (!text || !font)
        return 0;
    int width = 0;
    std::uint32_t code;
    for (int pos = 0; peg::nextCharacter(text, count, pos, code);)
        width += peg::findGlyph(font, code).width;
    return width;
}

int L32Screen::textHeight(const char*, const PegFont* font) { return font ? font->height : 0; }

void L32Screen::drawGlyph(const PegGlyph& g, int x, int y, std::uint32_t color)
{
    const PegRect box = PegRect(x, y, x + g.width - 1, y + g.page->height - 1) & pass().clip;
    for (int py = box.top; py <= box.bottom; ++py) {
        for (int px = box.left; px <= box.right; ++px) {
            if (g.pixel(px - x, py - y))
                put(px, py, color);
        }
    }
}

void L32Screen::drawText(const PegPoint& where, const char* text, const PegColor& color, const PegFont* font, int count)
{
    if (!drawable() || !text || !font)
        return;
    if (color.fills()) {
        const int w = textWidth(text, font, count);
        if (w > 0)
            fill(PegRect(where.x, where.y, where.x + w - 1, where.y + font->height - 1), color.background);
    }
    int x = where.x;
    std::uint32_t code;
    for (int pos = 0; peg::nextCharacter(text, count, pos, code);) {
        const PegGlyph g = peg::findGlyph(font, code);
        if (g.width <= 0)
            continue;
        // A page of another ascent keeps the baseline of the first.
        drawGlyph(g, x, where.y + font->ascent - g.page->ascent, color.foreground);
        x += g.width;
    }
}
