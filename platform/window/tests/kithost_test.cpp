// The kit over a backend on a thread of its own: size, timers, input,
// presenting and the end of the loop, on the virtual clock.

#include <chrono>
#include <memory>

#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "platform/window/KitHost.h"
#include "support.h"

using namespace std::chrono_literals;
using oxf::test::advance;
using oxf::test::settle;
using platform::window::KitHost;
using platform::window::WindowMessage;
using windowtest::RecordingBackend;
using windowtest::TimedThing;

namespace {

// Owns a host on its own thread and keeps a plain pointer to the recording backend inside it.
// Tests inject messages or post calls, then settle before they look at the results.
class KitHostTest : public windowtest::VirtualClock {
protected:
    void open(int width = 800, int height = 480)
    {
        auto b = std::make_unique<RecordingBackend>();
        // Taken before the move below, since the host owns the backend from then on.
        backend = b.get();
        KitHost::Options o;
        o.width = width;
        o.height = height;
        host = std::make_unique<KitHost>(std::move(b), o);
        host->start();
        ASSERT_TRUE(settle());
        ASSERT_EQ(host->state(), KitHost::State::running) << host->error();
    }
    // A thing over (50, 20, 199, 99), added on the kit's thread.
    TimedThing* addThing()
    {
        TimedThing* t = nullptr;
        // The lambda writes to a local by reference, so the settle below must come before the
        // return: it lets the kit's thread finish using t.
        host->call([&] {
            t = new TimedThing(PegRect(50, 20, 199, 99));
            host->root()->addChild(t, false);
        });
        settle();
        return t;
    }
    void inject(WindowMessage::Type type, int x = 0, int y = 0)
    {
        WindowMessage m;
        m.type = type;
        m.x = x;
        m.y = y;
        backend->inject(m);
    }
    void TearDown() override
    {
        // The host goes first, while the virtual clock that its thread runs on is still set up.
        // The backend pointer dangles from here on.
        host.reset();
        windowtest::VirtualClock::TearDown();
    }

