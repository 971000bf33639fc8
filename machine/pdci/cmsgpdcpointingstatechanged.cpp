#include "machine/pdci/cmsgpdcpointingstatechanged.h"

#include "frame/bti/cscopedlock.h"

namespace PDCI {

namespace {

    // Guarded by the channel's lock.
    struct CPointerState {
        std::int32_t lastX = 0;
        std::int32_t lastY = 0;
        bool down = false;
        // A reference of its own while it may still take moves.
        CMsgPDCPointingStateChanged* pendingMove = nullptr;

        void dropPending()
        {
            if (pendingMove != nullptr)
                pendingMove->release();
            pendingMove = nullptr;
        }
        // Built after the class's pool and channel, so that the pending move
        // goes back to the pool before the pool is checked at exit.
        ~CPointerState() { dropPending(); }
    };

    CPointerState& pointerState()
    {
        CMsgPDCPointingStateChanged::channel();
        static CPointerState state;
        return state;
    }

    // Positions come from outside (scripts, PC tools): the difference wraps
    // rather than overflows.
    std::int32_t difference(std::int32_t to, std::int32_t from)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
    }
    std::int32_t sum(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }

} // namespace

bool CMsgPDCPointingStateChanged::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    CPointerState& state = pointerState();
    // A move after a press or release must not join one before it: the
    // receivers would see the pointer move before it went down or up.
    if (mAction == eReleased || mAction == ePressed) {
        state.down = mAction == ePressed;
        state.dropPending();
    }
    mDeltaX = difference(mPositionX, state.lastX);
    mDeltaY = difference(mPositionY, state.lastY);
    state.lastX = mPositionX;
    state.lastY = mPositionY;

    // Only moves to every receiver merge; a move for one receiver is its own.
    if (mAction != eMoved || target != nullptr)
        return IMessage::dispatchToReceivers(receivers, target);

    CMsgPDCPointingStateChanged* pending = state.pendingMove;
    // Once one receiver has handled the pending move, a merge would change
    // what it already saw: this move then goes on its own.
    if (pending != nullptr && pending != this && !pending->mTaken && pending->getRefCount() > 1) {
        pending->mPositionX = mPositionX;
        pending->mPositionY = mPositionY;
        pending->mDeltaX = sum(pending->mDeltaX, mDeltaX);
        pending->mDeltaY = sum(pending->mDeltaY, mDeltaY);
        return true;
    }
    state.dropPending();
    const bool delivered = IMessage::dispatchToReceivers(receivers, target);
    if (delivered) {
        addRef();
        state.pendingMove = this;
    }
    return delivered;
}

void CMsgPDCPointingStateChanged::dispatchTo(MSGI::IMsgReceiver& receiver)
{
    {
        BTI::CScopedLock guard(channel().getLock());
        mTaken = true;
    }
    CTypedMessage::dispatchTo(receiver);
}

std::int32_t CMsgPDCPointingStateChanged::getLastX()
{
    BTI::CScopedLock guard(channel().getLock());
    return pointerState().lastX;
}

std::int32_t CMsgPDCPointingStateChanged::getLastY()
{
    BTI::CScopedLock guard(channel().getLock());
    return pointerState().lastY;
}

bool CMsgPDCPointingStateChanged::isPointerDown()
{
    BTI::CScopedLock guard(channel().getLock());
    return pointerState().down;
}

void CMsgPDCPointingStateChanged::resetLastState()
{
    BTI::CScopedLock guard(channel().getLock());
    CPointerState& state = pointerState();
    state.dropPending();
    state.lastX = 0;
    state.lastY = 0;
    state.down = false;
}

} // namespace PDCI
