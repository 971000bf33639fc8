#include "io/iopi/cstepperrampstrategyscale.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/cstepperrampstrategysteprange.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace IOPI {

namespace {

    // Truncated toward zero and kept within the range of the result.
    std::int64_t scaleUs(std::int32_t us, double factor, std::int64_t low, std::int64_t high)
    {
        const double scaled = us * factor;
        if (std::isnan(scaled))
            return 0;
        return static_cast<std::int64_t>(std::clamp(scaled, static_cast<double>(low), static_cast<double>(high)));
    }

} // namespace

void CStepperRampStrategyScale::CStepperRampScale::endBlock()
{
    if (mCallback != nullptr)
        mCallback->endNested();
}

void CStepperRampStrategyScale::CStepperRampScale::beginBlock(std::int32_t repeat)
{
    mRepeat = repeat;
    // Through the nesting of the real callback: inside a block of the
    // strategies around the scale, the child's blocks join that block.
    if (mCallback != nullptr)
        mCallback->beginNested(repeat);
}

void CStepperRampStrategyScale::CStepperRampScale::addDelay(std::int32_t us)
{
    const auto scaled = static_cast<std::int32_t>(scaleUs(us, mFactor, INT32_MIN, INT32_MAX));
    if (mCallback != nullptr)
        mCallback->addDelay(scaled);
    mRemainingUs -= scaled;
}

void CStepperRampStrategyScale::CStepperRampScale::addStep(std::uint16_t us)
{
    const auto scaled = static_cast<std::uint16_t>(scaleUs(us, mFactor, 0, 0xFFFF));
    if (mCallback != nullptr)
        mCallback->addStep(scaled);
    mRemainingUs -= scaled * mRepeat;
}

void CStepperRampStrategyScale::CStepperRampScale::invertDirection()
{
    if (mCallback != nullptr)
        mCallback->invertDirection();
}

void CStepperRampStrategyScale::CStepperRampScale::setCurrentTable(
    const std::vector<std::int32_t>& table, std::uint16_t index, const IStepperRampStrategy* source)
{
    if (mCallback != nullptr)
        mCallback->setCurrentTable(table, index, source);
}

void CStepperRampStrategyScale::CStepperRampScale::useCurrentTable(std::uint16_t index)
{
    if (mCallback != nullptr)
        mCallback->useCurrentTable(index);
}

void CStepperRampStrategyScale::CStepperRampScale::useCurrentTableItem(const std::uint32_t& item)
{
    if (mCallback != nullptr)
        mCallback->useCurrentTableItem(item);
}

void CStepperRampStrategyScale::CStepperRampScale::setStepDivisor(std::uint16_t divisor)
{
    if (mCallback != nullptr)
        mCallback->setStepDivisor(divisor);
}

void CStepperRampStrategyScale::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<double> factor("Factor", &mFactor);
    sink.addSimpleAttribute(factor);
    describeChild(sink, "Strategy", mStrategy, isReading());
}

void CStepperRampStrategyScale::checkRead(SERI::IInputStreamer& streamer)
{
    if (!mStrategy)
        refuseInput(streamer, "the scaled \"Strategy\" is missing");
}

void CStepperRampStrategyScale::apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    ZEL_ASSERT(mStrategy);
    if (!mStrategy)
        return;
    CStepperRampScale scaling(mFactor, timeUs, callback);
    mStrategy->apply(steps, timeUs, &scaling);
    timeUs = scaling.getRemainingUs();
}

std::int32_t CStepperRampStrategyScale::getMinSteps() const
{
    ZEL_ASSERT(mStrategy);
    return mStrategy ? mStrategy->getMinSteps() : 0;
}

void CStepperRampStrategyScale::resolveReferences(IStepperRampStrategy& root)
{
    if (mStrategy)
        mStrategy->resolveReferences(root);
}

CStepperRampStrategyRef CStepperRampStrategyScale::findStrategy(const std::string& name)
{
    if (hasName(name))
        return CStepperRampStrategyRef(this);
    return mStrategy ? mStrategy->findStrategy(name) : CStepperRampStrategyRef();
}

void CStepperRampStrategyScale::collectLinks(std::vector<CLink>& links) const
{
    links.push_back({ mStrategy.get(), nullptr });
}

} // namespace IOPI
