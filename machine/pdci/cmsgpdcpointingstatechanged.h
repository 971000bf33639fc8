#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace PDCI {

// A touch on the screen: a press, a release or a move of the pointer at a
// screen position. The screen window sends it for the mouse, scripts and
// PC tools for their clicks; the UI turns it back into pointer input.
//
// The class keeps the last position and whether the pointer is down, and
// gives each message its movement since the last one as it is delivered. A
// move that finds the previous move not yet taken by its receivers is merged
// into that one (position and summed movement) instead of being delivered,
// so a receiver that lags behind sees one move. Dropped while the pool has
// no free block.
class CMsgPDCPointingStateChanged : public MSGI::CTypedMessage<CMsgPDCPointingStateChanged> {
public:
    ZEL_MESSAGE(CMsgPDCPointingStateChanged)
    static constexpr std::uint16_t kPoolSize = 9;
    static constexpr bool kPoolOnly = true;
    static constexpr bool kMayDrop = true;

    enum EAction : std::int32_t {
        eReleased = 0,
        ePressed = 1,
        eMoved = 2,
    };

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Action", &CMsgPDCPointingStateChanged::mAction),
            MSGI::attribute("Button", &CMsgPDCPointingStateChanged::mButton),
            MSGI::attribute("PositionX", &CMsgPDCPointingStateChanged::mPositionX),
            MSGI::attribute("PositionY", &CMsgPDCPointingStateChanged::mPositionY));
    }

    // Under the channel's lock: the pointer state, the movement, the merge.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
    // A message a receiver has begun to read takes no further moves.
    void dispatchTo(MSGI::IMsgReceiver& receiver) override;

    // Any thread, under the channel's lock: of the last message dispatched
    // (0, 0 and up before the first).
    static std::int32_t getLastX();
    static std::int32_t getLastY();
    static bool isPointerDown();
    // Back to the state at load, the pending move let go. The process never
    // calls it; tests do.
    static void resetLastState();

    std::int32_t mAction = eReleased;
    std::int32_t mButton = 0;
    // Filled as the message is delivered; not part of its forms.
    std::int32_t mDeltaX = 0;
    std::int32_t mDeltaY = 0;
    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;

private:
    // Set under the channel's lock once a receiver's handler runs.
    bool mTaken = false;
};

} // namespace PDCI
