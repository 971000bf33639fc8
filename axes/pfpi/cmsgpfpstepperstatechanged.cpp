/*
 * Builds the stepper state message, describes it for streaming and hands out the latest one. The
 * two positions live in heap-allocated nullable holders that the message owns, so "none" stays
 * distinct from step 0. The channel keeps the latest message, and getLastState shares it with the
 * script commands.
 */
#include "axes/pfpi/cmsgpfpstepperstatechanged.h"

#include "frame/bti/cscopedlock.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace PFPI {

using CNullableSteps = SERI::CNullableValue<std::int32_t>;

// The ends are crossed on purpose: a range of -10 to 400 gives mMinSteps 400 and mMaxSteps -10.
CMsgPFPStepperStateChanged::CMsgPFPStepperStateChanged(std::optional<std::int32_t> positionSteps,
    std::optional<std::int32_t> nextPositionSteps, std::int32_t deviceUnitRangeMin, std::int32_t deviceUnitRangeMax)
    : mPositionSteps(CNullableSteps::make(positionSteps))
    , mNextPositionSteps(CNullableSteps::make(nextPositionSteps))
    , mMinSteps(deviceUnitRangeMax)
    , mMaxSteps(deviceUnitRangeMin)
{
}

CMsgPFPStepperStateChanged::~CMsgPFPStepperStateChanged()
{
    delete mPositionSteps;
    delete mNextPositionSteps;
}

void CMsgPFPStepperStateChanged::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute position("PositionSteps", &mPositionSteps, &CNullableSteps::factory());
    sink.addComplexAttribute(position);
    SERI::CComplexAttribute next("NextPositionSteps", &mNextPositionSteps, &CNullableSteps::factory());
    sink.addComplexAttribute(next);
    SERI::CSimpleAttribute<std::int32_t> minSteps("MinSteps", &mMinSteps);
    sink.addSimpleAttribute(minSteps);
    SERI::CSimpleAttribute<std::int32_t> maxSteps("MaxSteps", &mMaxSteps);
    sink.addSimpleAttribute(maxSteps);
}

std::optional<std::int32_t> CMsgPFPStepperStateChanged::getPositionSteps() const
{
    return CNullableSteps::valueOf(mPositionSteps);
}

std::optional<std::int32_t> CMsgPFPStepperStateChanged::getNextPositionSteps() const
{
    return CNullableSteps::valueOf(mNextPositionSteps);
}

MMU::CRcPtr<const CMsgPFPStepperStateChanged> CMsgPFPStepperStateChanged::getLastState()
{
    // The lock is held until the counted pointer has been made, so a newer state cannot replace
    // and free the message in between. With no kept message the result is null.
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgPFPStepperStateChanged*>(channel().getKeptMessage());
}

} // namespace PFPI
