/*
 * Builds the main shaft's components, connects them by raw pointers and drives them through the
 * subsystem phases. Creation comes first, since the later phases do nothing useful without
 * components; wiring, loading and initialisation follow. This object owns the components, so
 * termination cuts the one callback that could still reach the controller and then deletes them. A
 * fatal error is handed to the position controller, which also gives access to the claim on the
 * security.
 */
#include "drive/ums/cuppermainshaftmgr.h"

#include "drive/ums/ccurrentobserver.h"
#include "drive/ums/cdrive.h"
#include "drive/ums/cmintimemanager.h"
#include "drive/ums/cmovetowindowfasthandler.h"
#include "drive/ums/cpositioncontroller.h"
#include "drive/ums/cspeedmsghandler.h"
#include "drive/ums/cusscontrol.h"
#include "drive/ums/cwindowencodermanager.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/sym/csubsysteminstance.h"
#include "trace/tcsi/tcsiassert.h"

namespace UMS {

namespace {

    constexpr const char* kSource = "cuppermainshaftmgr";
    SYM::CSubSystemInstance<CUpperMainShaftMGR> gInstance;

} // namespace

CUpperMainShaftMGR::CUpperMainShaftMGR() = default;

CUpperMainShaftMGR::~CUpperMainShaftMGR()
{
    // Deleting after an earlier doTerminate() is harmless: the pointers are already null and
    // resetting them again does nothing.
    doTerminate();
    gInstance.clear(this);
}

void CUpperMainShaftMGR::registerInstance(CUpperMainShaftMGR* manager) { gInstance.set(manager, kSource, __LINE__, __LINE__); }

CUpperMainShaftMGR* CUpperMainShaftMGR::getInstance() { return gInstance.get(); }

void CUpperMainShaftMGR::doCreateSubSystem()
{
    OMThread* thread = getThread();
    mWindows = std::make_unique<CWindowEncoderManager>(this, thread);
    mPositionController = std::make_unique<CPositionController>(thread);
    mDrive = std::make_unique<CDrive>(thread);
    mMinTime = std::make_unique<CMinTimeManager>(thread);
    mSpeedMsgHandler = std::make_unique<CSpeedMsgHandler>();
    // The observer receives the drive's raw pointer, so the drive has to be made before it.
    mCurrentObserver = std::make_unique<CCurrentObserver>(thread, mDrive.get());
    mFastHandler = std::make_unique<CMoveToWindowFastHandler>();
}

bool CUpperMainShaftMGR::doResolveRelations()
{
    // Without components there is nothing to wire, which counts as success here, whereas reading
    // the configuration reports failure in the same state.
    if (mPositionController == nullptr)
        return true;
    mPositionController->setWindowEncoderManager(mWindows.get());
    mPositionController->setDrive(mDrive.get());
    mPositionController->setMinTimeManager(mMinTime.get());
    mDrive->setPositionController(mPositionController.get());
    mMinTime->setStartGateCB(mPositionController.get());
    mWindows->setMinTimeCB(mMinTime.get());
    mDrive->createObservers();
    mCurrentObserver->createPowerEvaluator();
    EXMI::IExmMGR::getInstance();
    return true;
}

bool CUpperMainShaftMGR::doReadConfiguration()
{
    if (mPositionController == nullptr)
        return false;
    // Each result gets its own variable because chaining the calls with && would skip the
    // remaining loads after the first failure.
    const bool drive = mDrive->readConfiguration();
    const bool windows = mWindows->readConfiguration();
    const bool current = mCurrentObserver->readConfiguration();
    const bool controller = mPositionController->readConfiguration();
    const bool minTime = mMinTime->readConfiguration();
    return drive && windows && current && controller && minTime;
}

void CUpperMainShaftMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (mPositionController == nullptr)
        return;
    mDrive->initialize(token);
    mWindows->initialize(token);
    mPositionController->initialize(token);
    mCurrentObserver->initialize(token);
    // The drive and the controller start their charts in their own
    // initialise; a chart that cannot start is a fault of the program.
    for (OMReactive* chart : { static_cast<OMReactive*>(mDrive.get()),
             static_cast<OMReactive*>(mPositionController.get()), static_cast<OMReactive*>(mMinTime.get()) }) {
        // The minimum-time manager is not initialised above, so this loop is where its chart gets
        // started; the check keeps a running chart from being started twice.
        if (!chart->isBehaviorStarted() && !chart->startBehavior())
            TCSI::assertFailed(kSource, __LINE__);
    }
    mSpeedMsgHandler->initialize(mWindows.get());
}

void CUpperMainShaftMGR::doTerminate()
{
    // Windows left later still tell the minimum-time manager, which must no
    // longer reach the controller.
    if (mMinTime != nullptr)
        mMinTime->setStartGateCB(nullptr);
    mPositionController.reset();
    mDrive.reset();
    mSpeedMsgHandler.reset();
    mCurrentObserver.reset();
    mMinTime.reset();
    mFastHandler.reset();
    // The windows go last because the controller and the speed message handler were given pointers
    // to them.
    mWindows.reset();
}

void CUpperMainShaftMGR::onSystemFatalError()
{
    // The fatal error may arrive before creation or after termination, when there is no shaft
    // control to stop.
    if (mPositionController == nullptr)
        return;
    mPositionController->exceptionStop();
    // The claim is released after the stop, and a held claim stays in force.
    if (CUSSControl* uss = mPositionController->getUSSControl())
        uss->withdrawUnlessHeld();
}

} // namespace UMS
