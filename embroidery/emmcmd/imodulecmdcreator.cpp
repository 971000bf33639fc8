/*
 * Keeps the one installed creator in an atomic pointer that owns it: installing works only while
 * the slot is empty, and removal empties it and deletes the creator.
 */
#include "embroidery/emmcmd/imodulecmdcreator.h"

#include "frame/ossi/ossiassert.h"

#include <atomic>

namespace EMMCmd {

namespace {
    constexpr const char* kSource = "emmcmd\\defaultconfig\\imodulecmdcreator";
    constinit std::atomic<IModuleCmdCreator*> gCreator { nullptr };
} // namespace

IModuleCmdCreator* IModuleCmdCreator::getInstance()
{
    IModuleCmdCreator* creator = gCreator.load();
    ZEL_ASSERT_AT(kSource, 52, creator != nullptr);
    return creator;
}

void IModuleCmdCreator::setInstance(IModuleCmdCreator* creator)
{
    // The exchange stores only over null, so of two racing installers one wins and the other
    // asserts.
    IModuleCmdCreator* expected = nullptr;
    if (creator == nullptr || !gCreator.compare_exchange_strong(expected, creator))
        ZEL_ASSERT_AT(kSource, 61, false);
}

// The slot already reads null when the destructor runs.
void IModuleCmdCreator::removeInstance() { delete gCreator.exchange(nullptr); }

bool IModuleCmdCreator::isInstalled() { return gCreator.load() != nullptr; }

} // namespace EMMCmd
