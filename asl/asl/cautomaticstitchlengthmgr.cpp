/*
 * Passes the life-cycle steps of the subsystem on to the mode machine and the main machine.
 * doCreateSubSystem() must come first: until then the resolve and configuration steps report
 * failure, and the other steps leave the missing parts out. Steps that involve both machines hand
 * each a share of the same token.
 */
#include "asl/asl/cautomaticstitchlengthmgr.h"

#include "asl/asl/casl.h"
#include "asl/asl/cmode.h"
#include "frame/ossi/ossiassert.h"
#include "frame/sym/csubsysteminstance.h"

namespace ASL {

namespace {
    // Constant initialisation makes the holder ready before any dynamic initialisation of static
    // objects runs.
    constinit SYM::CSubSystemInstance<CAutomaticStitchLengthMGR> gInstance;
} // namespace

CAutomaticStitchLengthMGR::CAutomaticStitchLengthMGR() = default;

CAutomaticStitchLengthMGR::~CAutomaticStitchLengthMGR()
{
    // Harmless after an earlier doTerminate(), since resetting an empty pointer does nothing.
    doTerminate();
    gInstance.clear(this);
}

void CAutomaticStitchLengthMGR::setInstance(CAutomaticStitchLengthMGR* manager) { gInstance.set(manager); }

CAutomaticStitchLengthMGR* CAutomaticStitchLengthMGR::getInstance() { return gInstance.get(); }

void CAutomaticStitchLengthMGR::doCreateSubSystem()
{
    // Comes first because the main machine is given a pointer to it.
    mMode = std::make_unique<CMode>(getThread(), nullptr);
    CASL::SParts parts;
    parts.withSewing = true;
    mASL = std::make_unique<CASL>(getThread(), mMode.get(), parts);
    ZEL_ASSERT(mASL != nullptr);
    mASL->makeServiceParts();
}

bool CAutomaticStitchLengthMGR::doResolveRelations() { return mASL != nullptr && mASL->resolveRelations(); }

bool CAutomaticStitchLengthMGR::doReadConfiguration() { return mASL != nullptr && mASL->readConfiguration(); }

void CAutomaticStitchLengthMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (mMode == nullptr || mASL == nullptr)
        return;
    // The mode machine gets a copy and the main machine the original, so the token stays held
    // until both have let go.
    mMode->initialize(token);
    mASL->initialize(std::move(token));
}

void CAutomaticStitchLengthMGR::doCalibrate(SYMI::CConfirmationTokenPtr token)
{
    if (mASL != nullptr)
        mASL->activate();
    token.reset();
}

void CAutomaticStitchLengthMGR::doStart()
{
    if (mASL != nullptr)
        mASL->start();
}

void CAutomaticStitchLengthMGR::doPrepareModeChange(SYMI::CConfirmationTokenPtr token)
{
    if (mASL != nullptr)
        mASL->prepareModeChange(token);
    if (mMode != nullptr)
        mMode->prepareModeChange(token);
}

void CAutomaticStitchLengthMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    if (mASL != nullptr)
        mASL->prepareTerminate(token);
    if (mMode != nullptr) {
        // The mode change is prepared ahead of the termination, so a running mode is stopped
        // first.
        mMode->prepareModeChange(token);
        mMode->prepareTermination(token);
    }
}

void CAutomaticStitchLengthMGR::doTerminate()
{
    mMode.reset();
    mASL.reset();
}

void CAutomaticStitchLengthMGR::doEnterProductionTestMode(SYMI::ESYMISubModes, SYMI::CConfirmationTokenPtr token)
{
    // The sub mode has no influence here.
    if (mASL != nullptr)
        mASL->enterProductionTest();
    token.reset();
}

void CAutomaticStitchLengthMGR::doEnterAnyRunMode(
    SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token)
{
    if (mASL != nullptr)
        mASL->enterRunMode(static_cast<std::int32_t>(runMode), static_cast<std::int32_t>(subMode), token);
    // Gives up this method's own share.
    token.reset();
}

} // namespace ASL
