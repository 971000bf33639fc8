#pragma once

// A test screen that keeps the texts its drawing passes wrote and the
// passes that drew pictures, for a check of what a box says.

#include "peg/L32Screen.h"
#include "peg/PegThing.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace UIF::test {

class ITextsDrawn {
public:
    virtual ~ITextsDrawn() = default;
    // Whether it keeps what the passes write from now on (off at first).
    virtual void keep(bool on) = 0;
    // The texts written since the last take, each with the thing whose
    // pass wrote it.
    virtual std::vector<std::pair<PegThing*, std::string>> takeTexts() = 0;
    // The things whose passes drew a picture since the last take.
    virtual std::vector<PegThing*> takePictures() = 0;
};

// The passes under way and the texts they wrote.
class CTextsKept : public ITextsDrawn {
public:
    void keep(bool on) override { mKeeping = on; }
    std::vector<std::pair<PegThing*, std::string>> takeTexts() override
    {
        std::vector<std::pair<PegThing*, std::string>> out;
        out.swap(mTexts);
        return out;
    }
    std::vector<PegThing*> takePictures() override
    {
        std::vector<PegThing*> out;
        out.swap(mPictures);
        return out;
    }

protected:
    void began(PegThing* thing) { mPasses.push_back(thing); }
    void ended()
    {
        if (!mPasses.empty())
            mPasses.pop_back();
    }
    void wrote(const char* text, int count)
    {
        if (mKeeping && text != nullptr && !mPasses.empty())
            mTexts.emplace_back(
                mPasses.back(), count < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(count)));
    }

    void drew()
    {
        if (mKeeping && !mPasses.empty())
            mPictures.push_back(mPasses.back());
    }

private:
    bool mKeeping = false;
    std::vector<PegThing*> mPictures;
    std::vector<PegThing*> mPasses;
    std::vector<std::pair<PegThing*, std::string>> mTexts;
};

// A screen that draws as the kit's does and keeps its texts.
class CTextsKeptScreen : public L32Screen, public CTextsKept {
public:
    using L32Screen::L32Screen;
    void beginDraw(PegThing* thing) override
    {
        began(thing);
        L32Screen::beginDraw(thing);
    }
    void beginDraw(PegThing* thing, PegBitmap* into) override
    {
        began(thing);
        L32Screen::beginDraw(thing, into);
    }
    void endDraw() override
    {
        L32Screen::endDraw();
        ended();
    }
    void drawText(const PegPoint& where, const char* text, const PegColor& color, const PegFont* font,
        int count) override
    {
        L32Screen::drawText(where, text, color, font, count);
        wrote(text, count);
    }
    void bitmap(const PegPoint& where, const PegBitmap* picture, int effect) override
    {
        L32Screen::bitmap(where, picture, effect);
        if (picture != nullptr)
            drew();
    }
};

} // namespace UIF::test
