#pragma once

// What the kit's tests share: a screen that records what it is asked to
// draw, things that log their messages, and a fixture with an installed
// screen, queue and root that records the kit's assertions and warnings.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "oxf/OXF.h"
#include "oxf/OXFTest.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"

namespace pegtest {

std::string name(const PegRect& r);

// Every call as one line; text is measured as 7 pixels a byte, 13 high.
class RecordingScreen : public PegScreen {
public:
    explicit RecordingScreen(const PegRect& rect)
        : PegScreen(rect)
    {
    }

    void beginDraw(PegThing* thing) override;
    void beginDraw(PegThing* thing, PegBitmap* into) override;
    void endDraw() override;
    bool isDrawing() const override { return mDepth > 0; }
    void invalidate(const PegRect& rect) override;
    void line(int x1, int y1, int x2, int y2, const PegColor& color, int width) override;
    void patternLine(int x1, int y1, int x2, int y2, const PegColor& color, int width, std::uint32_t pattern) override;
    void rectangle(const PegRect& rect, const PegColor& color, int frameWidth) override;
    void ellipse(const PegRect& rect, const PegColor& color, int frameWidth) override;
    void polygon(const PegPoint* points, int count, const PegColor& color, int frameWidth) override;
    void bitmap(const PegPoint& where, const PegBitmap* bitmap, int effect) override;
    int textWidth(const char* text, const PegFont* font, int count) override;
    int textHeight(const char* text, const PegFont* font) override;
    void drawText(
        const PegPoint& where, const char* text, const PegColor& color, const PegFont* font, int count) override;
    PegBitmap* createBitmap(int width, int height, bool transparency) override;
    void destroyBitmap(PegBitmap* bitmap) override;
    PegBitmap* capture(const PegRect& rect) override;
    std::uint32_t getPixel(int x, int y) override;
    std::uint32_t* drawingRow(int y) override;
    void setLevel(int percent) override { mLevel = percent; }
    int getLevel() const override { return mLevel; }
    void setPalette(const std::uint32_t* colors, int count) override;

    // The lines since the last take, and only those starting with prefix.
    std::vector<std::string> take(const std::string& prefix = "");
    // Which things were drawn, in order ("begin" lines).
    std::vector<PegThing*> drawn() const { return mDrawn; }
    void clearDrawn() { mDrawn.clear(); }

private:
    std::vector<std::string> mCalls;
    std::vector<PegThing*> mDrawn;
    int mDepth = 0;
    int mLevel = 100;
};

// A thing that logs the types of the messages it is given and, unless it
// takes them, passes them to the kit.
class LogThing : public PegThing {
public:
    LogThing(const PegRect& rect, std::vector<std::string>* log, std::string tag, std::uint16_t id = 0)
        : PegThing(rect, id)
        , mLog(log)
        , mTag(std::move(tag))
    {
    }
    ~LogThing() override;

    int message(const PegMessage& msg) override;

    std::vector<std::uint16_t> types; // every message given
    std::vector<PegMessage> messages; // likewise, whole
    bool takes = false; // keep pointer and key messages from the parent
    std::function<void(const PegMessage&)> onMessage;
    bool* deleted = nullptr;

private:
    std::vector<std::string>* mLog;
    std::string mTag;
};

// Root (0, 0, 799, 480) with screen and queue, installed on the test's
// thread; a wait function that runs the scripted steps one per wait and ends
// the loops with exit when the script is used up. The kit's assertions fail
// the test unless it takes them; its warnings are kept for the test.
class KitTest : public oxf::test::Fixture {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> takeDiagnostics();
    // Pops and dispatches until the queue is empty.
    void drain();
    PegMessage pointer(std::uint16_t type, int x, int y, std::int32_t data = 0) const;

    static const PegFont* font(); // a font for the recording screen, never read

    std::unique_ptr<RecordingScreen> screen;
    std::unique_ptr<PegMessageQueue> queue;
    PegPresentationManager* root = nullptr;
    std::deque<std::function<void()>> script;
    int waits = 0; // calls of the wait function
    std::vector<std::string> log;
};

} // namespace pegtest
