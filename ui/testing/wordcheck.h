#pragma once

// Whether every word the screen shows is whole and stands alone. A screen
// that draws as the kit's screen does records each text and each picture
// with words or a pictogram in it (its ink: what is not its fill, its
// frame band or its transparent colour), with the widget whose pass drew it
// and the part of the screen that pass may paint. After a paint:
// - a word is cut where its box reaches past that part (the widget's clip),
//   and lost where it lies wholly outside it;
// - two drawn things overlap where their boxes meet and each still shows
//   at least a third of the ink it drew (a panel laid over a page hides
//   the page's words, which is no fault);
// - a drawn thing is cut where some of its ink no longer shows, at least a
//   third still does, and what painted over it is a widget neither its own
//   nor one it lies in (a switch laid over a picture's words, a drawing
//   written into the screen's rows over a title, a preview inside a
//   button over its name); a picture of the whole screen lies under all
//   it holds.
// The walk of the touch-reachability check gives the states: each card of
// each deck, and each clickable pressed.

#include "peg/L32Screen.h"
#include "persistence/testing/cdatafoldertest.h"
#include "platform/testing/Isolation.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uimrx/cng2fonts.h"
#include "peg/PegBitmap.h"
#include "peg/PegThing.h"
#include "oxf/OXFTest.h"
#include "ui/testing/touchreach.h"
#include "ui/uif/cuifbitmapprovidercache.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace UIMRX::test {

// One text or picture drawn onto the screen.
struct SDrawnWords {
    PegThing* widget = nullptr;
    std::string words; // the text, or "a picture WxH"
    PegRect box; // its ink, in screen coordinates
    PegRect room; // what its pass may paint
    std::uint32_t ink = 0; // the colour of a text's glyphs
    const PegBitmap* picture = nullptr;
    PegPoint at; // where the picture, or the text's glyph mask, lies
    const std::vector<bool>* glyphs = nullptr; // a text's glyph pixels, a row of maskWidth after another
    int maskWidth = 0;
    std::uint32_t fill = 0; // the picture's fill
    int effect = 0; // how the picture was drawn: 3 greyed, as a disabled face
    int inkDrawn = 0; // ink pixels that showed when it was drawn
    std::size_t ownMark = 0; // the index of the paint that drew it
};

// Where one paint (a fill, a line, a picture, a text, rows written
// directly) may have changed the screen, and the widget whose pass did it.
struct SMark {
    PegThing* widget = nullptr;
    PegRect box;
    std::uint32_t seeThrough = 0; // a fill that what lies under it shows through: its colour
};

class CWordScreen : public L32Screen {
    // The cached providers' decoded pictures, without decoding any.
    struct SDecoded : UIF::CUIFStreamedBitmapProvider {
        static auto get() { return &SDecoded::getDecodedBitmap; }
    };

public:
    using L32Screen::L32Screen;

    void beginDraw(PegThing* thing) override
    {
        mPasses.push_back(thing);
        L32Screen::beginDraw(thing);
    }
    void beginDraw(PegThing* thing, PegBitmap* into) override
    {
        mPasses.push_back(nullptr);
        L32Screen::beginDraw(thing, into);
    }
    void endDraw() override
    {
        L32Screen::endDraw();
        if (!mPasses.empty())
            mPasses.pop_back();
    }

