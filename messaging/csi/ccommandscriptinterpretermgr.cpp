#include "messaging/csi/ccommandscriptinterpretermgr.h"

#include "frame/ossi/ossiassert.h"
#include "frame/sym/csystemmgr.h"
#include "frame/sym/subsystemregistration.h"
#include "messaging/csi/ccommandscriptinterpreter.h"
#include "messaging/csi/csievents.h"

#include <atomic>

namespace CSI {

namespace {
    constinit std::atomic<CCommandScriptInterpreterMGR*> gInstance { nullptr };
} // namespace

CCommandScriptInterpreterMGR::CCommandScriptInterpreterMGR() = default;

CCommandScriptInterpreterMGR::~CCommandScriptInterpreterMGR()
{
    mInterpreter.reset();
    clearInstance(this);
}

void CCommandScriptInterpreterMGR::doCreateSubSystem()
{
    ZEL_ASSERT(!mInterpreter);
    if (!mInterpreter)
        mInterpreter = std::make_unique<CCommandScriptInterpreter>(getThread());
}

bool CCommandScriptInterpreterMGR::doResolveRelations()
{
    if (mInterpreter)
        mInterpreter->openPorts();
    return true;
}

void CCommandScriptInterpreterMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if ((!mInterpreter || !mInterpreter->start()) && token)
        token->fail();
}

void CCommandScriptInterpreterMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    if (mInterpreter && !mInterpreter->gen(new evCSIdoPrepareTerminate()))
        ZEL_ASSERT(false);
    token.reset();
}

void CCommandScriptInterpreterMGR::doTerminate() { mInterpreter.reset(); }

void CCommandScriptInterpreterMGR::registerInstance(CCommandScriptInterpreterMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    CCommandScriptInterpreterMGR* expected = nullptr;
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    ZEL_ASSERT(stored);
    if (stored && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

CCommandScriptInterpreterMGR* CCommandScriptInterpreterMGR::getInstance()
{
    CCommandScriptInterpreterMGR* manager = gInstance.load();
    if (manager != nullptr)
        SYM::resolveRelation(manager);
    return manager;
}

void CCommandScriptInterpreterMGR::clearInstance(CCommandScriptInterpreterMGR* manager)
{
    CCommandScriptInterpreterMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace CSI
