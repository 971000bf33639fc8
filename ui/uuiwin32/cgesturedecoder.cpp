/*
 * Maps one window gesture at a time to a kit message or to a list of pointing actions, and traces
 * the recognised ones by name. Zoom and rotation are measured against the argument of the previous
 * recognised gesture, whatever its kind, so decode must see the gestures in the order they
 * happened.
 */
#include "ui/uuiwin32/cgesturedecoder.h"
#include "ui/uuiwin32/uuiwin32trace.h"

namespace UUIWin32 {

namespace {

    using platform::window::WindowMessage;

    constexpr double kPi = 3.14159265;

    // begin, update, end of one gesture.
    std::uint16_t typeOf(std::uint16_t first, std::uint32_t flags)
    {
        // Begin wins if both flags are set. With zoom's first value 42, begin gives 42, end 44 and
        // neither flag 43.
        if (flags & WindowMessage::flagBegin)
            return first;
        if (flags & WindowMessage::flagEnd)
            return static_cast<std::uint16_t>(first + 2);
        return static_cast<std::uint16_t>(first + 1);
    }

    std::uint32_t low(std::uint64_t argument) { return static_cast<std::uint32_t>(argument & 0xFFFFFFFFU); }

} // namespace

float CGestureDecoder::zoomRatio(std::uint64_t argument) const
{
    // Without a previous argument there is nothing to divide by. Otherwise 200 followed by 300
    // gives 1.5.
    if (mLastArgument == 0 || mLastArgument == argument)
        return 1.0f;
    return static_cast<float>(low(argument)) / static_cast<float>(low(mLastArgument));
}

float CGestureDecoder::rotation(std::uint64_t argument)
{
    // The first step after a begin answers 0; decode then stores its argument, which becomes the
    // baseline for the next difference.
    if (mRotationStart) {
        mRotationStart = false;
        return 0.0f;
    }
    // The signed conversion lets the argument fall as well as rise. From 5000 to 45959 the
    // difference is 40959: that over 65535 times 4 pi is about 7.854, less 2 pi about 1.571, which
    // comes out as -90 degrees.
    const auto difference = static_cast<std::int32_t>(low(argument) - low(mLastArgument));
    return static_cast<float>((difference / 65535.0 * 4 * kPi - 6.2831853) * -180.0 / kPi);
}

CGestureDecoder::CResult CGestureDecoder::decode(const WindowMessage& gesture)
{
    CResult result;
    const PegPoint location { gesture.x, gesture.y };
    result.message.point = location;
    const bool begin = (gesture.flags & WindowMessage::flagBegin) != 0;
    const bool end = (gesture.flags & WindowMessage::flagEnd) != 0;
    switch (gesture.code) {
    case WindowMessage::gestureZoom:
        traceText(TCSI::eTraceInfo, "GID_ZOOM");
        result.kind = CResult::eKitMessage;
        result.message.type = typeOf(42, gesture.flags);
        result.message.setFloatData(begin ? 1.0f : zoomRatio(gesture.argument));
        break;
    case WindowMessage::gesturePan:
        traceText(TCSI::eTraceInfo, "GID_PAN");
        if (gesture.argument != 0) {
            result.kind = CResult::eKitMessage;
            result.message.type = typeOf(48, gesture.flags);
            result.message.setFloatData(static_cast<float>(low(gesture.argument)));
        } else {
            result.kind = CResult::ePointingStates;
            // A begin only presses. Later steps add a move if the position changed, and an end
            // adds the release after it, so lifting at a new place gives 2, 0.
            if (begin)
                result.actions.push_back(1);
            else if (location.x != mLastLocation.x || location.y != mLastLocation.y)
                result.actions.push_back(2);
            if (end)
                result.actions.push_back(0);
        }
        break;
    case WindowMessage::gestureRotate:
        traceText(TCSI::eTraceInfo, "GID_ROTATE");
        result.kind = CResult::eKitMessage;
        result.message.type = typeOf(45, gesture.flags);
        if (begin) {
            mRotationStart = true;
            result.message.setFloatData(0.0f);
        } else {
            result.message.setFloatData(rotation(gesture.argument));
        }
        break;
    case WindowMessage::gestureTwoFingerTap:
        traceText(TCSI::eTraceInfo, "GID_TWOFINGERTAP");
        result.kind = CResult::eKitMessage;
        result.message.type = 51;
        break;
    case WindowMessage::gesturePressAndTap:
        traceText(TCSI::eTraceInfo, "GID_PRESSANDTAP");
        result.kind = CResult::eNothing;
        break;
    default:
        // Leaves kind at eDefault and skips the two stores below, so an unknown gesture does not
        // disturb the next comparison.
        return result;
    }
    // Stored last, because zoomRatio, rotation and the pan's move check above still need the
    // previous values.
    mLastLocation = location;
    mLastArgument = gesture.argument;
    return result;
}

} // namespace UUIWin32
