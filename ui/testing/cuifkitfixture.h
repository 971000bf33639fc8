#pragma once

// For tests: the GUI kit with a screen that records what it is asked to do,
// a widget class with a presentation model of its own that counts its
// draws, counting actions, and a fixture that installs the kit on the
// test's thread. Header-only; no production code includes it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "frame/osswin32/cosservicemgr.h"
#include "oxf/OXFTest.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegFont.h"
#include "peg/PegScreen.h"
#include "ui/testing/textsdrawn.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifactioncb.h"

namespace UIF::test {

inline std::string name(const PegRect& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Records invalidations, drawing passes and the texts they write; draws
// nothing.
class CRecordingScreen : public PegScreen, public CTextsKept {
public:
    explicit CRecordingScreen(const PegRect& rect)
        : PegScreen(rect)
    {
    }

    void beginDraw(PegThing* thing) override
    {
        ++mDepth;
        drawn.push_back(thing);
        began(thing);
    }
    void beginDraw(PegThing* thing, PegBitmap*) override { beginDraw(thing); }
    void endDraw() override
    {
        --mDepth;
        ended();
    }
    bool isDrawing() const override { return mDepth > 0; }
    void invalidate(const PegRect& rect) override { invalidated.push_back(name(rect)); }
    void line(int, int, int, int, const PegColor&, int) override {}
    void patternLine(int, int, int, int, const PegColor&, int, std::uint32_t) override {}
    void rectangle(const PegRect& rect, const PegColor&, int) override { rectangles.push_back(name(rect)); }
    void ellipse(const PegRect&, const PegColor&, int) override {}
    void polygon(const PegPoint*, int, const PegColor&, int) override {}
    void bitmap(const PegPoint& where, const PegBitmap*, int effect) override
    {
        bitmaps.push_back(std::to_string(where.x) + "," + std::to_string(where.y) + " " + std::to_string(effect));
        drew();
    }
    int textWidth(const char*, const PegFont*, int) override { return 0; }
    int textHeight(const char*, const PegFont*) override { return 0; }
    void drawText(const PegPoint&, const char* text, const PegColor&, const PegFont*, int count) override
    {
        wrote(text, count);
    }
    PegBitmap* createBitmap(int, int, bool) override { return nullptr; }
    void destroyBitmap(PegBitmap*) override {}
    PegBitmap* capture(const PegRect&) override { return nullptr; }
    std::uint32_t getPixel(int, int) override { return 0; }
    std::uint32_t* drawingRow(int) override { return nullptr; }
    void setLevel(int) override {}
    int getLevel() const override { return 100; }
    void setPalette(const std::uint32_t*, int) override {}

    void clear()
    {
        invalidated.clear();
        rectangles.clear();
        bitmaps.clear();
        drawn.clear();
    }

    std::vector<std::string> invalidated;
    std::vector<std::string> rectangles;
    std::vector<std::string> bitmaps; // "x,y effect"
    std::vector<PegThing*> drawn;

private:
    int mDepth = 0;
};

// An action that counts its runs and the widgets it was given.
class CCountingAction : public IUIFActionCB {
public:
    explicit CCountingAction(bool* deleted = nullptr)
        : mDeleted(deleted)
    {
    }
    ~CCountingAction() override
    {
        if (mDeleted != nullptr)
            *mDeleted = true;
    }
    void execute(CUIFWidget* widget) override
    {
        ++count;
        widgets.push_back(widget);
        if (onExecute)
            onExecute(widget);
    }

    int count = 0;
    std::vector<CUIFWidget*> widgets;
    std::function<void(CUIFWidget*)> onExecute;

private:
    bool* mDeleted;
};

// Holds one reference to a new object for the test's scope.
template <class T> class CHeld {
public:
    template <class... A>
    explicit CHeld(A&&... args)
        : mObject(new T(std::forward<A>(args)...))
    {
        mObject->addRef();
    }
    ~CHeld() { mObject->release(); }
    CHeld(const CHeld&) = delete;
    CHeld& operator=(const CHeld&) = delete;
    T* operator->() const { return mObject; }
    T* get() const { return mObject; }

private:
    T* mObject;
};

// A widget of the tests: its presentation model (one reference, listened
// to), a count of its draws, and a clone of its own class.
class CTestWidget : public CUIFWidget {
public:
    CTestWidget(
        std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, CUIFPresentationModel* model = nullptr)
        : CUIFWidget(x, y, width, height)
    {
        setPresentationModel(model);
    }
    CTestWidget(const CTestWidget& other)
        : CUIFWidget(other)
    {
        setPresentationModel(other.mModel);
    }
    ~CTestWidget() override
    {
        setPresentationModel(nullptr);
        if (deleted != nullptr)
            *deleted = true;
    }

    void setPresentationModel(CUIFPresentationModel* model)
    {
        if (mModel != nullptr)
            mModel->removeListener(this);
        assignReference(mModel, model);
        if (mModel != nullptr)
            mModel->addListener(this);
    }
    CUIFPresentationModel* getPresentationModel() override { return mModel; }
    std::int32_t getWidgetType() override { return 99; }
    CUIFWidget* clone() override { return new CTestWidget(*this); }
    void draw() override
    {
        ++draws;
        CUIFWidget::draw();
    }
    int message(const PegMessage& msg) override
    {
        types.push_back(msg.type);
        return CUIFWidget::message(msg);
    }

    using CUIFWidget::runActionCBs;
    using CUIFWidget::runPointerDownCBs;
    using CUIFWidget::runPointerUpCBs;

    int draws = 0;
    std::vector<std::uint16_t> types; // of every message given
    bool* deleted = nullptr;

private:
    CUIFPresentationModel* mModel = nullptr;
};

// The OS services the pools and traces use, made once for the test binary.
inline void ensureOsServices()
{
    if (!OSSI::hasInstance())
        OSSI::setInstance(new OSSWin32::COSServiceMGR());
}

// A one-page font over the codes 0 to 255 whose glyphs are all 6 pixels
// wide and blank, 10 lines high.
class CSixPixelFont {
public:
    static constexpr int kGlyphWidth = 6;
    static constexpr int kHeight = 10;

    CSixPixelFont()
    {
        for (int i = 0; i < 257; ++i)
            mOffsets[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * kGlyphWidth);
        font.first = 0;
        font.last = 255;
        font.height = kHeight;
        font.ascent = 8;
        font.descent = 2;
        font.bytesPerLine = 256 * kGlyphWidth / 8;
        font.offsets = mOffsets.data();
        font.offsetCount = 257;
        mData.assign(static_cast<std::size_t>(font.bytesPerLine) * kHeight, 0);
        font.data = mData.data();
        font.dataLength = static_cast<std::uint32_t>(mData.size());
    }
    CSixPixelFont(const CSixPixelFont&) = delete;
    CSixPixelFont& operator=(const CSixPixelFont&) = delete;

    PegFont font;

private:
    std::array<std::uint16_t, 257> mOffsets {};
    std::vector<std::uint8_t> mData;
};

// The kit on the test's thread: a screen (by default one that records), a
// queue and a root of 800 x 480. Framework assertions fail the test unless
// it takes them; the probe counts the system's assertions.
template <class Screen> class CUIFKitFixtureOn : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        ensureOsServices();
        oxf::test::Fixture::SetUp();
        screen = std::make_unique<Screen>(PegRect(0, 0, 799, 479));
        queue = std::make_unique<PegMessageQueue>();
        root = new PegPresentationManager(PegRect(0, 0, 799, 479));
        PegThing::install(screen.get(), queue.get(), root);
    }
    void TearDown() override
    {
        delete root;
        queue.reset();
        CUIFWidget::flushDirtyRect();
        screen.reset();
        oxf::test::Fixture::TearDown();
    }

    // Pops and dispatches until the queue is empty.
    void drain()
    {
        PegMessage m;
        while (!queue->isEmpty()) {
            queue->pop(m);
            root->dispatch(m);
        }
    }
    // A new test widget added to the root (and so shown).
    CTestWidget* addWidget(
        std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, CUIFPresentationModel* model)
    {
        auto* widget = new CTestWidget(x, y, width, height, model);
        root->addChild(widget, false);
        return widget;
    }

    std::unique_ptr<Screen> screen;
    std::unique_ptr<PegMessageQueue> queue;
    PegPresentationManager* root = nullptr;
    OSSWin32::CAssertProbe probe;
};

using CUIFKitFixture = CUIFKitFixtureOn<CRecordingScreen>;

} // namespace UIF::test