    RecordingBackend* backend = nullptr;
    std::unique_ptr<KitHost> host;
};

// Rectangles include their last row and column, so 320 by 240 gives a screen of 0, 0, 319, 240,
// which is 241 rows, while the first presented area ends at row 239.
TEST_F(KitHostTest, TheScreenAndRootAreTheCallersSizeAndOneRowMore)
{
    const struct {
        int width, height;
    } sizes[] = { { 320, 240 }, { 800, 480 }, { 1124, 735 } };
    for (const auto& s : sizes) {
        open(s.width, s.height);
        EXPECT_EQ(backend->clientSize(), (PegPoint { s.width, s.height }));
        EXPECT_EQ(backend->title(), "UUIWin");
        EXPECT_EQ(host->screen()->screenRect(), PegRect(0, 0, s.width - 1, s.height));
        EXPECT_EQ(host->root()->outerRect(), PegRect(0, 0, s.width - 1, s.height));
        // The first paint presents the client area and never the extra row.
        const auto presented = backend->presented();
        ASSERT_FALSE(presented.empty());
        EXPECT_EQ(presented.front(), PegRect(0, 0, s.width - 1, s.height - 1));
        // Ends this host before the next size opens its own.
        host.reset();
    }
}

// The expected times fit 50 ms a count: 9 counts make 450, then every 7 add 350 for 800 and 1150.
// The next would be at 1500, after the 1200 ms that pass.
TEST_F(KitHostTest, KitTimersRunOnTheWindowTimer)
{
    open();
    TimedThing* t = addThing();
    host->call([&] { host->queue()->setTimer(t, 7, 9, 7); });
    advance(1200ms);
    EXPECT_EQ(t->take(), (std::vector<std::string> { "31@450", "31@800", "31@1150" }));
}

// Five injected messages give only three at the thing: the repeated move and the move outside add
// none. All show time 0 because the clock is not advanced.
TEST_F(KitHostTest, AClickReachesTheThingUnderItAndCapturesTheMouseWhileHeld)
{
    open();
    TimedThing* t = addThing();
    inject(WindowMessage::Type::MouseMove, 100, 50);
    inject(WindowMessage::Type::MouseMove, 100, 50); // the same position: nothing
    inject(WindowMessage::Type::LButtonDown, 100, 50);
    // Settling between press and release makes the capture visible while the button is still held.
    settle();
    EXPECT_TRUE(backend->mouseCaptured());
    inject(WindowMessage::Type::LButtonUp, 100, 50);
    inject(WindowMessage::Type::MouseMove, 10, 10); // outside the thing
    settle();
    EXPECT_FALSE(backend->mouseCaptured());
    EXPECT_EQ(t->take(), (std::vector<std::string> { "9@0 (100,50)", "10@0 (100,50)", "11@0 (100,50)" }));
}

TEST_F(KitHostTest, PaintDrawsTheRootAgain)
{
    open();
    settle();
    // Counted after the opening paints have settled, so the one extra entry can only come from the
    // injected Paint.
    const std::size_t before = backend->presented().size();
    inject(WindowMessage::Type::Paint);
    settle();
    const auto presented = backend->presented();
    ASSERT_EQ(presented.size(), before + 1);
    EXPECT_EQ(presented.back(), PegRect(0, 0, 799, 479));
}

// Close destroys the window and the presentation manager but not the host's thread, which must
// still run posted calls. The backend object also stays, so it can still be asked whether its
// window exists.
TEST_F(KitHostTest, CloseEndsTheLoopAndTheThreadGoesOnWithFrameworkEvents)
{
    open();
    addThing();
    inject(WindowMessage::Type::Close);
    settle();
    EXPECT_EQ(host->state(), KitHost::State::closed);
    EXPECT_FALSE(backend->isCreated());
    EXPECT_EQ(PegThing::presentationManager(), nullptr);
    bool ran = false;
    host->call([&] { ran = true; });
    settle();
    EXPECT_TRUE(ran);
    advance(200ms); // the window timer is gone with the window
}

// Does not use open, which asserts that the host is running. A width of 0 must end in the failed
// state with the reason kept in error.
TEST_F(KitHostTest, AWindowThatCannotBeCreatedFailsTheStart)
{
    KitHost::Options o;
    o.width = 0;
    host = std::make_unique<KitHost>(std::make_unique<RecordingBackend>(), o);
    host->start();
    settle();
    EXPECT_EQ(host->state(), KitHost::State::failed);
    EXPECT_EQ(host->error(), "no client size");
}

// Five calls are posted without settling between them, so wakes may coincide, yet each call must
// run once.
TEST_F(KitHostTest, EventsQueuedToTheThreadWakeTheWait)
{
    open();
    int calls = 0;
    for (int i = 0; i < 5; ++i)
        host->call([&] { ++calls; });
    settle();
    EXPECT_EQ(calls, 5);
}

// ---- the headless backend on its own, on the test's thread

using Headless = windowtest::VirtualClock;

struct Recorder : platform::window::IWindowHost {
    void onWindowMessage(const WindowMessage& m) override { got.push_back(m); }
    std::vector<WindowMessage> got;
};

// The loop creates and destroys on one backend, which shows that it can be used again after
// destroy. A negative coordinate becomes 0 on its own: -5, 7 is placed at 0, 7.
TEST_F(Headless, WindowsAreCentredOnTheFixedDesktopOrPlacedWithoutNegativeCoordinates)
{
    platform::window::HeadlessBackend b;
    Recorder r;
    const struct {
        std::optional<PegPoint> asked;
        PegPoint placed;
    } cases[]
        = { { std::nullopt, { 560, 300 } }, { PegPoint { -5, 7 }, { 0, 7 } }, { PegPoint { 30, 40 }, { 30, 40 } } };
    for (const auto& c : cases) {
        ASSERT_TRUE(b.create(800, 480, "UUIWin", windowtest::at(c.asked), &r));
        EXPECT_EQ(b.windowPosition(), c.placed);
        b.destroy();
    }
    ASSERT_TRUE(b.create(800, 480, "UUIWin", {}, &r));
    // Refused because the window of the line before is still open.
    EXPECT_FALSE(b.create(800, 480, "UUIWin", {}, &r));
    WindowMessage move;
    move.type = WindowMessage::Type::Move;
    move.x = 12;
    move.y = 34;
    b.inject(move);
    EXPECT_EQ(b.windowPosition(), (PegPoint { 560, 300 })); // not before pump delivers it
    b.pump();
    EXPECT_EQ(b.windowPosition(), (PegPoint { 12, 34 }));
}

TEST_F(Headless, WakeIsStickyAndTicksThatFallTogetherJoinOneTimerMessage)
{
    platform::window::HeadlessBackend b;
    Recorder r;
    ASSERT_TRUE(b.create(320, 240, "UUIWin", {}, &r));
    // The wake comes before the wait and must be remembered, or the pump below would have nothing
    // to return for.
    b.wake();
    b.pump(); // returns at once
    EXPECT_TRUE(r.got.empty());
    ASSERT_TRUE(b.startTimer(1, 50));
    // With a period of 50 the ticks fall at 50, 100 and 150, and the pump afterwards delivers them
    // as one message.
    advance(160ms); // three ticks, none delivered yet
    b.pump();
    ASSERT_EQ(r.got.size(), 1u);
    EXPECT_EQ(r.got[0].type, WindowMessage::Type::Timer);
    EXPECT_EQ(r.got[0].code, 1u);
    // The clock now stands at 210, past the tick at 200, which makes the second message.
    advance(50ms);
    b.pump();
    EXPECT_EQ(r.got.size(), 2u);
    b.destroy();
    advance(200ms);
    // With the timer gone no tick can end the wait, so this wake lets the pump return.
    b.wake();
    b.pump();
    EXPECT_EQ(r.got.size(), 2u); // no timer after destroy
}

// Compares whole messages, so the code and the modifier flags must pass through the queue
// unchanged, and in the order injected. The key state is read only after the pump has delivered
// them.
TEST_F(Headless, InjectedMessagesArriveInOrderAndSetTheKeyState)
{
    platform::window::HeadlessBackend b;
    Recorder r;
    ASSERT_TRUE(b.create(320, 240, "UUIWin", {}, &r));
    WindowMessage down;
    down.type = WindowMessage::Type::KeyDown;
    down.code = platform::window::vk::shift;
    down.keyFlags = WindowMessage::shift | WindowMessage::capsLock;
    WindowMessage ch;
    ch.type = WindowMessage::Type::Char;
    ch.code = 'A';
    ch.keyFlags = down.keyFlags;
    b.inject(down);
    b.inject(ch);
    b.pump();
    ASSERT_EQ(r.got.size(), 2u);
    EXPECT_EQ(r.got[0], down);
    EXPECT_EQ(r.got[1], ch);
    EXPECT_EQ(b.keyStateFlags(), 0x90);
}

} // namespace
