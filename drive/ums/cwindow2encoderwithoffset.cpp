/*
 * Moves the start and stop of an encoder window by requested offsets, each edge on its own and
 * only where the shaft keeps its side of the window. An offset message stores both offsets as
 * pending; they are tried at once while the shaft is outside, otherwise in afterNotice, the stop
 * after an entry and the start after an exit. An offset that has been reset marks its edge as
 * done, and when both are done the request id is answered and cleared.
 */
#include "drive/ums/cwindow2encoderwithoffset.h"

#include "drive/ums/cwindowencodermanager.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"

namespace UMS {

void CWindow2EncoderWithOffset::describe(SERI::ISerContext& sink)
{
    const std::pair<const char*, std::uint32_t*> attributes[]
        = { { "StartDefault", &mStartDefault }, { "StartMin", &mStartMin }, { "StartMax", &mStartMax },
              { "StopDefault", &mStopDefault }, { "StopMin", &mStopMin }, { "StopMax", &mStopMax } };
    for (const auto& [name, member] : attributes) {
        SERI::CSimpleAttribute<std::uint32_t> attribute(name, member, false);
        sink.addSimpleAttribute(attribute);
    }
}

void CWindow2EncoderWithOffset::readFrom(SERI::IInputStreamer& streamer)
{
    // The defaults must be read before they are copied, or the current edges would take the zeros
    // of a fresh object.
    CWindow2Encoder::readFrom(streamer);
    mStart = mStartDefault;
    mStop = mStopDefault;
}

void CWindow2EncoderWithOffset::onMessage(const UMSI::CMsgUMSPositionOffset& message)
{
    if (message.mWindowName != CManager2Encoder::mName)
        return;
    // One request is kept at a time: a new message overwrites the id and both pending offsets.
    mRequestId = static_cast<std::int32_t>(message.getSequenceNumber());
    mStartOffset = UMSI::CNullableLong::valueOf(message.mStartOffset).value_or(0);
    mStopOffset = UMSI::CNullableLong::valueOf(message.mEndOffset);
    if (!mInWindow) {
        applyStart();
        applyStop();
        applyOffsets();
    }
}

void CWindow2EncoderWithOffset::afterNotice()
{
    if (mInWindow)
        applyStop();
    else
        applyStart();
    applyOffsets();
}

void CWindow2EncoderWithOffset::applyOffsets()
{
    if (mStartOffset || mStopOffset || mRequestId == 0)
        return;
    // The requested time already holds the reaction time: adding it again
    // would lengthen the time with every offset.
    if (mRequestedMinUs != 0)
        setMinWindowTime(mRequestedMinUs, mUseBrake, true);
    UMSI::CMsgUMSPositionResult::CMsgUMSPositionResultSender::send(mRequestId, true);
    mRequestId = 0;
}

namespace {

    // (offset + default) mod size, when it lies in [min, max].
    bool shifted(std::int32_t offset, std::uint32_t defaultValue, std::uint32_t min, std::uint32_t max,
        std::uint32_t size, std::uint32_t& out)
    {
        // Size 0 becomes modulus 1, so the remainder stays defined and the result is 0.
        const std::int64_t modulus = size != 0 ? size : 1;
        // Summed in 64 bits so that no offset overflows. The remainder keeps the sign: -5 on
        // default 3 with size 360 gives -2, which the next step lifts to 358.
        std::int64_t value = (static_cast<std::int64_t>(offset) + defaultValue) % modulus;
        if (value < 0)
            value += modulus;
        out = static_cast<std::uint32_t>(value);
        return out >= min && out <= max;
    }

} // namespace

bool CWindow2EncoderWithOffset::wouldMoveTheShaftAcross(std::uint32_t start, std::uint32_t stop) const
{
    // An edge moves only where the shaft stays on its side of the window:
    // outside it must not lie in the new window, inside it must (so that it
    // leaves at the new exit edge).
    std::int32_t now = 0;
    // With the shaft at 98 outside [100, 120], a new start of 95 would put it inside, so the move
    // waits. Without a manager or a readable position nothing is held back.
    return mManager != nullptr && mManager->readEncoderPosition(now)
        && contains(start, stop, static_cast<std::uint32_t>(now)) != mInWindow;
}

bool CWindow2EncoderWithOffset::applyStart()
{
    if (!mStartOffset)
        return true;
    const std::uint32_t size = encoderSize();
    std::uint32_t start = mStart;
    // shifted writes its result even when it answers false, so the current start is put back. The
    // offset is still used up and the request can complete.
    if (!shifted(*mStartOffset, mStartDefault, mStartMin, mStartMax, size, start))
        start = mStart;
    if (wouldMoveTheShaftAcross(start, mStop))
        return false;
    const std::uint32_t oldStart = mStart;
    mStart = start;
    mStartOffset.reset();
    moveEdges(oldStart, mStop);
    return true;
}

bool CWindow2EncoderWithOffset::applyStop()
{
    if (!mStopOffset)
        return true;
    const std::uint32_t size = encoderSize();
    std::uint32_t stop = mStop;
    if (!shifted(*mStopOffset, mStopDefault, mStopMin, mStopMax, size, stop))
        stop = mStop;
    if (wouldMoveTheShaftAcross(mStart, stop))
        return false;
    const std::uint32_t oldStop = mStop;
    // The member takes the new edge first; moveEdges is then handed the pair that was valid
    // before.
    mStop = stop;
    mStopOffset.reset();
    moveEdges(mStart, oldStop);
    return true;
}

} // namespace UMS
