/*
 * Passes life-cycle steps down a tree of things. A plain thing forwards a step to its container,
 * which is a thing itself and calls the children in its lists. Overrides decide what a thing does
 * in a step and whether its children see it.
 */
#include "ui/uici/iuithing.h"

#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace UICI {

IUIThing::~IUIThing()
{
    // Tests the member because getContainer() would create a container just to delete it. Children
    // still listed are called here, so they must be alive.
    if (mContainer != nullptr) {
        mContainer->terminate();
        delete mContainer;
    }
}

CUIThingContainer& IUIThing::getContainer()
{
    if (mContainer == nullptr)
        mContainer = new CUIThingContainer();
    return *mContainer;
}

bool IUIThing::create() { return getContainer().create(); }

void IUIThing::deinitialize(CUIConfirmationTokenPtr token) { getContainer().deinitialize(token); }

void IUIThing::initialize(CUIConfirmationTokenPtr token) { getContainer().initialize(token); }

bool IUIThing::readConfiguration() { return getContainer().readConfiguration(); }

bool IUIThing::resolveRelations() { return getContainer().resolveRelations(); }

void IUIThing::terminate() { getContainer().terminate(); }

bool IUIBehavior::startBehavior(OMThread* thread) { return getContainer().startBehavior(thread); }

void IUIBehavior::start() { getContainer().start(); }

void CUIThingContainer::addThing(IUIThing* thing)
{
    const bool present = std::find(mThings.begin(), mThings.end(), thing) != mThings.end();
    ZEL_ASSERT(thing != nullptr && !present);
    // The refusal does not rely on the assertion stopping the program.
    if (thing == nullptr || present)
        return;
    mThings.push_back(thing);
    // A behaviour goes into both lists: life-cycle steps use the first, startBehavior() and
    // start() the second.
    if (auto* behavior = dynamic_cast<IUIBehavior*>(thing))
        mBehaviors.push_back(behavior);
}

namespace {
    template <class List, class Step> bool all(const List& list, Step step)
    {
        bool result = true;
        // The step stands left of &&, so it runs even after a failure. Answers of true, false,
        // true give three calls and false; an empty list gives true.
        for (auto* item : list)
            result = step(*item) && result;
        return result;
    }
} // namespace

bool CUIThingContainer::create()
{
    return all(mThings, [](IUIThing& t) { return t.create(); });
}

bool CUIThingContainer::readConfiguration()
{
    return all(mThings, [](IUIThing& t) { return t.readConfiguration(); });
}

bool CUIThingContainer::resolveRelations()
{
    return all(mThings, [](IUIThing& t) { return t.resolveRelations(); });
}

void CUIThingContainer::initialize(CUIConfirmationTokenPtr token)
{
    for (IUIThing* thing : mThings)
        thing->initialize(token);
}

void CUIThingContainer::deinitialize(CUIConfirmationTokenPtr token)
{
    for (IUIThing* thing : mThings)
        thing->deinitialize(token);
}

void CUIThingContainer::terminate()
{
    for (IUIThing* thing : mThings)
        thing->terminate();
    // With the lists empty, a second terminate, such as the one from the owner's destructor, calls
    // nobody.
    mThings.clear();
    mBehaviors.clear();
}

bool CUIThingContainer::startBehavior(OMThread* thread)
{
    return all(mBehaviors, [thread](IUIBehavior& b) { return b.startBehavior(thread); });
}

void CUIThingContainer::start()
{
    for (IUIBehavior* behavior : mBehaviors)
        behavior->start();
}

} // namespace UICI
