/*
 * Owns the module command executor through the subsystem's life: created on the manager's thread,
 * then asked to initialise its link, and destroyed on termination or with the manager.
 */
#include "embroidery/emm/cebymodulemgr.h"

#include "embroidery/emm/cmodulecmdexecutor.h"
#include "frame/sym/csubsysteminstance.h"
#include "io/iopi/iiopointmgr.h"

namespace EMM {

namespace {
    constinit SYM::CSubSystemInstance<CEbyModuleMGR> gInstance;
} // namespace

CEbyModuleMGR::CEbyModuleMGR() = default;

CEbyModuleMGR::~CEbyModuleMGR()
{
    // The executor goes first, while the manager is still registered.
    mExecutor.reset();
    gInstance.clear(this);
}

void CEbyModuleMGR::setInstance(CEbyModuleMGR* instance) { gInstance.set(instance); }

void CEbyModuleMGR::doCreateSubSystem()
{
    // A repeated call keeps the existing executor.
    if (!mExecutor)
        mExecutor = std::make_unique<CModuleCmdExecutor>(getThread());
}

bool CEbyModuleMGR::doResolveRelations() { return IOPI::IIOPointMGR::getInstance() != nullptr; }

void CEbyModuleMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (!mExecutor) {
        // Without an executor the step is reported as failed, provided there is a token to report
        // to.
        if (token)
            token->fail();
        return;
    }
    mExecutor->initializeLink(token);
}

void CEbyModuleMGR::doTerminate() { mExecutor.reset(); }

} // namespace EMM
