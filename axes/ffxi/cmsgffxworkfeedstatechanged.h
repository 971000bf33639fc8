#pragma once

#include "axes/ffyi/cstepmapping.h"
#include "axes/ffyi/cworkfeedstatemessage.h"

#include <optional>

namespace FFXI {

// The sideways feed's state; its mm follow from the mapping.
class CMsgFFXWorkFeedStateChanged : public FFYI::CWorkFeedStateMessage<CMsgFFXWorkFeedStateChanged, false> {
public:
    ZEL_MESSAGE(CMsgFFXWorkFeedStateChanged)
    static constexpr std::uint16_t kPoolSize = 8;

    CMsgFFXWorkFeedStateChanged() = default;
    CMsgFFXWorkFeedStateChanged(std::optional<std::int32_t> steps, std::int32_t minSteps, std::int32_t maxSteps,
        float minMm, float maxMm, std::int32_t mappingStepOrg, float mappingMmOrg)
        : CWorkFeedStateMessage(steps, std::nullopt, minSteps, maxSteps, minMm, maxMm, mappingStepOrg, mappingMmOrg)
    {
    }

    // With the latest state; none before the first.
    static std::optional<std::int32_t> mmToSteps(float mm)
    {
        const auto last = getLastState();
        return last.get() != nullptr ? std::optional<std::int32_t>(last->getMapping().mmToSteps(mm)) : std::nullopt;
    }
    static std::optional<float> stepsToMm(std::int32_t steps)
    {
        const auto last = getLastState();
        return last.get() != nullptr ? std::optional<float>(last->getMapping().stepsToMm(steps)) : std::nullopt;
    }

    // A fabric-feed-X drive is there when it publishes on the channel.
    static std::uint32_t getSenderCount() { return channel().getSenderCount(); }
};

} // namespace FFXI
