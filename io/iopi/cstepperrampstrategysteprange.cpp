#include "io/iopi/cstepperrampstrategysteprange.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace IOPI {

void describeChild(SERI::ISerContext& sink, const char* name, CStepperRampStrategyRef& child, bool reading)
{
    // The attribute owns what it reads; the counted reference takes it over.
    IStepperRampStrategy* object = reading ? nullptr : child.get();
    SERI::CComplexAttribute attribute(name, &object, &SERI::CGlobalFactory::getInstance());
    sink.addComplexAttribute(attribute);
    if (reading && object != nullptr)
        child = object;
}

void CStepperRampStrategyStepRange::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::int32_t> range("StepRange", &mStepRange);
    sink.addSimpleAttribute(range);
    describeChild(sink, "StrategyLowerEqualStepRange", mLower, isReading());
    describeChild(sink, "StrategyUpperStepRange", mUpper, isReading());
}

void CStepperRampStrategyStepRange::checkRead(SERI::IInputStreamer& streamer)
{
    if (!mLower || !mUpper)
        refuseInput(streamer, "both strategies of the step range are needed");
}

void CStepperRampStrategyStepRange::apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    const CStepperRampStrategyRef& chosen = mStepRange < steps ? mUpper : mLower;
    ZEL_ASSERT(chosen);
    if (chosen)
        chosen->apply(steps, timeUs, callback);
}

std::int32_t CStepperRampStrategyStepRange::getMinSteps() const
{
    ZEL_ASSERT(mLower && mUpper);
    if (!mLower || !mUpper)
        return 0;
    return std::min(mLower->getMinSteps(), mUpper->getMinSteps());
}

void CStepperRampStrategyStepRange::resolveReferences(IStepperRampStrategy& root)
{
    if (mLower)
        mLower->resolveReferences(root);
    if (mUpper)
        mUpper->resolveReferences(root);
}

CStepperRampStrategyRef CStepperRampStrategyStepRange::findStrategy(const std::string& name)
{
    if (hasName(name))
        return CStepperRampStrategyRef(this);
    for (const CStepperRampStrategyRef* child : { &mLower, &mUpper }) {
        if (*child) {
            if (CStepperRampStrategyRef found = (*child)->findStrategy(name))
                return found;
        }
    }
    return {};
}

void CStepperRampStrategyStepRange::collectLinks(std::vector<CLink>& links) const
{
    links.push_back({ mLower.get(), nullptr });
    links.push_back({ mUpper.get(), nullptr });
}

} // namespace IOPI
