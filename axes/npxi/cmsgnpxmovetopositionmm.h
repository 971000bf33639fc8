#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <optional>

namespace NPXI {

// Moves the needle to Mm; LastMm and NextMm are its neighbours in the
// stitch run when known. Behavior 0 waits for the move's main-shaft
// window, any other value moves at once.
class CMsgNPXMoveToPositionMm : public MSGI::CTypedMessage<CMsgNPXMoveToPositionMm> {
public:
    ZEL_MESSAGE(CMsgNPXMoveToPositionMm)
    static constexpr std::uint16_t kPoolSize = 32;
    // Stands for no neighbour in the text forms.
    static constexpr float kNone = 100.0F;

    CMsgNPXMoveToPositionMm() = default;
    CMsgNPXMoveToPositionMm(float mm, float lastMm, float nextMm, std::int32_t behavior)
        : mMm(mm)
        , mBehavior(behavior)
        , mLastMm(lastMm)
        , mNextMm(nextMm)
    {
    }
    CMsgNPXMoveToPositionMm(float mm, std::int32_t behavior)
        : mMm(mm)
        , mBehavior(behavior)
    {
    }

    static auto attributes()
    {
        using M = CMsgNPXMoveToPositionMm;
        return std::make_tuple(MSGI::attribute("Mm", &M::mMm), MSGI::attribute("Behavior", &M::mBehavior),
            MSGI::optionalAttribute("LastMm", &M::mLastMm, kNone),
            MSGI::optionalAttribute("NextMm", &M::mNextMm, kNone));
    }

    std::optional<float> getLastMm() const { return orNone(mLastMm); }
    std::optional<float> getNextMm() const { return orNone(mNextMm); }

    float mMm = 0.0F;
    std::int32_t mBehavior = 0;
    float mLastMm = kNone;
    float mNextMm = kNone;

private:
    static std::optional<float> orNone(float value)
    {
        return value == kNone ? std::nullopt : std::optional<float>(value);
    }
};

} // namespace NPXI
