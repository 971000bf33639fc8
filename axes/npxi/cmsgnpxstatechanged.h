#pragma once

#include "trace/seri/cnullablevalue.h"
#include "axes/ffyi/cstepmapping.h"
#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <optional>

namespace NPXI {

// The needle position's state: its position in steps (none before the
// first finished move), its range in steps and mm and the origins of the
// mapping. The channel keeps the latest one, which the conversions use.
class CMsgNPXStateChanged : public MSGI::CTypedMessage<CMsgNPXStateChanged> {
public:
    ZEL_MESSAGE(CMsgNPXStateChanged)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kKeptByChannel = true;

    CMsgNPXStateChanged() = default;
    CMsgNPXStateChanged(std::optional<std::int32_t> positionSteps, std::int32_t minSteps, std::int32_t maxSteps,
        float minMm, float maxMm, std::int32_t mappingStepOrg, float mappingMmOrg);
    ~CMsgNPXStateChanged() override;
    CMsgNPXStateChanged(const CMsgNPXStateChanged&) = delete;
    CMsgNPXStateChanged& operator=(const CMsgNPXStateChanged&) = delete;

    void describe(SERI::ISerContext& sink) override;

    std::optional<std::int32_t> getPositionSteps() const;
    FFYI::CStepMapping getMapping() const;

    // Any thread, with the latest state; none before the first.
    static MMU::CRcPtr<const CMsgNPXStateChanged> getLastState();
    static std::optional<std::int32_t> mmToSteps(float mm);
    static std::optional<float> stepsToMm(std::int32_t steps);

    // A null holder until set or read.
    SERI::CNullableValue<std::int32_t>* mPositionSteps = new SERI::CNullableValue<std::int32_t>();
    std::int32_t mMinSteps = 0;
    std::int32_t mMaxSteps = 0;
    float mMinMm = 0.0F;
    float mMaxMm = 0.0F;
    std::int32_t mMappingStepOrg = 0;
    float mMappingMmOrg = 0.0F;
};

} // namespace NPXI
