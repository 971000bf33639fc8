#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"
#include "trace/seri/cnullablevalue.h"

#include <cstdint>
#include <optional>

namespace TTAI {

// The tension stepper's state after a move or a request without one. The
// position is none until one has been reported. The channel keeps the
// latest one.
class CMsgTTAStepperStateChanged : public MSGI::CTypedMessage<CMsgTTAStepperStateChanged> {
public:
    ZEL_MESSAGE(CMsgTTAStepperStateChanged)
    static constexpr std::uint16_t kPoolSize = 64;
    static constexpr bool kKeptByChannel = true;

    CMsgTTAStepperStateChanged() = default;
    CMsgTTAStepperStateChanged(std::optional<std::int32_t> positionSteps, std::int32_t minSteps, std::int32_t maxSteps,
        std::int32_t tensionState);
    ~CMsgTTAStepperStateChanged() override;
    CMsgTTAStepperStateChanged(const CMsgTTAStepperStateChanged&) = delete;
    CMsgTTAStepperStateChanged& operator=(const CMsgTTAStepperStateChanged&) = delete;

    void describe(SERI::ISerContext& sink) override;

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgTTAStepperStateChanged> getLastStepperState();

    std::optional<std::int32_t> getPositionSteps() const
    {
        return SERI::CNullableValue<std::int32_t>::valueOf(mPositionSteps);
    }
    bool hasPositionSteps() const { return getPositionSteps().has_value(); }

    // A null holder until set or read.
    SERI::CNullableValue<std::int32_t>* mPositionSteps = new SERI::CNullableValue<std::int32_t>();
    std::int32_t mMinSteps = 0;
    std::int32_t mMaxSteps = 0;
    std::int32_t mTensionState = 0;
};

} // namespace TTAI