    void line(int x1, int y1, int x2, int y2, const PegColor& color, int width = 1) override
    {
        L32Screen::line(x1, y1, x2, y2, color, width);
        mark(PegRect(std::min(x1, x2) - width, std::min(y1, y2) - width, std::max(x1, x2) + width,
            std::max(y1, y2) + width));
    }
    void patternLine(int x1, int y1, int x2, int y2, const PegColor& color, int width, std::uint32_t pattern) override
    {
        L32Screen::patternLine(x1, y1, x2, y2, color, width, pattern);
        mark(PegRect(std::min(x1, x2) - width, std::min(y1, y2) - width, std::max(x1, x2) + width,
            std::max(y1, y2) + width));
    }
    void rectangle(const PegRect& rect, const PegColor& color, int frameWidth = 1) override
    {
        L32Screen::rectangle(rect, color, frameWidth);
        mark(rect);
        if (recording() && frameWidth <= 0 && color.fills() && (color.background >> 24) != 0)
            mMarks.back().seeThrough = color.background;
    }
    void ellipse(const PegRect& rect, const PegColor& color, int frameWidth = 1) override
    {
        L32Screen::ellipse(rect, color, frameWidth);
        mark(rect);
    }
    void polygon(const PegPoint* points, int count, const PegColor& color, int frameWidth = 1) override
    {
        L32Screen::polygon(points, count, color, frameWidth);
        if (points == nullptr || count <= 0)
            return;
        PegRect box(points[0].x, points[0].y, points[0].x, points[0].y);
        for (int i = 1; i < count; ++i)
            box = PegRect(std::min<int>(box.left, points[i].x), std::min<int>(box.top, points[i].y),
                std::max<int>(box.right, points[i].x), std::max<int>(box.bottom, points[i].y));
        mark(box);
    }
    // A row written directly, as a drawer of many pixels does: the pass's
    // part of the row.
    std::uint32_t* drawingRow(int y) override
    {
        const PegRect room = roomOfPass();
        if (recording() && y >= room.top && y <= room.bottom) {
            if (!mMarks.empty() && mMarks.back().widget == mPasses.back() && mMarks.back().box.bottom == y - 1
                && mMarks.back().box.left == room.left && mMarks.back().box.right == room.right)
                mMarks.back().box.bottom = static_cast<std::int16_t>(y);
            else
                mMarks.push_back({ mPasses.back(), PegRect(room.left, y, room.right, y) });
        }
        return L32Screen::drawingRow(y);
    }

