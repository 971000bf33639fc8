#include "messaging/cmdi/icmdfactory.h"

#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/cmditrace.h"
#include "messaging/cmdi/icmd.h"

namespace CMDI {

ICmdFactory& ICmdFactory::getInstance()
{
    // Never destroyed: scripts may be read until the very end.
    static ICmdFactory* instance = new ICmdFactory();
    return *instance;
}

void ICmdFactory::registerCreator(const std::string& className, TCmdCreator creator) { mCreators[className] = creator; }

TCmdCreator ICmdFactory::findCreator(const std::string& className) const
{
    const auto found = mCreators.find(className);
    return found != mCreators.end() ? found->second : nullptr;
}

std::vector<std::string> ICmdFactory::getClassNames() const
{
    std::vector<std::string> names;
    names.reserve(mCreators.size());
    for (const auto& [name, creator] : mCreators)
        if (creator != nullptr)
            names.push_back(name);
    return names;
}

ICmd* ICmdFactory::createByName(const char* className, bool assertUnknown)
{
    const std::string name = className != nullptr ? className : "";
    if (TCmdCreator creator = findCreator(name))
        return creator();
    traceCmdi(TCSI::eTraceError, "CMDI::ICmdFactory: no class creator registered for class: " + name);
    if (assertUnknown)
        reportAssertion("icmdfactory", 84);
    return nullptr;
}

ICmd* ICmdFactory::createCommand(const char* className) { return createByName(className, true); }

SERI::IComplexType* ICmdFactory::create(const char* className) { return createByName(className, false); }

} // namespace CMDI
