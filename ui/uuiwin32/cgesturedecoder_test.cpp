/*
 * Feeds the gesture decoder hand-made window messages and checks message types, float data,
 * pointing actions and trace records. Each test has its own decoder, so no argument or position
 * carries over between tests. Within a test the order of the calls matters, since zoom, rotation
 * and pan results depend on the gesture before.
 */
#include "ui/uuiwin32/cgesturedecoder.h"
#include "ui/uuiwin32/uuiwin32trace.h"

#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::window::WindowMessage;
using Result = UUIWin32::CGestureDecoder::CResult;

// The default position is the same for each call, so a pan following another one counts as moved
// only when the test passes a different x or y.
WindowMessage gesture(std::uint32_t id, std::uint32_t flags, std::uint64_t argument, int x = 10, int y = 20)
{
    WindowMessage message;
    message.type = WindowMessage::Type::Gesture;
    message.code = id;
    message.flags = flags;
    message.argument = argument;
    message.x = x;
    message.y = y;
    return message;
}

TEST(UuiWin32Gestures, ZoomRatioAgainstThePreviousArgument)
{
    UUIWin32::CGestureDecoder decoder;
    Result r = decoder.decode(gesture(WindowMessage::gestureZoom, 0, 200));
    EXPECT_EQ(r.message.type, 43);
    EXPECT_FLOAT_EQ(r.message.floatData(), 1.0f) << "previous argument 0";
    // The 200 of the call before is the divisor: 300 / 200 = 1.5.
    r = decoder.decode(gesture(WindowMessage::gestureZoom, 0, 300));
    EXPECT_FLOAT_EQ(r.message.floatData(), 1.5f);
    // The end flag gives 42 + 2, and the repeated 300 takes the equal-argument branch.
    r = decoder.decode(gesture(WindowMessage::gestureZoom, WindowMessage::flagEnd, 300));
    EXPECT_EQ(r.message.type, 44);
    EXPECT_FLOAT_EQ(r.message.floatData(), 1.0f) << "the same argument again";
    EXPECT_EQ(decoder.decode(gesture(WindowMessage::gestureZoom, WindowMessage::flagBegin, 9)).message.type, 42);
}

TEST(UuiWin32Gestures, RotateStartsAtZero)
{
    UUIWin32::CGestureDecoder decoder;
    // The 1000 has no effect on the angles below, because the next update replaces it as the
    // baseline.
    Result r = decoder.decode(gesture(WindowMessage::gestureRotate, WindowMessage::flagBegin, 1000));
    EXPECT_EQ(r.message.type, 45);
    EXPECT_FLOAT_EQ(r.message.floatData(), 0.0f);
    r = decoder.decode(gesture(WindowMessage::gestureRotate, 0, 5000));
    EXPECT_FLOAT_EQ(r.message.floatData(), 0.0f) << "the first update after the begin";
    // The difference to the stored 5000 is 40959, about 0.625 of 65535. Times 4 pi less 2 pi that
    // is a quarter turn, made negative by the decoder; the fraction is not exact, hence the
    // tolerance.
    r = decoder.decode(gesture(WindowMessage::gestureRotate, 0, 5000 + 40959));
    EXPECT_EQ(r.message.type, 46);
    EXPECT_NEAR(r.message.floatData(), -90.0, 0.01);
}

TEST(UuiWin32Gestures, PanTapAndOthers)
{
    UUIWin32::CGestureDecoder decoder;
    Result r = decoder.decode(gesture(WindowMessage::gesturePan, WindowMessage::flagBegin, 0));
    EXPECT_EQ(r.kind, Result::ePointingStates) << "one finger: pointing states, no kit message";
    EXPECT_EQ(r.actions, std::vector<std::int32_t> { 1 });
    // Same position and neither flag: the kind is still ePointingStates, but no action is added.
    EXPECT_TRUE(decoder.decode(gesture(WindowMessage::gesturePan, 0, 0)).actions.empty()) << "not moved";
    // x goes from 10 to 15 in the same step that ends the pan, so the move must be listed before
    // the release.
    r = decoder.decode(gesture(WindowMessage::gesturePan, WindowMessage::flagEnd, 0, 15, 20));
    EXPECT_EQ(r.actions, (std::vector<std::int32_t> { 2, 0 }));

    // A non-zero argument turns the same gesture code into a kit message: 48 + 1 for an update,
    // with the argument as data.
    r = decoder.decode(gesture(WindowMessage::gesturePan, 0, 120));
    EXPECT_EQ(r.kind, Result::eKitMessage);
    EXPECT_EQ(r.message.type, 49);
    EXPECT_FLOAT_EQ(r.message.floatData(), 120.0f);
    EXPECT_EQ(decoder.decode(gesture(WindowMessage::gestureTwoFingerTap, 0, 0)).message.type, 51);
    EXPECT_EQ(decoder.decode(gesture(WindowMessage::gesturePressAndTap, 0, 0)).kind, Result::eNothing);
    // 99 matches no case of the decoder, so the result keeps its initial kind.
    EXPECT_EQ(decoder.decode(gesture(99, 0, 0)).kind, Result::eDefault);
}

TEST(UuiWin32Gestures, EachDecodedGestureIsTracedByName)
{
    TCSI::CTestTraceController traces;
    // The decoder traces at info level, so the area must be raised to that level for its texts to
    // be recorded.
    traces.connected = true;
    UUIWin32::getTraceArea().setLevel(TCSI::eTraceInfo);
    UUIWin32::CGestureDecoder decoder;
    // One argument per gesture is enough, since the name is traced before the pan looks at its
    // argument.
    const struct {
        std::uint32_t id;
        std::uint64_t argument;
        const char* text;
    } cases[] = { { WindowMessage::gestureZoom, 5, "GID_ZOOM" }, { WindowMessage::gesturePan, 0, "GID_PAN" },
        { WindowMessage::gestureRotate, 0, "GID_ROTATE" }, { WindowMessage::gestureTwoFingerTap, 0, "GID_TWOFINGERTAP" },
        { WindowMessage::gesturePressAndTap, 0, "GID_PRESSANDTAP" } };
    for (const auto& c : cases) {
        // Emptied for each case, so that a count of one shows a single trace per decode.
        traces.records.clear();
        decoder.decode(gesture(c.id, 0, c.argument));
        ASSERT_EQ(traces.records.size(), 1U) << c.text;
        EXPECT_NE(traces.records[0].find(c.text), std::string::npos) << c.text;
    }
    traces.records.clear();
    decoder.decode(gesture(99, 0, 0));
    EXPECT_TRUE(traces.records.empty()) << "an unknown gesture has no name";
    // Undoes setLevel above; the trace area is not the test's own and must not keep the level for
    // later tests.
    UUIWin32::getTraceArea().resetLevel();
}

} // namespace
