/*
 * Fills a map with one prototype per edit command and hands out clones of them by name. The
 * constructor does the registering, so the factory is ready once built. A new command class can be
 * created by name only after it has been registered.
 */
#include "usp/usp/ceditcommandfactory.h"

#include "usp/usp/cecelementcommands.h"
#include "usp/usp/cecselectioncommands.h"

namespace USP {

CEditCommandFactory::CEditCommandFactory(IUspManager* manager)
    : mManager(manager)
{
    // The raw pointer turns into a counted one for the call; the map entry then keeps the
    // prototype alive.
    registerPrototype(new CECreset(manager));
    registerPrototype(new CECaddElement(manager));
    registerPrototype(new CECremoveElement(manager));
    registerPrototype(new CECtransferElement(manager));
    registerPrototype(new CECreverseElement(manager));
    registerPrototype(new CECselectElement(manager));
    registerPrototype(new CECselectIndexedElement(manager));
    registerPrototype(new CECtrackSelection(manager));
    registerPrototype(new CECtrackPointSelection(manager));
    registerPrototype(new CECrotateSelection(manager));
    registerPrototype(new CECmirrorSelection(manager));
    registerPrototype(new CECaddProperty(manager));
    registerPrototype(new CECremoveProperty(manager));
    registerPrototype(new CECaddReference(manager));
    registerPrototype(new CECremoveReference(manager));
    registerPrototype(new CECsetElementTitle(manager));
    registerPrototype(new CECsetElementId(manager));
}

bool CEditCommandFactory::registerPrototype(const RcEditCommandPtr& command)
{
    if (!command)
        return false;
    // emplace leaves an existing entry alone and returns false in second.
    return mPrototypes.emplace(command->getName(), command).second;
}

RcEditCommandPtr CEditCommandFactory::findPrototype(const std::string& name) const
{
    auto it = mPrototypes.find(name);
    return it != mPrototypes.end() ? it->second : RcEditCommandPtr();
}

RcEditCommandPtr CEditCommandFactory::createEditCommand(const std::string& name)
{
    RcEditCommandPtr prototype = findPrototype(name);
    // An unknown name gives a null pointer, without a report.
    return prototype ? prototype->clone() : RcEditCommandPtr();
}

} // namespace USP