    void drawText(
        const PegPoint& where, const char* text, const PegColor& color, const PegFont* font, int count) override
    {
        L32Screen::drawText(where, text, color, font, count);
        if (!recording() || text == nullptr)
            return;
        mark(PegRect(where.x, where.y, where.x + textWidth(text, font, count), where.y + textHeight(text, font)));
        std::string words = count < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(count));
        const std::size_t first = words.find_first_not_of(' ');
        if (first == std::string::npos)
            return;
        const std::size_t last = words.find_last_not_of(' ');
        const int lead = first == 0 ? 0 : textWidth(words.c_str(), font, static_cast<int>(first));
        words = words.substr(first, last - first + 1);
        SDrawnWords drawn = pass(words);
        const SGlyphs& alone = glyphsOf(words, font);
        if (alone.box.isEmpty())
            return;
        drawn.box = alone.box.shifted(where.x + lead, where.y);
        drawn.at = PegPoint { where.x + lead, where.y };
        drawn.glyphs = &alone.on;
        drawn.maskWidth = alone.width;
        drawn.ink = (color.foreground & 0xFF000000u) == 0 ? color.foreground & 0xFFFFFFu : 0xFFFFFFFFu;
        drawn.inkDrawn = inkShowing(drawn);
        mDrawn.push_back(drawn);
    }

    void bitmap(const PegPoint& where, const PegBitmap* picture, int effect) override
    {
        L32Screen::bitmap(where, picture, effect);
        if (picture != nullptr)
            mark(PegRect(where.x, where.y, where.x + picture->width - 1, where.y + picture->height - 1));
        if (!recording() || picture == nullptr || picture->bitsPerPixel != 32)
            return;
        const PegRect ink = inkOf(*picture);
        if (ink.isEmpty())
            return;
        SDrawnWords drawn = pass("a picture " + std::to_string(picture->width) + "x" + std::to_string(picture->height));
        drawn.box = PegRect(where.x + ink.left, where.y + ink.top, where.x + ink.right, where.y + ink.bottom);
        drawn.picture = picture;
        drawn.at = where;
        drawn.fill = fillOf(*picture);
        drawn.effect = effect;
        drawn.inkDrawn = inkShowing(drawn);
        mDrawn.push_back(drawn);
    }

    // The name of the cached provider that decoded the picture, or none.
    static std::string nameOf(const PegBitmap* picture)
    {
        for (const UIF::CUIFStreamedBitmapProvider* p : UIF::CUIFBitmapProviderCache::getInstance().getList())
            if ((p->*SDecoded::get())() == picture)
                return p->getName();
        return {};
    }

    // What the paints since the last take drew.
    std::vector<SDrawnWords> take()
    {
        std::vector<SDrawnWords> out;
        out.swap(mDrawn);
        return out;
    }
    // The paints since the last take, in their order; a drawn thing's
    // ownMark is its index here.
    std::vector<SMark> takeMarks()
    {
        std::vector<SMark> out;
        out.swap(mMarks);
        return out;
    }

    // The paints since the last takeMarks.
    const std::vector<SMark>& marks() const { return mMarks; }

    // The colour a pixel of the drawn picture shows in, as its effect drew it.
    static std::uint32_t shownAs(const SDrawnWords& drawn, std::uint32_t own)
    {
        return (drawn.effect == 3 ? greyed(own) : own) & 0xFFFFFFu;
    }

    // The ink of the drawn thing that the screen shows now, inside its room.
    int inkShowing(const SDrawnWords& drawn)
    {
        const PegRect r = drawn.box & drawn.room;
        if (r.isEmpty())
            return 0;
        int count = 0;
        const std::uint32_t fill = drawn.picture != nullptr ? drawn.fill : 0;
        const std::vector<const SMark*> tints = tintsOver(drawn, mMarks);
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const std::uint32_t shown = getPixel(x, y) & 0xFFFFFFu;
                if (drawn.picture == nullptr) {
                    count += drawn.ink == 0xFFFFFFFFu || shown == tinted(drawn.ink, x, y, tints) ? 1 : 0;
                } else {
                    const std::uint32_t own = drawn.picture->row32(y - drawn.at.y)[x - drawn.at.x];
                    count += isInk(*drawn.picture, x - drawn.at.x, y - drawn.at.y, fill)
                        && shown == tinted(shownAs(drawn, own), x, y, tints);
                }
            }
        return count;
    }

    // The see-through fills among the paints that came after the drawn
    // thing's own, over it.
    static std::vector<const SMark*> tintsOver(const SDrawnWords& drawn, const std::vector<SMark>& marks)
    {
        std::vector<const SMark*> out;
        for (std::size_t m = drawn.ownMark + 1; m < marks.size(); ++m)
            if (marks[m].seeThrough != 0 && !(marks[m].box & drawn.box).isEmpty())
                out.push_back(&marks[m]);
        return out;
    }
    // A colour at the pixel as the screen shows it through those fills.
    static std::uint32_t tinted(std::uint32_t own, int x, int y, const std::vector<const SMark*>& tints)
    {
        for (const SMark* m : tints)
            if (m->box.contains(PegPoint { x, y }))
                own = mix(own, m->seeThrough);
        return own;
    }

    // The widgets that painted over ink of the drawn thing after it, each
    // with the pixels of its ink it hides: for each such pixel, the last
    // paint there.
    std::map<PegThing*, int> hidersOf(const SDrawnWords& drawn, const std::vector<SMark>& marks)
    {
        std::map<PegThing*, int> out;
        const PegRect r = drawn.box & drawn.room;
        const std::vector<const SMark*> tints = tintsOver(drawn, marks);
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                if (!inkAt(drawn, x, y) || showsAt(drawn, x, y, tints))
                    continue;
                for (std::size_t m = marks.size(); m-- > drawn.ownMark + 1;)
                    if (marks[m].box.contains(PegPoint { x, y })) {
                        ++out[marks[m].widget];
                        break;
                    }
            }
        return out;
    }

