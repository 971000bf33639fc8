#include "embroidery/emmcmd/imodulecmdcreator.h"

#include "frame/ossi/ossiassert.h"

#include <atomic>

namespace EMMCmd {

namespace {
    constinit std::atomic<IModuleCmdCreator*> gCreator { nullptr };
} // namespace

IModuleCmdCreator* IModuleCmdCreator::getInstance()
{
    IModuleCmdCreator* creator = gCreator.load();
    ZEL_ASSERT(creator != nullptr);
    return creator;
}

void IModuleCmdCreator::setInstance(IModuleCmdCreator* creator)
{
    IModuleCmdCreator* expected = nullptr;
    if (creator == nullptr || !gCreator.compare_exchange_strong(expected, creator))
        ZEL_ASSERT(false);
}

void IModuleCmdCreator::removeInstance() { delete gCreator.exchange(nullptr); }

} // namespace EMMCmd
