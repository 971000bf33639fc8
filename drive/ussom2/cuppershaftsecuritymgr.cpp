/*
 * Owns the one CUpperShaftSecurity and passes the boot steps on to it, from doCreateSubSystem
 * until doTerminate frees it. Without a security, resolving and reading the configuration report
 * failure, while initializing and a fatal error do nothing.
 */
#include "drive/ussom2/cuppershaftsecuritymgr.h"

#include "drive/ussom2/cuppershaftsecurity.h"
#include "frame/sym/csubsysteminstance.h"

namespace USS {

namespace {

    SYM::CSubSystemInstance<CUpperShaftSecurityMGR> gInstance;

} // namespace

CUpperShaftSecurityMGR::CUpperShaftSecurityMGR() = default;

CUpperShaftSecurityMGR::~CUpperShaftSecurityMGR()
{
    // Frees the security before the instance is cleared. After doTerminate the pointer is already
    // null and this has no effect.
    mSecurity.reset();
    gInstance.clear(this);
}

void CUpperShaftSecurityMGR::registerInstance(CUpperShaftSecurityMGR* manager) { gInstance.set(manager); }

CUpperShaftSecurityMGR* CUpperShaftSecurityMGR::getInstance() { return gInstance.get(); }

void CUpperShaftSecurityMGR::doCreateSubSystem() { mSecurity = std::make_unique<CUpperShaftSecurity>(getThread()); }

bool CUpperShaftSecurityMGR::doResolveRelations() { return mSecurity != nullptr && mSecurity->resolveRelations(); }

bool CUpperShaftSecurityMGR::doReadConfiguration() { return mSecurity != nullptr && mSecurity->readConfiguration(); }

void CUpperShaftSecurityMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (mSecurity != nullptr)
        mSecurity->initialize(token);
}

void CUpperShaftSecurityMGR::onSystemFatalError()
{
    if (mSecurity != nullptr)
        mSecurity->threadFailed();
}

void CUpperShaftSecurityMGR::doTerminate() { mSecurity.reset(); }

} // namespace USS