private:
    // The band of a face's frame.
    static constexpr int kFrame = 4;

    // A text's glyph pixels, drawn alone at 0,0, and their box.
    struct SGlyphs {
        PegRect box;
        int width = 0;
        std::vector<bool> on;
    };

    // Whether the drawn thing drew ink at the screen's pixel.
    bool inkAt(const SDrawnWords& drawn, int x, int y) const
    {
        const int dx = x - drawn.at.x;
        const int dy = y - drawn.at.y;
        if (drawn.picture != nullptr)
            return dx >= 0 && dy >= 0 && dx < drawn.picture->width && dy < drawn.picture->height
                && isInk(*drawn.picture, dx, dy, drawn.fill);
        if (drawn.glyphs == nullptr || dx < 0 || dy < 0 || dx >= drawn.maskWidth)
            return false;
        const std::size_t at = static_cast<std::size_t>(dy) * static_cast<std::size_t>(drawn.maskWidth)
            + static_cast<std::size_t>(dx);
        return at < drawn.glyphs->size() && (*drawn.glyphs)[at];
    }

    // Whether the screen still shows the drawn thing's own colour there.
    bool showsAt(const SDrawnWords& drawn, int x, int y, const std::vector<const SMark*>& tints)
    {
        const std::uint32_t shown = getPixel(x, y) & 0xFFFFFFu;
        if (drawn.picture == nullptr)
            return drawn.ink == 0xFFFFFFFFu || shown == tinted(drawn.ink, x, y, tints);
        return shown == tinted(shownAs(drawn, drawn.picture->row32(y - drawn.at.y)[x - drawn.at.x]), x, y, tints);
    }

    const SGlyphs& glyphsOf(const std::string& words, const PegFont* font)
    {
        const auto key = std::make_pair(words, font);
        if (auto it = mGlyphs.find(key); it != mGlyphs.end())
            return it->second;
        const int width = textWidth(words.c_str(), font, -1);
        const int height = textHeight(words.c_str(), font);
        SGlyphs glyphs;
        PegRect box(0, 0, -1, -1);
        if (width > 0 && height > 0) {
            L32Screen alone(PegRect(0, 0, width - 1, height - 1), Frames::single);
            alone.invalidate(alone.screenRect());
            alone.beginDraw(nullptr);
            alone.drawText(PegPoint { 0, 0 }, words.c_str(), PegColor(0xFFFFFFu, 0, PegColor::noFill), font, -1);
            alone.endDraw();
            box = PegRect(width, height, -1, -1);
            glyphs.width = width;
            glyphs.on.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if ((alone.getPixel(x, y) & 0xFFFFFFu) != 0) {
                        glyphs.on[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                            + static_cast<std::size_t>(x)]
                            = true;
                        box = PegRect(std::min<int>(box.left, x), std::min<int>(box.top, y),
                            std::max<int>(box.right, x), std::max<int>(box.bottom, y));
                    }
            if (box.right < box.left)
                box = PegRect(0, 0, -1, -1);
        }
        glyphs.box = box;
        return mGlyphs.emplace(key, std::move(glyphs)).first->second;
    }

    bool recording() const
    {
        return !mPasses.empty() && std::find(mPasses.begin(), mPasses.end(), nullptr) == mPasses.end();
    }

    PegRect roomOfPass() const
    {
        PegRect room = screenRect();
        if (!mPasses.empty() && mPasses.back() != nullptr)
            room = room & mPasses.back()->clipRect();
        return room;
    }

    void mark(const PegRect& box)
    {
        if (recording())
            mMarks.push_back({ mPasses.back(), box & roomOfPass() });
    }

    SDrawnWords pass(std::string words) const
    {
        SDrawnWords drawn;
        drawn.widget = mPasses.back();
        drawn.words = std::move(words);
        drawn.room = roomOfPass();
        // The paint that draws it is marked already.
        drawn.ownMark = mMarks.empty() ? 0 : mMarks.size() - 1;
        return drawn;
    }

    // What tells a picture from another that the pool gave the same record
    // and pixels: the name of the provider that decoded it and its size;
    // none for a picture no named provider holds (it is looked at afresh).
    struct SSeen {
        std::string name;
        int width = 0;
        int height = 0;
        bool operator==(const SSeen&) const = default;
    };
    static SSeen seenOf(const PegBitmap& picture) { return { nameOf(&picture), picture.width, picture.height }; }

    // The picture's fill: its most common colour (without its transparent
    // one).
    std::uint32_t fillOf(const PegBitmap& picture)
    {
        const SSeen seen = seenOf(picture);
        if (auto it = mFill.find(&picture); it != mFill.end() && it->second.first == seen && !seen.name.empty())
            return it->second.second;
        std::unordered_map<std::uint32_t, int> counts;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                ++counts[picture.row32(y)[x] & 0xFFFFFFu];
        std::uint32_t fill = 0;
        int most = -1;
        for (const auto& [colour, n] : counts)
            if (n > most && !isTransparent(picture, colour)) {
                most = n;
                fill = colour;
            }
        mFill[&picture] = { seen, fill };
        return fill;
    }

    static bool isTransparent(const PegBitmap& picture, std::uint32_t colour)
    {
        return (picture.flags & PegBitmap::flagTransparent) != 0 && colour == (picture.transparentColor & 0xFFFFFFu);
    }

    static bool isInk(const PegBitmap& picture, int x, int y, std::uint32_t fill)
    {
        if (x < kFrame || y < kFrame || x >= picture.width - kFrame || y >= picture.height - kFrame)
            return false;
        const std::uint32_t colour = picture.row32(y)[x] & 0xFFFFFFu;
        return colour != fill && !isTransparent(picture, colour);
    }

    // The box of the picture's ink in its own coordinates, empty for none.
    PegRect inkOf(const PegBitmap& picture)
    {
        const SSeen seen = seenOf(picture);
        if (auto it = mInk.find(&picture); it != mInk.end() && it->second.first == seen && !seen.name.empty())
            return it->second.second;
        PegRect box(picture.width, picture.height, -1, -1);
        const std::uint32_t fill = fillOf(picture);
        for (int y = kFrame; y < picture.height - kFrame; ++y)
            for (int x = kFrame; x < picture.width - kFrame; ++x)
                if (isInk(picture, x, y, fill)) {
                    box.left = static_cast<std::int16_t>(std::min<int>(box.left, x));
                    box.top = static_cast<std::int16_t>(std::min<int>(box.top, y));
                    box.right = static_cast<std::int16_t>(std::max<int>(box.right, x));
                    box.bottom = static_cast<std::int16_t>(std::max<int>(box.bottom, y));
                }
        if (box.right < box.left)
            box = PegRect(0, 0, -1, -1);
        mInk[&picture] = { seen, box };
        return box;
    }

    std::vector<PegThing*> mPasses;
    std::vector<SDrawnWords> mDrawn;
    std::vector<SMark> mMarks;
    std::map<const PegBitmap*, std::pair<SSeen, PegRect>> mInk;
    std::map<std::pair<std::string, const PegFont*>, SGlyphs> mGlyphs;
    std::map<const PegBitmap*, std::pair<SSeen, std::uint32_t>> mFill;
};

