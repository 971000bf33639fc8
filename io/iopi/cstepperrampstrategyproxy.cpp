#include "io/iopi/cstepperrampstrategyproxy.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace IOPI {

void CStepperRampStrategyProxy::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::string> name("RealStrategyName", &mRealStrategyName);
    sink.addSimpleAttribute(name);
}

void CStepperRampStrategyProxy::apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    ZEL_ASSERT(mRealStrategy);
    if (mRealStrategy)
        mRealStrategy->apply(steps, timeUs, callback);
}

std::int32_t CStepperRampStrategyProxy::getMinSteps() const
{
    ZEL_ASSERT(mRealStrategy);
    return mRealStrategy ? mRealStrategy->getMinSteps() : 0;
}

void CStepperRampStrategyProxy::resolveReferences(IStepperRampStrategy& root)
{
    if (!mRealStrategy)
        mRealStrategy = lookUp(root, mRealStrategyName);
}

CStepperRampStrategyRef CStepperRampStrategyProxy::findStrategy(const std::string& name)
{
    if (hasName(name))
        return CStepperRampStrategyRef(this);
    return mRealStrategy ? mRealStrategy->findStrategy(name) : CStepperRampStrategyRef();
}

void CStepperRampStrategyProxy::collectLinks(std::vector<CLink>& links) const
{
    links.push_back({ mRealStrategy.get(), &mRealStrategyName });
}

} // namespace IOPI
