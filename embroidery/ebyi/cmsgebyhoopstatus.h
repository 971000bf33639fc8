#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// The state of the hoop on the module: the key of its definition (0 for
// none), how the last hoop request went (1 finished, 2 failed) and its
// position. The class keeps the latest one and its position.
class CMsgEBYHoopStatus : public MSGI::CTypedMessage<CMsgEBYHoopStatus> {
public:
    ZEL_MESSAGE(CMsgEBYHoopStatus)
    static constexpr std::uint16_t kPoolSize = 100;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        using M = CMsgEBYHoopStatus;
        return std::make_tuple(MSGI::attribute("HoopType", &M::mHoopType),
            MSGI::attribute("MovingStatus", &M::mMovingStatus), MSGI::attribute("PosInHoopX", &M::mPosInHoopX),
            MSGI::attribute("PosInHoopY", &M::mPosInHoopY));
    }

    // Keeps the position as the last one before any receiver sees the
    // message (the channel's lock is held), then delivers.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgEBYHoopStatus> getLastMessage();
    // The position of the latest one, under the channel's lock; 0 before
    // the first.
    static std::int32_t getLastPosInHoopX();
    static std::int32_t getLastPosInHoopY();
    // Back to no status. The process never calls it; tests do.
    static void resetLast();

    std::uint16_t getHoopType() const { return mHoopType; }
    std::int32_t getMovingStatus() const { return mMovingStatus; }
    std::int32_t getPosInHoopX() const { return mPosInHoopX; }
    std::int32_t getPosInHoopY() const { return mPosInHoopY; }

    std::uint16_t mHoopType = 0;
    std::int32_t mMovingStatus = 0;
    std::int32_t mPosInHoopX = 0;
    std::int32_t mPosInHoopY = 0;
};

} // namespace EBYI