// A fault the check lets pass, and why: the widget ("*" any) and words
// the fault's line holds.
struct SWordException {
    const char* widget;
    const char* fault;
    const char* reason;
};

// Paints the whole screen through the word screen and gives its faults,
// one a line: "<widget>: \"words\" cut" or "<widget>: \"words\" under
// <other>: \"words\"".
class CWordCheck {
public:
    CWordCheck(CWordScreen& screen, std::function<std::string(PegThing*)> nameOf)
        : mScreen(screen)
        , mNameOf(std::move(nameOf))
    {
    }

    void paint() { paint(mScreen.screenRect()); }

    // The clickable pressed, as a touch holds it: what its part of the
    // screen draws.
    void paintPressed(UIF::CUIFClickable* clickable)
    {
        if (clickable->isPressed())
            return;
        clickable->setPressed();
        paint(clickable->clipRect());
        clickable->releasePressed();
        UIF::CUIFWidget::flushDirtyRect();
        mScreen.take();
        mScreen.takeMarks();
    }

    // The walk's states painted and checked: each card it shows, each
    // clickable it touches, pressed.
    void follow(CTouchReach& reach)
    {
        reach.setOnShown([this] { paint(); });
        reach.setOnTouched([this](UIF::CUIFClickable* c) { paintPressed(c); });
    }

    const std::set<std::string>& faults() const { return mFaults; }
    int checked() const { return mChecked; }

private:
    void paint(const PegRect& area)
    {
        UIF::CUIFWidget::flushDirtyRect();
        mScreen.take();
        mScreen.takeMarks();
        UIF::CUIFWidget::addDirtyRect(area);
        UIF::CUIFWidget::flushDirtyRect();
        const std::vector<SDrawnWords> drawn = mScreen.take();
        check(drawn, mScreen.takeMarks());
    }

