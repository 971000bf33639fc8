/*
 * Owns the stitch manager and the mode changer and passes the system's lifecycle steps and
 * run-mode entries on to them. The create step fills both through the factory; the steps after it
 * work on what the factory returned and tolerate a missing part. Confirmation tokens are moved
 * along with an entry, so the step counts as done when the last receiver lets its token go.
 */
#include "swc/swc/csewingcontrollermgr.h"

#include "frame/ossi/ossiassert.h"
#include "persistence/plai/ipersistencemgr.h"
#include "swc/swc/cswcstandardparts.h"
#include "thread/lmsi/ilengthmeasurementsystemmgr.h"

#include <utility>

namespace SWC {

// An empty factory is replaced by makeStandardSwcParts, so mFactory can be called whichever form
// the caller used.
CSewingControllerMGR::CSewingControllerMGR(CSwcPartsFactory factory)
    : mFactory(factory ? std::move(factory) : CSwcPartsFactory(makeStandardSwcParts))
{
}

// The mode changer goes before the stitch manager, and both are gone before the registered
// instance is cleared.
CSewingControllerMGR::~CSewingControllerMGR()
{
    mParts.mModeChanger.reset();
    mParts.mStitchManager.reset();
    SWCI::ISewingControllerMGR::clearInstance(this);
}

// Returns null when the assertion lets execution go on, which is why the callers test the result
// again before they use it.
ISwcModeChanger* CSewingControllerMGR::modeChangerForEntry() const
{
    ZEL_ASSERT(mParts.mModeChanger != nullptr);
    return mParts.mModeChanger.get();
}

void CSewingControllerMGR::doCreateSubSystem()
{
    ZEL_ASSERT(mParts.mModeChanger == nullptr);
    // A repeated create step keeps the existing parts instead of replacing charts that may already
    // be running.
    if (mFactory && mParts.mModeChanger == nullptr)
        mParts = mFactory(*this, getThread());
}

bool CSewingControllerMGR::doResolveRelations()
{
    // Asking for the length measurement boots it before this subsystem.
    (void)LMSI::ILengthMeasurementSystemMGR::getInstance();
    return PLAI::IPersistenceMGR::getInstance() != nullptr;
}

bool CSewingControllerMGR::doReadConfiguration()
{
    return mParts.mModeChanger != nullptr && mParts.mModeChanger->readConfiguration();
}

void CSewingControllerMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    // Both charts are started whatever the first one answers.
    const bool stitchManagerStarted = mParts.mStitchManager != nullptr && mParts.mStitchManager->startBehavior();
    const bool modeChangerStarted = mParts.mModeChanger != nullptr && mParts.mModeChanger->initialize();
    // One failed chart is enough to fail the step, and the token is failed once even when both
    // charts report false.
    if ((!stitchManagerStarted || !modeChangerStarted) && token)
        token->fail();
}

void CSewingControllerMGR::doStart()
{
    if (mParts.mModeChanger != nullptr)
        mParts.mModeChanger->start();
}

void CSewingControllerMGR::doPrepareModeChange(
    SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr)
{
    // The token is not passed on, so nothing here delays the confirmation beyond this call. The
    // mode changer takes plain numbers, hence the casts.
    if (mParts.mModeChanger != nullptr)
        mParts.mModeChanger->prepareModeChange(static_cast<std::int32_t>(runMode), static_cast<std::int32_t>(subMode));
}

void CSewingControllerMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    if (auto* modeChanger = modeChangerForEntry())
        modeChanger->prepareTerminate(std::move(token));
}

void CSewingControllerMGR::doTerminate()
{
    if (mParts.mModeChanger != nullptr)
        mParts.mModeChanger->terminate();
}

void CSewingControllerMGR::doEnterSewingMode(SYMI::CConfirmationTokenPtr token)
{
    if (auto* modeChanger = modeChangerForEntry())
        modeChanger->enterSewingMode(std::move(token));
}

void CSewingControllerMGR::doEnterEmbroideryMode(SYMI::CConfirmationTokenPtr token)
{
    if (auto* modeChanger = modeChangerForEntry())
        modeChanger->enterEmbroideryMode(std::move(token));
}

void CSewingControllerMGR::doEnterServiceMode(SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token)
{
    // Sub modes are matched by number: 5 goes to free-hand sewing, 6 to VSR sewing, 109 to the
    // balance adjustment, and the group from 108 to 189 to ordinary sewing. Another number, such
    // as 7, enters nothing, and its token is released on return.
    switch (static_cast<std::int32_t>(subMode)) {
    case 5:
        if (auto* modeChanger = modeChangerForEntry())
            modeChanger->enterFreeHandSewingMode(std::move(token));
        break;
    case 6:
        if (auto* modeChanger = modeChangerForEntry())
            modeChanger->enterVsrSewingMode(std::move(token));
        break;
    case 108:
    case 116:
    case 117:
    case 119:
    case 131:
    case 132:
    case 164:
    case 189:
        doEnterSewingMode(std::move(token));
        break;
    case 109:
        enterServiceBalanceAdjustmentMode(std::move(token));
        break;
    default:
        break;
    }
}

void CSewingControllerMGR::doEnterStitchRegulatorMode(SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token)
{
    // A sub mode other than these two posts nothing; the token then ends with this call.
    if (subMode == SYMI::ESYMISubModes::StitchRegulatorFreeHand) {
        if (auto* modeChanger = modeChangerForEntry())
            modeChanger->enterFreeHandSewingMode(std::move(token));
    } else if (subMode == SYMI::ESYMISubModes::StitchRegulatorVSRSewing) {
        if (auto* modeChanger = modeChangerForEntry())
            modeChanger->enterVsrSewingMode(std::move(token));
    }
}

void CSewingControllerMGR::enterServiceBalanceAdjustmentMode(SYMI::CConfirmationTokenPtr token)
{
    if (auto* modeChanger = modeChangerForEntry())
        modeChanger->enterServiceBalanceAdjustmentMode(std::move(token));
}

bool CSewingControllerMGR::isInSewingMode() const
{
    // Before the create step the answer is false rather than an assertion, so this query may be
    // asked at any time.
    return mParts.mModeChanger != nullptr && mParts.mModeChanger->isInSewingMode();
}

bool CSewingControllerMGR::isSewingSilent() const
{
    return mParts.mModeChanger != nullptr && mParts.mModeChanger->isSewingSilent();
}

} // namespace SWC
