#include <gtest/gtest.h>

#include "peg/PegMessageWindow.h"
#include "peg/PegTextButton.h"
#include "peg/PegWindow.h"
#include "support.h"

using pegtest::KitTest;

namespace {

class HookWindow : public PegWindow {
public:
    HookWindow(const PegRect& rect, bool* deleted)
        : PegWindow(rect)
        , mDeleted(deleted)
    {
    }
    ~HookWindow() override { *mDeleted = true; }
    int message(const PegMessage& msg) override
    {
        if (onMessage && msg.type >= PegMessage::firstSignal) {
            onMessage(msg);
            return 0;
        }
        return PegWindow::message(msg);
    }
    std::function<void(const PegMessage&)> onMessage;

private:
    bool* mDeleted;
};

PegMessage call(PegThing* to) { return PegMessage(PegMessage::firstSignal, to); }

class Windows : public KitTest {};

TEST_F(Windows, ExecuteOpensTheWindowAndReturnsWhenItCloses)
{
    bool deleted = false;
    auto* w = new HookWindow({ 0, 0, 99, 49 }, &deleted);
    w->setResult(7);
    script.push_back([&] {
        EXPECT_EQ(w->parent(), root);
        EXPECT_EQ(w->outerRect(), PegRect(350, 215, 449, 264));
        EXPECT_TRUE(w->isExecuting());
        queue->push(PegMessage(PegMessage::close, w));
    });
    EXPECT_EQ(w->execute(), 7);
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_FALSE(deleted); // the root deletes it when the destroy message comes
    ASSERT_EQ(queue->pendingCount(), 2u);
    screen->take();
    drain();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(screen->take("invalidate"), (std::vector<std::string> { "invalidate (0,0,799,480)" })); // what it covered
}

TEST_F(Windows, ExitInsideAModalLoopEndsEveryLoop)
{
    bool deleted = false;
    auto* w = new HookWindow({ 0, 0, 99, 49 }, &deleted);
    std::vector<std::string> order;
    auto* opener = new HookWindow({ 0, 0, 9, 9 }, &deleted);
    root->addChild(opener, false);
    opener->onMessage = [&](const PegMessage&) {
        w->execute();
        order.push_back("modal returned");
    };
    script.push_back([&] { queue->push(call(opener)); });
    script.push_back([&] { queue->push(PegMessage(PegMessage::exit, root)); });
    root->execute();
    order.push_back("presentation returned");
    EXPECT_EQ(order, (std::vector<std::string> { "modal returned", "presentation returned" }));
    EXPECT_EQ(w->parent(), root);
    EXPECT_TRUE(script.empty());
    // Their flag lives in this frame: they go before the fixture's root does.
    delete w;
    delete opener;
}

TEST_F(Windows, ClosingTheWindowLoopsEndsEachModalLoopAndThePresentationGoesOn)
{
    bool outerDeleted = false;
    bool innerDeleted = false;
    auto* outer = new HookWindow({ 0, 0, 99, 49 }, &outerDeleted);
    auto* inner = new HookWindow({ 0, 0, 49, 29 }, &innerDeleted);
    std::vector<std::string> order;
    auto* opener = new HookWindow({ 0, 0, 9, 9 }, &outerDeleted);
    root->addChild(opener, false);
    opener->onMessage = [&](const PegMessage&) {
        outer->execute();
        order.push_back("outer returned");
    };
    outer->onMessage = [&](const PegMessage&) {
        inner->execute();
        order.push_back("inner returned");
    };
    script.push_back([&] { queue->push(call(opener)); });
    script.push_back([&] { queue->push(call(outer)); });
    script.push_back([&] {
        root->closeWindowLoops();
        EXPECT_EQ(inner->parent(), nullptr);
        EXPECT_EQ(outer->parent(), nullptr);
    });
    // A window that would run a loop after that closes at once.
    bool laterDeleted = false;
    auto* later = new HookWindow({ 0, 0, 9, 9 }, &laterDeleted);
    later->setResult(5);
    script.push_back([&] {
        EXPECT_EQ(later->execute(), 5);
        EXPECT_EQ(later->parent(), nullptr);
    });
    script.push_back([&] {
        EXPECT_FALSE(root->exitRequested());
        queue->push(PegMessage(PegMessage::exit, root));
    });
    root->execute();
    order.push_back("presentation returned");
    EXPECT_EQ(order, (std::vector<std::string> { "inner returned", "outer returned", "presentation returned" }));
    EXPECT_TRUE(innerDeleted);
    EXPECT_TRUE(laterDeleted);
    EXPECT_TRUE(script.empty());
    delete opener; // its flag lives in this frame
}

TEST_F(Windows, NoModalLoopInsideADrawingPass)
{
    bool deleted = false;
    auto* w = new HookWindow({ 0, 0, 99, 49 }, &deleted);
    screen->beginDraw(root);
    w->execute();
    screen->endDraw();
    EXPECT_EQ(takeAssertions(), (std::vector<std::string> { "PegWindow: execute inside a drawing pass" }));
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_EQ(waits, 0);
    delete w;
}

TEST_F(Windows, ADestroyedWindowIsDeletedOnlyAfterItsLoopHasReturned)
{
    bool outerDeleted = false;
    bool innerDeleted = false;
    auto* outer = new HookWindow({ 0, 0, 99, 49 }, &outerDeleted);
    auto* inner = new HookWindow({ 0, 0, 49, 29 }, &innerDeleted);
    outer->onMessage = [&](const PegMessage&) { inner->execute(); };
    inner->onMessage = [&](const PegMessage&) { root->destroy(outer); };
    script.push_back([&] { queue->push(call(outer)); }); // outer's loop opens inner's
    script.push_back([&] { queue->push(call(inner)); }); // inside inner's loop: outer goes
    script.push_back([&] {
        EXPECT_FALSE(outerDeleted); // its destroy message came and waits for its loop
        EXPECT_TRUE(root->isDestroyPending(outer));
        queue->push(PegMessage(PegMessage::close, inner));
    });
    outer->execute();
    EXPECT_FALSE(outerDeleted);
    EXPECT_FALSE(innerDeleted);
    drain();
    EXPECT_TRUE(outerDeleted);
    EXPECT_TRUE(innerDeleted);
    EXPECT_TRUE(script.empty());
}

TEST_F(Windows, FrameStylesGiveTheClientArea)
{
    PegDialog dialog(PegRect(0, 0, 99, 99), nullptr);
    EXPECT_EQ(dialog.clientRect(), PegRect(2, 2, 97, 97));
    dialog.setTitle("Title");
    EXPECT_EQ(dialog.clientRect(), PegRect(2, 22, 97, 97));

    // A dialog that takes its content's rectangle and no frame.
    PegDialog plain(nullptr, PegDialog::defaultStyle);
    const PegRect content(10, 20, 309, 219);
    plain.setOuterRect(content);
    plain.setClientRect(content);
    plain.setStyle(PegWindow::styleNoFrame);
    plain.initClient();
    EXPECT_EQ(plain.clientRect(), content);

    EXPECT_EQ(PegWindow({ 0, 0, 9, 9 }, PegWindow::styleThickFrame | PegWindow::styleOkButton).frameWidth(), 3);
    EXPECT_EQ(PegWindow({ 0, 0, 9, 9 }, PegWindow::styleThinFrame).frameWidth(), 1);
}

class MessageWindow : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        PegThing::setDefaultFont(font());
    }
    void click(PegThing* button)
    {
        const PegPoint p = button->centerPoint();
        queue->push(pointer(PegMessage::pointerDown, p.x, p.y));
        queue->push(pointer(PegMessage::pointerUp, p.x, p.y));
    }
};

