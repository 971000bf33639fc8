/*
 * Feeds window messages to the procedure and reads back what reached the kit's queue. There is no
 * pointing sender, so the mouse takes the direct road to the kit, and no adapter, so nothing is
 * copied. The send helper hands one message to handle, and taken empties the queue, so each check
 * sees just what came since the one before. The key state is process-wide and is cleared around
 * each test.
 */
#include "ui/uuiwin32/csimulatorwindowproc.h"
#include "ui/uuiwin32/ckeytranslation.h"
#include "platform/window/HeadlessBackend.h"
#include "ui/uif/cuifclickable.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uuiwin32/uuiwin32trace.h"

#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::window::WindowMessage;
using Type = WindowMessage::Type;

class UuiWin32WindowProcTest : public UIF::test::CUIFKitFixture {
protected:
    void SetUp() override
    {
        UIF::test::CUIFKitFixture::SetUp();
        UUIWin32::keyState() = {};
        proc = std::make_unique<UUIWin32::CSimulatorWindowProc>(backend, nullptr);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the procedure goes while the kit is still up.
        proc.reset();
        UUIWin32::keyState() = {};
        UIF::test::CUIFKitFixture::TearDown();
    }
    void send(Type type, int x = 0, int y = 0, std::uint32_t code = 0, int repeat = 1, int delta = 0)
    {
        WindowMessage message;
        message.type = type;
        message.x = x;
        message.y = y;
        message.code = code;
        message.repeat = repeat;
        message.delta = delta;
        proc->handle(message);
    }
    // What reached the kit's queue, in order.
    std::vector<PegMessage> taken()
    {
        std::vector<PegMessage> out;
        PegMessage m;
        while (!queue->isEmpty()) {
            queue->pop(m);
            out.push_back(m);
        }
        return out;
    }

    platform::window::HeadlessBackend backend;
    std::unique_ptr<UUIWin32::CSimulatorWindowProc> proc;
};

TEST_F(UuiWin32WindowProcTest, KeysRepeatAndTheWheelZooms)
{
    send(Type::KeyDown, 0, 0, 0x2E, 3);
    std::vector<PegMessage> keys = taken();
    ASSERT_EQ(keys.size(), 3U) << "one kit message per repeat";
    EXPECT_EQ(keys[2].type, PegMessage::keyDown);
    EXPECT_EQ(keys[2].data, 600);

    // Same place, opposite deltas: the first must enlarge with a factor above 1 and the second
    // shrink with one below 1.
    send(Type::MouseWheel, 5, 6, 0, 1, 120);
    send(Type::MouseWheel, 5, 6, 0, 1, -120);
    std::vector<PegMessage> wheel = taken();
    ASSERT_EQ(wheel.size(), 2U);
    EXPECT_EQ(wheel[0].type, 43);
    EXPECT_FLOAT_EQ(wheel[0].floatData(), 1.2f);
    EXPECT_FLOAT_EQ(wheel[1].floatData(), 0.8f);
    EXPECT_EQ(wheel[1].point.x, 5);
}

TEST_F(UuiWin32WindowProcTest, AGestureBeforeMessagingIsTracedAndDropped)
{
    TCSI::CTestTraceController traces;
    traces.connected = true;
    // Lets info traces through, without which nothing would be recorded. The trace area is shared
    // by the process, so its level is put back before the checks.
    UUIWin32::getTraceArea().setLevel(TCSI::eTraceInfo);
    WindowMessage zoom;
    zoom.type = Type::Gesture;
    zoom.code = WindowMessage::gestureZoom;
    proc->handle(zoom);
    UUIWin32::getTraceArea().resetLevel();
    // Without a sender, handle stops right after the trace, so the trace is the one sign that the
    // gesture arrived.
    EXPECT_TRUE(taken().empty());
    ASSERT_EQ(traces.records.size(), 1U);
    EXPECT_NE(traces.records[0].find("DecodeGesture"), std::string::npos);
}

TEST_F(UuiWin32WindowProcTest, AMoveToTheSamePlaceSendsNothing)
{
    send(Type::MouseMove, 30, 40);
    EXPECT_EQ(taken().size(), 1U);
    // The queue was emptied in between, so a second move that got through would show up here.
    send(Type::MouseMove, 30, 40);
    EXPECT_TRUE(taken().empty());
    // Presses are not compared with the last position: both arrive although the pointer has not
    // moved.
    send(Type::LButtonDown, 30, 40);
    send(Type::LButtonUp, 30, 40);
    std::vector<PegMessage> presses = taken();
    ASSERT_EQ(presses.size(), 2U);
    EXPECT_EQ(presses[0].type, PegMessage::pointerDown);
    EXPECT_EQ(presses[1].type, PegMessage::pointerUp);
}

TEST_F(UuiWin32WindowProcTest, HandCursorOverAClickableOrItsChildren)
{
    // The parent alone carries the clicked signal. The point (125, 125) lies in the child and
    // counts through its parent; (10, 10) lies outside both.
    auto* parent = new PegThing(PegRect(100, 100, 199, 199));
    parent->setSignals(UIF::CUIFClickable::kSignalClicked);
    auto* child = new PegThing(PegRect(120, 120, 139, 139));
    parent->addChild(child, false);
    root->addChild(parent, false);
    EXPECT_TRUE(UUIWin32::CSimulatorWindowProc::isClickableAt(root, PegPoint { 125, 125 }));
    EXPECT_FALSE(UUIWin32::CSimulatorWindowProc::isClickableAt(root, PegPoint { 10, 10 }));
    // The move has to come first: SetCursor ignores the position of its own message and uses the
    // remembered one.
    send(Type::MouseMove, 125, 125);
    send(Type::SetCursor);
    EXPECT_TRUE(backend.handCursor());
    // Takes the move off the queue, so that it is not left there for the teardown.
    taken();
}

} // namespace
