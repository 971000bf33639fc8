#pragma once

// For tests only: the parameter-message fixture whose worker is the UI
// thread, with the GUI kit's screen, queue and presentation manager made
// there. Steps run on the worker, and what they sent is delivered before
// the next.

#include "parameters/testing/cparametermessagestest.h"
#include "peg/L32Screen.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/textsdrawn.h"
#include "ui/uicutil/casyncthumbnailgenerator.h"
#include "ui/uif/cuifwidget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace UICI::test {

// A pointer pressed, moved or let go at the point, queued as the window
// queues a touch and dispatched through the kit's hit test until the kit's
// queue is empty: what is front-most there takes it. UI thread.
inline void touchThroughKit(const PegPoint& point, std::uint16_t type)
{
    PegMessageQueue* queue = PegThing::messageQueue();
    PegPresentationManager* root = PegThing::presentationManager();
    PegMessage m(type);
    m.point = point;
    m.data = type == PegMessage::pointerDown ? 1 : 0;
    queue->push(m);
    PegMessage next;
    while (!queue->isEmpty()) {
        queue->pop(next);
        root->dispatch(next);
    }
}

class CUIKitWorkerFixture : public PARI::test::CParameterMessagesTest {
protected:
    void SetUp() override
    {
        CParameterMessagesTest::SetUp();
        onUi([this] {
            screen = std::make_unique<UIF::test::CTextsKeptScreen>(PegRect(0, 0, 799, 479));
            queue = std::make_unique<PegMessageQueue>();
            root = new PegPresentationManager(PegRect(0, 0, 799, 479));
            PegThing::install(screen.get(), queue.get(), root);
        });
    }
    void TearDown() override
    {
        if (mKitCleanUp)
            mKitCleanUp();
        onUi([this] {
            // The catalogues' thumbnail workers answer on this thread: a test
            // that made them ends them with it, as the application does.
            UICUtil::destroyThumbnailWorkers();
            delete root;
            queue.reset();
            UIF::CUIFWidget::flushDirtyRect();
            screen.reset();
        });
        CParameterMessagesTest::TearDown();
    }
    // Runs at the end of the test while the kit still exists: windows and
    // widgets of the test go there.
    void atKitEnd(std::function<void()> cleanUp) { mKitCleanUp = std::move(cleanUp); }
    void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
    // Dispatches the kit's queue until it is empty; on the UI thread.
    void drain()
    {
        PegMessage m;
        while (!queue->isEmpty()) {
            queue->pop(m);
            root->dispatch(m);
        }
    }
    void drainOnUi()
    {
        onUi([this] { drain(); });
    }
    // A touch at the point through the kit's hit test (the kit installed
    // here); UI thread.
    void touchAt(const PegPoint& point, std::uint16_t type) { touchThroughKit(point, type); }
    static PegPoint centreOf(const PegThing& thing)
    {
        const PegRect& r = thing.clipRect();
        return PegPoint { static_cast<std::int16_t>(r.left + r.width() / 2),
            static_cast<std::int16_t>(r.top + r.height() / 2) };
    }
    // Pressed and released at the centre of the thing's visible part.
    void tap(const PegThing& thing)
    {
        const PegPoint at = centreOf(thing);
        touchAt(at, PegMessage::pointerDown);
        touchAt(at, PegMessage::pointerUp);
    }
    // Redraws the whole screen now; on the UI thread.
    void paint()
    {
        UIF::CUIFWidget::addDirtyRect(root->clipRect());
        UIF::CUIFWidget::flushDirtyRect();
    }
    std::uint32_t pixel(int x, int y) { return screen->getPixel(x, y) & 0xFFFFFFu; }
    // How many windows the screen shows; on the UI thread, and from the test.
    int windowCountOnUi()
    {
        int count = 0;
        for (PegThing* child = root->first(); child != nullptr; child = child->next())
            ++count;
        return count;
    }
    int windowCount()
    {
        int count = 0;
        onUi([&] { count = windowCountOnUi(); });
        return count;
    }
    // Whether a pixel of the colour lies inside the rectangle.
    bool anyIn(int x, int y, int w, int h, std::uint32_t colour)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (pixel(i, j) == colour)
                    return true;
        return false;
    }

    std::unique_ptr<L32Screen> screen;
    std::unique_ptr<PegMessageQueue> queue;
    PegPresentationManager* root = nullptr;

private:
    std::function<void()> mKitCleanUp;
};

} // namespace UICI::test
