/*
 * Drives the life of one observer object through a row of hooks. doCreateSubSystem() builds the
 * observer and the parameter packer, doReadConfiguration() fills them, doInitialize() starts the
 * observer's behaviour and then its break detection, and doStart() sets both going. Changes of run
 * mode become events posted to the observer. A confirmation token travels by value: it is failed
 * here, moved on into a call or event, or let go at the end of the hook.
 */
#include "thread/ltong1/clowerthreadobservermgr.h"

#include "frame/exmi/iexmmgr.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "thread/ltong1/clowerthreadobserver.h"
#include "thread/ltong1/cthreadbreakdetection.h"
#include "thread/ltong1/ltong1events.h"
#include "thread/ltong1/ltong1trace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"

namespace LTONG1 {

CLowerThreadObserverMGR::CLowerThreadObserverMGR() = default;

CLowerThreadObserverMGR::~CLowerThreadObserverMGR()
{
    // The observer goes first, while the parameter set still exists; left to the members' own
    // order the packer would be destroyed before it.
    mObserver.reset();
    mParameters.reset();
    clearInstance(this);
}

LTOI::ILowerThreadObserver* CLowerThreadObserverMGR::getLowerThreadObserver() { return mObserver.get(); }

void CLowerThreadObserverMGR::doCreateSubSystem()
{
    ZEL_ASSERT(hasThread());
    mObserver = std::make_unique<CLowerThreadObserver>(getThread());
    mParameters = std::make_unique<PARI::CPublicParamSetPacker>(kName);
}

bool CLowerThreadObserverMGR::doResolveRelations()
{
    const bool persistence = PLAI::IPersistenceMGR::getInstance() != nullptr;
    const bool exceptions = EXMI::IExmMGR::getInstance() != nullptr;
    return persistence && exceptions;
}

bool CLowerThreadObserverMGR::doReadConfiguration()
{
    if (mObserver == nullptr || mParameters == nullptr)
        return false;
    // Both loads run even when the first one fails, so the trace names each part that is missing
    // and the result needs both.
    const bool parameters = mParameters->loadAndPublish();
    if (!parameters)
        trace(TCSI::eTraceError, "Parameter set LTO not loaded");
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool observer = persistence != nullptr && persistence->loadObject(*mObserver);
    if (!observer)
        trace(TCSI::eTraceError, std::string("Configuration ") + CLowerThreadObserver::kClassName + " not loaded");
    return parameters && observer;
}

void CLowerThreadObserverMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    // A behaviour that does not start fails the step here; otherwise the token is handed on, and
    // the detection may still fail it.
    if (mObserver == nullptr || !mObserver->startBehavior()) {
        if (token)
            token->fail();
        return;
    }
    mObserver->getDetection().initialize(std::move(token));
}

// Needs no observer object, just the stored parameter. The token is touched on failure alone; on
// success it goes out of scope after the item is sent.
void CLowerThreadObserverMGR::doPostCalibrate(SYMI::CConfirmationTokenPtr token)
{
    CCVI::CMsgCCVConditionItemStateChanged::setViolationReportBudget(CLowerThreadObserver::kLowerThreadLevelOk, 1);
    const PARI::CParameterPtr detected = PARI::getParameter(PARI::ZEL_LOWER_THREAD_BOBBIN_DETECTED);
    PARI::CVariant* value = PARI::definedValue(detected);
    // A stored value that is no flag counts as none.
    if (value == nullptr || !value->convertsTo(PARI::BOOL)) {
        if (token)
            token->fail();
        return;
    }
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender sender;
    sender.send(CLowerThreadObserver::kLowerBobbinRecognized, value->getBool(), false);
}

void CLowerThreadObserverMGR::doEnterAnyRunMode(
    SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token)
{
    if (mObserver == nullptr)
        return;
    CThreadBreakDetection& detection = mObserver->getDetection();
    switch (runMode) {
    case SYMI::ERunModes::Sewing:
        // The ignore count is chosen before the event is posted, so it is already in place when
        // the observer handles the event.
        detection.useSewingIgnoreStitches();
        mObserver->post(new evLTOEnterOperational(std::move(token)));
        return;
    case SYMI::ERunModes::Embroidery:
        detection.useEmbroideryIgnoreStitches();
        mObserver->post(new evLTOEnterOperational(std::move(token)));
        return;
    case SYMI::ERunModes::Setup:
    case SYMI::ERunModes::StitchRegulator:
        detection.useVsrIgnoreStitches();
        mObserver->post(new evLTOEnterOperational(std::move(token)));
        return;
    case SYMI::ERunModes::Service:
    case SYMI::ERunModes::ProductionTest:
        // SensorLowerBobbin leaves the ignore count as the last mode set it. UserEmbroidery is
        // treated like the Embroidery run mode, and other sub modes end at the locked event below.
        if (subMode == SYMI::ESYMISubModes::SensorLowerBobbin) {
            mObserver->post(new evLTOEnterService(std::move(token)));
            return;
        }
        if (subMode == SYMI::ESYMISubModes::UserEmbroidery) {
            detection.useEmbroideryIgnoreStitches();
            mObserver->post(new evLTOEnterOperational(std::move(token)));
            return;
        }
        break;
    default:
        break;
    }
    mObserver->post(new evLTOEnterLocked(std::move(token)));
}

void CLowerThreadObserverMGR::doStart()
{
    if (mObserver == nullptr)
        return;
    // The detection has a chart of its own and gets its own evLTOStart; the event posted next is
    // for the observer's.
    mObserver->getDetection().start();
    mObserver->post(new evLTOStart);
}

void CLowerThreadObserverMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    if (mObserver != nullptr)
        mObserver->post(new evLTODeInit(std::move(token)));
}

void CLowerThreadObserverMGR::doTerminate()
{
    mObserver.reset();
    mParameters.reset();
}

} // namespace LTONG1