TEST_F(MessageWindow, TouchCalibrationBoxOpensInTheMiddleAndClosesOnOk)
{
    auto* box = new PegMessageWindow("Touch Calibration", "Calibration failed!", 48);
    ASSERT_NE(box->okButton(), nullptr);
    EXPECT_EQ(box->frameWidth(), 3);
    // 3 + 20 (title) + 10 + 13 (text) + 10 + 28 (button) + 10 + 3
    EXPECT_EQ(box->outerRect(), PegRect(0, 0, 199, 96));
    script.push_back([&] {
        EXPECT_EQ(box->outerRect(), PegRect(300, 192, 499, 288));
        EXPECT_EQ(box->okButton()->outerRect(), PegRect(360, 248, 439, 275));
        const auto texts = screen->take("text");
        EXPECT_NE(std::find(texts.begin(), texts.end(), "text 307,198 Touch Calibration"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "text 313,225 Calibration failed!"), texts.end());
        click(box->okButton());
    });
    EXPECT_EQ(box->execute(), PegMessageWindow::okId);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_TRUE(root->isDestroyPending(box));
    drain();
    EXPECT_FALSE(root->isDestroyPending(box));
}

TEST_F(MessageWindow, OpensOverItsOwnerAndStaysOnTheScreen)
{
    struct Case {
        PegRect owner;
        PegRect opened;
    };
    const Case cases[] = {
        { { 500, 300, 699, 399 }, { 500, 301, 699, 397 } },
        { { 700, 400, 799, 480 }, { 600, 384, 799, 480 } },
    };
    for (const Case& c : cases) {
        auto* owner = new PegThing(c.owner);
        root->addChild(owner, false);
        auto* box = new PegMessageWindow("Touch Calibration", "Calibration failed!", 48, nullptr, owner);
        script.push_back([&] {
            EXPECT_EQ(box->outerRect(), c.opened) << pegtest::name(c.owner);
            queue->push(PegMessage(PegMessage::close, box));
        });
        box->execute();
        drain();
        root->removeChild(owner, false);
        delete owner;
    }
}

TEST_F(MessageWindow, TextLinesAndNoButton)
{
    PegMessageWindow box(nullptr, "first line\nsecond", PegWindow::styleThinFrame);
    EXPECT_EQ(box.okButton(), nullptr);
    EXPECT_EQ(box.first(), nullptr);
    // 1 + 10 + 2 * 13 + 10 + 1
    EXPECT_EQ(box.outerRect().height(), 48);
}

} // namespace
