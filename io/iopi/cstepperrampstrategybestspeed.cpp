#include "io/iopi/cstepperrampstrategybestspeed.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace IOPI {

void CStepperRampStrategyBestSpeed::describe(SERI::ISerContext& sink)
{
    CStepperRampStrategyWithChildren::describe(sink);
    SERI::CSimpleAttribute<bool> fastest("Fastest", &mFastest);
    sink.addSimpleAttribute(fastest);
}

std::int32_t CStepperRampStrategyBestSpeed::getMinSteps() const
{
    const auto& children = getChildren();
    if (children.empty())
        return 0;
    std::int32_t least = children.front()->getMinSteps();
    for (const CStepperRampStrategyRef& child : children)
        least = std::min(least, child->getMinSteps());
    return least;
}

void CStepperRampStrategyBestSpeed::apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    const IStepperRampStrategy* chosen = nullptr;
    std::int32_t chosenLeft = 0;
    for (const CStepperRampStrategyRef& child : getChildren()) {
        if (child->getMinSteps() > steps)
            continue;
        std::int32_t trialSteps = steps;
        std::int32_t left = timeUs;
        child->apply(trialSteps, left, nullptr);
        if (trialSteps != 0)
            continue;
        bool better = chosen == nullptr;
        if (!better && mFastest)
            better = left > chosenLeft;
        else if (!better && left >= 0)
            better = chosenLeft <= 0 || left < chosenLeft;
        else if (!better)
            better = chosenLeft < 0 && left > chosenLeft;
        if (better) {
            chosen = child.get();
            chosenLeft = left;
        }
    }
    if (chosen != nullptr)
        chosen->apply(steps, timeUs, callback);
}

} // namespace IOPI
