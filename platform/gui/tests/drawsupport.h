/*
 * Supplies the screen, the helpers and the failure check that the drawing tests build on. The
 * fixture installs a hook that collects assertion texts in one process-wide list, and fails a test
 * that leaves a text in it. Drawing goes through draw(), which brackets a callable with beginDraw
 * and endDraw; at() and pixelsOf() then read the result from the screen.
 */
#pragma once

// What the drawing tests share: a fixture that records the kit's assertion
// reports and runs drawing passes over a small screen.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "oxf/OXF.h"
#include "peg/L32Screen.h"
#include "peg/PegBitmap.h"

namespace drawtest {

constexpr std::uint32_t white = 0x00FFFFFF;
constexpr std::uint32_t black = 0x00000000;
constexpr std::uint32_t red = 0x00FF0000;
constexpr std::uint32_t blue = 0x000000FF;

// A static inside an inline function gives one list for the whole program, even when several test
// sources include this header.
inline std::vector<std::string>& assertions()
{
    static std::vector<std::string> a;
    return a;
}

inline void recordAssertion(const char*, int, const char* text)
{
    // The hook may be called from more than one thread, so appending is serialised.
    static std::mutex mu;
    std::lock_guard lk(mu);
    assertions().emplace_back(text);
}

// A screen that remembers what it presented.
class PresentingScreen : public L32Screen {
public:
    using L32Screen::L32Screen;
    std::vector<PegRect> presented;
    int paletteChanges = 0;

protected:
    void present(const PegRect& dirty) override { presented.push_back(dirty); }
    void paletteChanged() override { ++paletteChanges; }
};

class DrawTest : public ::testing::Test {
protected:
    static constexpr int W = 40;
    static constexpr int H = 30;

    void SetUp() override
    {
        // Cleared before the hook goes in, and the screen is made after it, so reports from the
        // screen's constructor count too.
        assertions().clear();
        mPrevious = oxf::setAssertionHook(&recordAssertion);
        screen = std::make_unique<PresentingScreen>(PegRect(0, 0, W - 1, H - 1));
    }
    void TearDown() override
    {
        oxf::setAssertionHook(mPrevious);
        // A test that expects reports must collect them with takeAssertions() first. front() is
        // evaluated only when the check fails, so it never touches an empty list.
        EXPECT_TRUE(assertions().empty()) << assertions().front();
    }

    // One pass over the whole screen.
    template <typename F> void draw(F f)
    {
        // The whole screen is marked dirty first, so that the pass is not limited to an earlier
        // dirty area.
        screen->invalidate(screen->screenRect());
        screen->beginDraw(nullptr);
        f(*screen);
        screen->endDraw();
    }
    void clear(std::uint32_t c = white)
    {
        draw([&](L32Screen& s) { s.rectangle(s.screenRect(), PegColor(c, c, PegColor::fill), 0); });
    }
    std::uint32_t at(int x, int y) { return screen->getPixel(x, y); }
    // The pixels of colour c, as "x,y" texts in row order.
    std::vector<std::string> pixelsOf(std::uint32_t c)
    {
        std::vector<std::string> out;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(x, y) == c)
                    out.push_back(std::to_string(x) + "," + std::to_string(y));
        return out;
    }
    std::vector<std::string> takeAssertions()
    {
        std::vector<std::string> out;
        // Swapping with an empty vector returns the texts and leaves the shared list empty for the
        // check in TearDown.
        out.swap(assertions());
        return out;
    }

    std::unique_ptr<PresentingScreen> screen;

private:
    oxf::AssertionHook mPrevious = nullptr;
};

struct BitmapDeleter {
    // Bitmaps must go back through destroy, since their pixels may lie in the pool; a plain delete
    // would not return them.
    void operator()(PegBitmap* b) const { PegBitmap::destroy(b); }
};
using BitmapPtr = std::unique_ptr<PegBitmap, BitmapDeleter>;

} // namespace drawtest
