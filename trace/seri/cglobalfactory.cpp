#include "trace/seri/cglobalfactory.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/seritrace.h"

namespace SERI {

CGlobalFactory& CGlobalFactory::getInstance()
{
    // Lives until process exit; the first call may come from any thread.
    static CGlobalFactory* instance = new CGlobalFactory();
    return *instance;
}

void CGlobalFactory::registerCreator(const char* className, TComplexTypeCreator creator)
{
    const std::string name = className != nullptr ? className : "";
    bool inserted = false;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        inserted = mRegistry.emplace(name, creator).second;
    }
    // A second registration of a name is a fault of the program.
    ZEL_ASSERT(inserted);
}

IComplexType* CGlobalFactory::create(const char* className)
{
    const std::string name = className != nullptr ? className : "";
    TComplexTypeCreator creator = nullptr;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        auto it = mRegistry.find(name);
        if (it != mRegistry.end())
            creator = it->second;
    }
    if (creator != nullptr)
        return creator();
    // The name comes from the data being read: no assertion, the caller
    // turns the missing object into a format error.
    traceText(TCSI::eTraceError, "SERI::CGlobalFactory: no class creator registered for class: " + name);
    return nullptr;
}

bool CGlobalFactory::isRegistered(const char* className) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mRegistry.count(className != nullptr ? className : "") != 0;
}

void registerClass(const char* className, TComplexTypeCreator creator)
{
    ZEL_ASSERT(creator != nullptr);
    if (creator != nullptr)
        CGlobalFactory::getInstance().registerCreator(className, creator);
}

} // namespace SERI