    std::string said(const SDrawnWords& d) const { return mNameOf(d.widget) + ": " + wordsOf(d); }

    // A text in quotes; a picture by its name.
    static std::string wordsOf(const SDrawnWords& d)
    {
        const std::string name = d.picture != nullptr ? CWordScreen::nameOf(d.picture) : std::string();
        return !name.empty() ? "picture " + name : "\"" + d.words + "\"";
    }

    static std::string boxText(const PegRect& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width()) + "x"
            + std::to_string(r.height());
    }

    // The same words in the same place: a widget that repeats another.
    static bool repeats(const SDrawnWords& a, const SDrawnWords& b)
    {
        return a.words == b.words && a.box.left == b.box.left && a.box.top == b.box.top && a.box.right == b.box.right
            && a.box.bottom == b.box.bottom && a.picture == b.picture;
    }

    static bool meet(const PegRect& a, const PegRect& b)
    {
        const PegRect both = a & b;
        return !both.isEmpty() && both.width() >= 2 && both.height() >= 2;
    }

    // A picture of the whole screen or more lies under all it holds.
    static bool wholeScreen(const SDrawnWords& d)
    {
        return d.picture != nullptr && d.picture->width >= 800 && d.picture->height >= 480;
    }

    // Whether the widget is the cover or lies in it: a parent paints first,
    // and a widget's own paints are one face.
    static bool liesIn(const PegThing* widget, const PegThing* cover)
    {
        for (const PegThing* t = widget; t != nullptr; t = t->parent())
            if (t == cover)
                return true;
        return false;
    }

    void check(const std::vector<SDrawnWords>& drawn, const std::vector<SMark>& marks)
    {
        std::vector<PegRect> shown;
        std::vector<bool> stands;
        for (const SDrawnWords& d : drawn) {
            ++mChecked;
            shown.push_back(d.box & d.room);
            const int now = mScreen.inkShowing(d);
            stands.push_back(d.inkDrawn > 0 && now * 3 >= d.inkDrawn);
            if (!d.room.contains(d.box) && d.room.overlaps(d.box) && stands.back())
                mFaults.insert(said(d) + " cut: " + boxText(d.box) + " in " + boxText(d.room));
            if (stands.back() && now < d.inkDrawn && !wholeScreen(d))
                for (const auto& [cover, hidden] : mScreen.hidersOf(d, marks))
                    if (cover != nullptr && !liesIn(d.widget, cover))
                        mFaults.insert(said(d) + " cut under " + mNameOf(cover) + ": " + std::to_string(hidden)
                            + " of " + std::to_string(d.inkDrawn) + " hidden");
            // A text laid wholly past the widget that shows it: none of it
            // shows.
            if (d.picture == nullptr && !d.room.isEmpty() && !d.room.overlaps(d.box))
                mFaults.insert(said(d) + " lost: " + boxText(d.box) + " outside " + boxText(d.room));
        }
        for (std::size_t i = 0; i < drawn.size(); ++i)
            for (std::size_t j = i + 1; j < drawn.size(); ++j)
                if (stands[i] && stands[j] && meet(shown[i], shown[j]) && !repeats(drawn[i], drawn[j]))
                    mFaults.insert(said(drawn[j]) + " over " + said(drawn[i]));
    }

    CWordScreen& mScreen;
    std::function<std::string(PegThing*)> mNameOf;
    std::set<std::string> mFaults;
    int mChecked = 0;
};

// The faults less those allowed, one a line, for a failure's message.
inline std::set<std::string> without(std::set<std::string> faults, std::initializer_list<SWordException> allowed)
{
    for (auto it = faults.begin(); it != faults.end();) {
        bool known = false;
        for (const SWordException& e : allowed)
            known = known
                || ((std::string_view(e.widget) == "*" || it->rfind(std::string(e.widget) + ":", 0) == 0)
                    && it->find(e.fault) != std::string::npos);
        it = known ? faults.erase(it) : std::next(it);
    }
    return faults;
}

inline std::string describe(const std::set<std::string>& faults)
{
    std::string out;
    for (const std::string& f : faults)
        out += "  " + f + "\n";
    return out;
}

