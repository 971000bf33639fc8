/*
 * Runs the shaft past a deceleration window for a number of passes, then sends it to the target
 * window at the deceleration speed. The first notice from the deceleration window starts an
 * endless run, and later entries count down the passes until the final move is sent. Results are
 * matched by the id of the last move, and end gives up the window and the request.
 */
#include "drive/ums/cmovetowindowfasthandler.h"

namespace UMS {

CMoveToWindowFastHandler::CMoveToWindowFastHandler()
{
    // Results mean nothing until a run has started, which attaches the receiver again.
    UMSI::CMsgUMSResult::CMsgUMSResultReceiver::detachFromChannel();
}

CMoveToWindowFastHandler::~CMoveToWindowFastHandler() = default;

void CMoveToWindowFastHandler::onMessage(const UMSI::CMsgUMSMoveToWindowFast& message)
{
    // A new request drops the one held without an answer of its own.
    if (mRequest.has_value())
        unregisterWindow(mRequest->decelerationWindow);
    mRequest = CRequest { message.mDecelerationWindowName, message.mDecelerationSpeed, message.mWindowName,
        message.mSoftStop, message.mDirection, message.mRotations, message.mSpeed };
    mStarted = false;
    registerWindow(mRequest->decelerationWindow, 0);
}

void CMoveToWindowFastHandler::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (!mRequest.has_value() || message.getWindowName() != mRequest->decelerationWindow)
        return;
    // The first notice starts the run, whether the shaft is inside or not, and isn't counted as a
    // pass.
    if (!mStarted) {
        UMSI::CMsgUMSResult::CMsgUMSResultReceiver::attachToChannel();
        mPassesLeft = mRequest->rotations;
        mStarted = true;
        sendMove(std::string(), true, mRequest->speed);
        return;
    }
    if (!message.mInWindow)
        return;
    // With 2 rotations the first entry leaves 1 and returns, and the second leaves 0 and goes on
    // to the final move. With 0, the first entry goes on directly.
    if (mPassesLeft != 0) {
        const std::uint32_t before = mPassesLeft--;
        if (before != 1)
            return;
    }
    sendMove(mRequest->window, mRequest->softStop, mRequest->decelerationSpeed);
}

void CMoveToWindowFastHandler::onMessage(const UMSI::CMsgUMSResult& message)
{
    if (!mStarted || !mRequest.has_value())
        return;
    if (message.mId == mLastId) {
        if (message.mState == 0)
            end();
        return;
    }
    // Another request ran; the answer to the endless run it replaced is no
    // end.
    if (message.mState == 0 || message.mState == 1)
        end();
}

void CMoveToWindowFastHandler::sendMove(const std::string& window, bool softStop, std::uint32_t speed)
{
    mLastId = static_cast<std::int32_t>(
        UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender::send(window, softStop, mRequest->direction, 0u, speed));
}

void CMoveToWindowFastHandler::end()
{
    // Comes before the reset, as the window's name is read from the request.
    unregisterWindow(mRequest->decelerationWindow);
    mRequest.reset();
    mStarted = false;
    UMSI::CMsgUMSResult::CMsgUMSResultReceiver::detachFromChannel();
}

} // namespace UMS
