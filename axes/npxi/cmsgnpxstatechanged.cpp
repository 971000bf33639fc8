/*
 * Builds and describes the needle position's state message and converts between mm and steps with
 * the latest published one. The static conversions fetch that message through getLastState and
 * hold it counted while they compute, so a newer state arriving meanwhile does not disturb them.
 * Before the first state they return none.
 */
#include "axes/npxi/cmsgnpxstatechanged.h"

#include "frame/bti/cscopedlock.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cmath>

namespace NPXI {

using CNullableSteps = SERI::CNullableValue<std::int32_t>;

CMsgNPXStateChanged::CMsgNPXStateChanged(std::optional<std::int32_t> positionSteps, std::int32_t minSteps,
    std::int32_t maxSteps, float minMm, float maxMm, std::int32_t mappingStepOrg, float mappingMmOrg)
    : mPositionSteps(CNullableSteps::make(positionSteps))
    , mMinSteps(minSteps)
    , mMaxSteps(maxSteps)
    , mMinMm(minMm)
    , mMaxMm(maxMm)
    , mMappingStepOrg(mappingStepOrg)
    , mMappingMmOrg(mappingMmOrg)
{
}

// The message owns its position holder through a raw pointer; copying is deleted in the class
// because two copies would delete the same holder.
CMsgNPXStateChanged::~CMsgNPXStateChanged() { delete mPositionSteps; }

void CMsgNPXStateChanged::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute position("PositionSteps", &mPositionSteps, &CNullableSteps::factory());
    sink.addComplexAttribute(position);
    SERI::CSimpleAttribute<std::int32_t> minSteps("MinSteps", &mMinSteps);
    sink.addSimpleAttribute(minSteps);
    SERI::CSimpleAttribute<std::int32_t> maxSteps("MaxSteps", &mMaxSteps);
    sink.addSimpleAttribute(maxSteps);
    SERI::CSimpleAttribute<float> minMm("MinMm", &mMinMm);
    sink.addSimpleAttribute(minMm);
    SERI::CSimpleAttribute<float> maxMm("MaxMm", &mMaxMm);
    sink.addSimpleAttribute(maxMm);
    SERI::CSimpleAttribute<std::int32_t> stepOrg("MappingStepOrg", &mMappingStepOrg);
    sink.addSimpleAttribute(stepOrg);
    SERI::CSimpleAttribute<float> mmOrg("MappingMmOrg", &mMappingMmOrg);
    sink.addSimpleAttribute(mmOrg);
}

std::optional<std::int32_t> CMsgNPXStateChanged::getPositionSteps() const
{
    return CNullableSteps::valueOf(mPositionSteps);
}

FFYI::CStepMapping CMsgNPXStateChanged::getMapping() const
{
    // The values are filled in by position, so their order must match the members of CStepMapping.
    return { mMinSteps, mMaxSteps, mMinMm, mMaxMm, mMappingStepOrg, mMappingMmOrg };
}

MMU::CRcPtr<const CMsgNPXStateChanged> CMsgNPXStateChanged::getLastState()
{
    BTI::CScopedLock guard(channel().getLock());
    // The counted pointer is built before the guard releases the lock, so the message cannot be
    // replaced between reading the pointer and counting it.
    return dynamic_cast<const CMsgNPXStateChanged*>(channel().getKeptMessage());
}

std::optional<std::int32_t> CMsgNPXStateChanged::mmToSteps(float mm)
{
    // Not a position: a move to it is no move.
    if (std::isnan(mm))
        return std::nullopt;
    const auto last = getLastState();
    return last.get() != nullptr ? std::optional<std::int32_t>(last->getMapping().mmToSteps(mm)) : std::nullopt;
}

std::optional<float> CMsgNPXStateChanged::stepsToMm(std::int32_t steps)
{
    // No range check is made here: a step count outside the state's limits is handed to the
    // mapping as it is.
    const auto last = getLastState();
    return last.get() != nullptr ? std::optional<float>(last->getMapping().stepsToMm(steps)) : std::nullopt;
}

} // namespace NPXI
