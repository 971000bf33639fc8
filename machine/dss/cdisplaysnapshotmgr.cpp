#include "machine/dss/cdisplaysnapshotmgr.h"

#include "frame/ossi/ossiassert.h"
#include "frame/sym/csubsysteminstance.h"
#include "machine/dss/cdisplaysnapshot.h"

namespace DSS {

namespace {
    constinit SYM::CSubSystemInstance<CDisplaySnapShotMGR> gInstance;
} // namespace

CDisplaySnapShotMGR::CDisplaySnapShotMGR() = default;

CDisplaySnapShotMGR::~CDisplaySnapShotMGR()
{
    mSnapShot.reset();
    clearInstance(this);
}

bool CDisplaySnapShotMGR::hasSnapShot() const
{
    ZEL_ASSERT(mSnapShot != nullptr);
    return mSnapShot != nullptr;
}

void CDisplaySnapShotMGR::doCreateSubSystem()
{
    ZEL_ASSERT(mSnapShot == nullptr);
    if (mSnapShot == nullptr)
        mSnapShot = std::make_unique<CDisplaySnapShot>(getThread());
}

bool CDisplaySnapShotMGR::doResolveRelations() { return hasSnapShot() && mSnapShot->resolveRelations(); }

void CDisplaySnapShotMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    const bool started = hasSnapShot() && mSnapShot->startBehavior();
    if (!started && token)
        token->fail();
}

void CDisplaySnapShotMGR::doTerminate()
{
    if (!hasSnapShot())
        return;
    // The closed port's link calls the snapshot no more, also for replies
    // still on their way out: only then may it go.
    const bool closed = mSnapShot->closePort();
    ZEL_ASSERT(closed);
    mSnapShot.reset();
}

void CDisplaySnapShotMGR::registerInstance(CDisplaySnapShotMGR* manager) { gInstance.set(manager); }

CDisplaySnapShotMGR* CDisplaySnapShotMGR::getInstance() { return gInstance.get(); }

void CDisplaySnapShotMGR::clearInstance(CDisplaySnapShotMGR* manager) { gInstance.clear(manager); }

} // namespace DSS