// The run folder's pictures as the build baked them (every screen, the
// same looks, aliases and fonts), copied into folder.
inline void copyRunFolderPictures(const std::filesystem::path& folder)
{
    std::filesystem::copy_file(
        ZEL_BAKED_PICTURES, folder / "ui_graphics.zip", std::filesystem::copy_options::overwrite_existing);
}

// The run folder's pictures and the UI's fonts for a screen test: the
// faces the build baked of every screen, in a data folder of their own with
// its file access. Made before the fixture; the bitmap factory and the font
// provider are made on the UI thread (start), and go after the tree (stop).
class CRunFacesAndFonts {
public:
    CRunFacesAndFonts()
        : mFaces({ { "UNUSED", 4, 4, 0, 0, 0 } },
            "import shutil\nshutil.copy('" ZEL_BAKED_PICTURES "', 'ui_graphics.zip')\n")
    {
        for (const char* font :
            { "ui_font_small.bin", "ui_font_medium.bin", "ui_font_default.bin", "ui_font_bold.bin" })
            std::filesystem::copy_file(std::filesystem::path(ZEL_FONT_DIR) / font, mFaces.data.path() / font);
    }
    void start()
    {
        UIMRX::CNG2Fonts::forgetLoadedFonts();
        mFactory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
        mFactory->initialize(UICI::CUIConfirmationTokenPtr());
        mFonts = std::make_unique<UIMRX::CNG2Fonts>();
    }
    void stop()
    {
        UIF::CUIFClickable::resetPressedFeedback();
        mFonts.reset();
        mFactory.reset();
        UIMRX::CNG2Fonts::forgetLoadedFonts();
    }

    // The bake's table of what each face writes (ui_face_said.tsv).
    static std::filesystem::path saidTable() { return ZEL_BAKED_SAID; }

private:
    UICI::test::CFaceArchive mFaces;
    std::unique_ptr<UICUtil::CUIBitmapStreamFactory> mFactory;
    std::unique_ptr<UIMRX::CNG2Fonts> mFonts;
};

// A window fixture whose kit draws on a word screen over the run folder's
// pictures and fonts, for a walk to paint and measure.
template <class TFixture> class CWordsFixture : public TFixture {
protected:
    void SetUp() override
    {
        run = std::make_unique<CRunFacesAndFonts>();
        TFixture::SetUp();
        this->onUi([this] {
            run->start();
            words = std::make_unique<CWordScreen>(PegRect(0, 0, 799, 479));
            PegThing::install(words.get(), this->queue.get(), this->root);
        });
    }
    void TearDown() override
    {
        TFixture::TearDown();
        run->stop();
        words.reset();
        run.reset();
    }

    // The faults the check found less those allowed: none; and the walk
    // measured enough to mean something.
    static void expectWhole(const CWordCheck& check, std::initializer_list<SWordException> allowed)
    {
        const std::set<std::string> faults = without(check.faults(), allowed);
        EXPECT_EQ(faults, std::set<std::string>()) << describe(faults);
        EXPECT_GT(check.checked(), 1000);
    }

    // The touch walk over the window's tree with every word measured, on
    // the worker and with a tree walk's long guard: begin brings the screen
    // up, rest runs after each step of the walk, end takes the screen down.
    void walkWords(std::function<void()> begin, std::function<void()> rest,
        std::initializer_list<SWordException> allowed, std::function<void()> end = {})
    {
        this->worker.runner->post([&] {
            begin();
            CTouchReach reach(this->root, this->window->getBuiltIndex(), rest);
            CWordCheck check(*words, [&](PegThing* t) { return reach.nameOf(t); });
            check.follow(reach);
            alsoFollow(reach, check);
            reach.walk(this->window->getRoot());
            expectWhole(check, allowed);
            afterWalk();
            if (end)
                end();
        });
        oxf::test::settle(std::chrono::minutes(10));
    }

    // A further check of the walk's states, and its verdict after it.
    virtual void alsoFollow(CTouchReach&, CWordCheck&) {}
    virtual void afterWalk() {}

    std::unique_ptr<CRunFacesAndFonts> run;
    std::unique_ptr<CWordScreen> words;
};

} // namespace UIMRX::test
