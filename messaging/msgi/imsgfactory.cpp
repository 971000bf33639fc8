/*
 * Keeps one map from class name to creator and builds messages through it. The creation calls of
 * both forms meet in createByName and differ only in where the memory comes from, whether an
 * unknown name is asserted, and which line number that assertion carries.
 */
#include "messaging/msgi/imsgfactory.h"

#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/msgiassert.h"

namespace MSGI {

IMsgFactory& IMsgFactory::getInstance()
{
    // Never destroyed: creators may be asked for until the very end.
    static IMsgFactory* instance = new IMsgFactory();
    return *instance;
}

IMsgFactory::IMsgFactoryNotPooled& IMsgFactory::IMsgFactoryNotPooled::getInstance()
{
    // This form has no map of its own, so the factory that owns the registry is built first.
    IMsgFactory::getInstance();
    static IMsgFactoryNotPooled* instance = new IMsgFactoryNotPooled();
    return *instance;
}

void IMsgFactory::registerCreator(const char* className, TMsgCreator creator)
{
    // A null name must not get further, as the std::string key cannot be built from it.
    if (className == nullptr)
        return;
    mRegistry[className] = creator;
}

TMsgCreator IMsgFactory::findCreator(const char* className) const
{
    if (className == nullptr)
        return nullptr;
    auto it = mRegistry.find(className);
    return it != mRegistry.end() ? it->second : nullptr;
}

std::vector<std::string> IMsgFactory::getClassNames() const
{
    std::vector<std::string> names;
    names.reserve(mRegistry.size());
    // A creator registered as null stays in the map as an entry and is skipped here. For
    // findCreator such a name looks the same as an absent one.
    for (const auto& [name, creator] : mRegistry)
        if (creator != nullptr)
            names.push_back(name);
    return names;
}

IMessage* IMsgFactory::createByName(const char* className, bool pooled, bool assertUnknown, int assertLine)
{
    // A creator's result is passed on as it is, so a null from a failed allocation causes neither
    // trace nor assertion.
    if (TMsgCreator creator = findCreator(className))
        return creator(pooled);
    TCSI::CTraceArea& area = traceArea();
    if (area.isEnabled(TCSI::eTraceError)) {
        auto line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
        line->writeText("MSGI::IMsgFactory: no class creator registered for class: ")
            .writeText(className != nullptr ? className : "");
    }
    if (assertUnknown)
        reportAssertion("imsgfactory", assertLine);
    return nullptr;
}

IMessage* IMsgFactory::createMessage(const char* className) { return createByName(className, true, true, 105); }

SERI::IComplexType* IMsgFactory::create(const char* className) { return createByName(className, true, false, 105); }

IMessage* IMsgFactory::IMsgFactoryNotPooled::createMessage(const char* className)
{
    return IMsgFactory::getInstance().createByName(className, false, true, 48);
}

SERI::IComplexType* IMsgFactory::IMsgFactoryNotPooled::create(const char* className)
{
    return IMsgFactory::getInstance().createByName(className, false, false, 48);
}

} // namespace MSGI
