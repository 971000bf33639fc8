#include "io/iopi/cstepperrampstrategywithchildren.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/isercontext.h"

namespace IOPI {

void CStepperRampStrategyWithChildren::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    using TList = std::vector<IStepperRampStrategy*>;
    TList items;
    if (!isReading()) {
        for (const CStepperRampStrategyRef& child : mChildren)
            items.push_back(child.get());
    }
    SERI::CComplexCollection<TList> collection("Strategies", &items, &SERI::CGlobalFactory::getInstance());
    sink.addCollection(collection);
    if (isReading()) {
        for (IStepperRampStrategy* item : items)
            mChildren.emplace_back(item);
    }
}

void CStepperRampStrategyWithChildren::apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    applyChildren(steps, timeUs, callback);
}

void CStepperRampStrategyWithChildren::applyChildren(
    std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    steps -= getMinSteps();
    for (const CStepperRampStrategyRef& child : mChildren) {
        steps += child->getMinSteps();
        child->apply(steps, timeUs, callback);
    }
}

std::int32_t CStepperRampStrategyWithChildren::getMinSteps() const
{
    std::int32_t sum = 0;
    for (const CStepperRampStrategyRef& child : mChildren)
        sum += child->getMinSteps();
    return sum;
}

void CStepperRampStrategyWithChildren::resolveReferences(IStepperRampStrategy& root)
{
    for (const CStepperRampStrategyRef& child : mChildren)
        child->resolveReferences(root);
}

CStepperRampStrategyRef CStepperRampStrategyWithChildren::findStrategy(const std::string& name)
{
    if (hasName(name))
        return CStepperRampStrategyRef(this);
    for (const CStepperRampStrategyRef& child : mChildren) {
        if (CStepperRampStrategyRef found = child->findStrategy(name))
            return found;
    }
    return {};
}

void CStepperRampStrategyWithChildren::collectLinks(std::vector<CLink>& links) const
{
    for (const CStepperRampStrategyRef& child : mChildren)
        links.push_back({ child.get(), nullptr });
}

void CStepperRampStrategyWithChildren::addChild(const CStepperRampStrategyRef& child)
{
    // A child that leads back here would make every walk endless.
    const bool usable = child && child.get() != this && !leadsTo(*child, this);
    ZEL_ASSERT(usable);
    if (usable)
        mChildren.push_back(child);
}

} // namespace IOPI
