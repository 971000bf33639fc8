#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"
#include "trace/seri/cnullablevalue.h"

#include <cstdint>
#include <optional>

namespace PFPI {

// The presser-foot stepper's state: PositionSteps while it stands (empty
// while it moves), NextPositionSteps the target of a running move (empty
// while it stands). MinSteps carries the stepper handler's
// DeviceUnitRangeMax and MaxSteps its DeviceUnitRangeMin: the readers of
// the message take the two in this order. The channel keeps the latest
// state for the script commands.
class CMsgPFPStepperStateChanged : public MSGI::CTypedMessage<CMsgPFPStepperStateChanged> {
public:
    ZEL_MESSAGE(CMsgPFPStepperStateChanged)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kKeptByChannel = true;

    CMsgPFPStepperStateChanged() = default;
    // The handler's device range as it is configured; the constructor puts
    // each end where the readers expect it.
    CMsgPFPStepperStateChanged(std::optional<std::int32_t> positionSteps, std::optional<std::int32_t> nextPositionSteps,
        std::int32_t deviceUnitRangeMin, std::int32_t deviceUnitRangeMax);
    ~CMsgPFPStepperStateChanged() override;
    CMsgPFPStepperStateChanged(const CMsgPFPStepperStateChanged&) = delete;
    CMsgPFPStepperStateChanged& operator=(const CMsgPFPStepperStateChanged&) = delete;

    void describe(SERI::ISerContext& sink) override;

    std::optional<std::int32_t> getPositionSteps() const;
    std::optional<std::int32_t> getNextPositionSteps() const;

    // Any thread: the latest state, none before the first.
    static MMU::CRcPtr<const CMsgPFPStepperStateChanged> getLastState();

    // Null holders until set or read.
    SERI::CNullableValue<std::int32_t>* mPositionSteps = new SERI::CNullableValue<std::int32_t>();
    SERI::CNullableValue<std::int32_t>* mNextPositionSteps = new SERI::CNullableValue<std::int32_t>();
    std::int32_t mMinSteps = 0;
    std::int32_t mMaxSteps = 0;
};

} // namespace PFPI
