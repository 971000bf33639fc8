/*
 * Builds, serialises and frees the stepper state message and fetches the latest one kept by the
 * channel. The position lives in a heap-allocated nullable holder, so "no position yet" can be
 * told from position 0.
 */
#include "thread/ttai/cmsgttastepperstatechanged.h"

#include "frame/bti/cscopedlock.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace TTAI {

// Initialising mPositionSteps here replaces its default initialiser, so just one holder is
// allocated. An empty optional gives a holder without a value.
CMsgTTAStepperStateChanged::CMsgTTAStepperStateChanged(
    std::optional<std::int32_t> positionSteps, std::int32_t minSteps, std::int32_t maxSteps, std::int32_t tensionState)
    : mPositionSteps(SERI::CNullableValue<std::int32_t>::make(positionSteps))
    , mMinSteps(minSteps)
    , mMaxSteps(maxSteps)
    , mTensionState(tensionState)
{
}

// The message owns the holder, which is why the header deletes copying: two copies would free it
// twice.
CMsgTTAStepperStateChanged::~CMsgTTAStepperStateChanged() { delete mPositionSteps; }

void CMsgTTAStepperStateChanged::describe(SERI::ISerContext& sink)
{
    // Goes out as a complex attribute because a plain integer could not express none.
    SERI::CComplexAttribute position("PositionSteps", &mPositionSteps, &SERI::CNullableValue<std::int32_t>::factory());
    sink.addComplexAttribute(position);
    SERI::CSimpleAttribute<std::int32_t> minSteps("MinSteps", &mMinSteps);
    sink.addSimpleAttribute(minSteps);
    SERI::CSimpleAttribute<std::int32_t> maxSteps("MaxSteps", &mMaxSteps);
    sink.addSimpleAttribute(maxSteps);
    SERI::CSimpleAttribute<std::int32_t> tensionState("TensionState", &mTensionState);
    sink.addSimpleAttribute(tensionState);
}

MMU::CRcPtr<const CMsgTTAStepperStateChanged> CMsgTTAStepperStateChanged::getLastStepperState()
{
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgTTAStepperStateChanged*>(channel().getKeptMessage());
}

} // namespace TTAI
