/*
 * Supplies the default steps of a component manager and routes a run-mode change to the hook of
 * that mode. doEnterRunMode stores the mode and calls the hook that takes a sub mode; the defaults
 * then pass the token down through more general hooks until it reaches doEnterAnyRunMode. A
 * manager can therefore override one mode, the service and setup pair, or all modes at once. The
 * token is moved along the whole way, so a default that ends the chain drops the handle and lets
 * the step complete.
 */
#include "frame/symi/isubsystemmgr.h"

#include <utility>

#include "frame/ossi/ossiassert.h"
#include "frame/symi/erunmodes.h"
#include "frame/symi/symitrace.h"
#include "frame/thm/cthreadmgr.h"
#include "trace/tcsi/ctracearea.h"

namespace SYMI {

ISubSystemMGR::~ISubSystemMGR()
{
    // A manager that never met a thread manager has nothing to undo.
    if (THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(this);
}

// Taking the handle by value and ignoring it is what completes the step: it is released when the
// call is over. An override that finishes later has to keep a handle until then.
void ISubSystemMGR::doCalibrate(CConfirmationTokenPtr /*token*/) {}

void ISubSystemMGR::doExtraStep() {}

void ISubSystemMGR::doEnterEmbroideryMode(CConfirmationTokenPtr token)
{
    doEnterAnyRunMode(getRunMode(), getSubMode(), std::move(token));
}

// The modes are stored before the shorter overload runs, because that one takes no mode arguments
// and reads both back from the members. This also holds when the hook is called directly instead
// of through doEnterRunMode. The other pairs of overloads work the same way.
void ISubSystemMGR::doEnterEmbroideryMode(ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    setSubMode(subMode);
    setRunMode(ERunModes::Embroidery);
    doEnterEmbroideryMode(std::move(token));
}

void ISubSystemMGR::doEnterProductionTestMode(ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    // This has to come before the call below, since doEnterServiceMode looks at the stored run
    // mode to tell a production test from plain service.
    setRunMode(ERunModes::ProductionTest);
    doEnterServiceMode(subMode, std::move(token));
}

void ISubSystemMGR::doEnterZumrixMode(CConfirmationTokenPtr token)
{
    doEnterAnyRunMode(getRunMode(), getSubMode(), std::move(token));
}

void ISubSystemMGR::doEnterZumrixMode(ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    setSubMode(subMode);
    setRunMode(ERunModes::Zumrix);
    doEnterZumrixMode(std::move(token));
}

// Serves two run modes. With ProductionTest (4) stored, 4 is passed on; any other stored mode,
// even Sewing, is passed on as Service (2). The stored mode itself is not changed here.
void ISubSystemMGR::doEnterServiceMode(ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    const ERunModes runMode
        = getRunMode() == ERunModes::ProductionTest ? ERunModes::ProductionTest : ERunModes::Service;
    doEnterServiceOrSetupMode(runMode, subMode, std::move(token));
}

void ISubSystemMGR::doEnterSetupMode(ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    doEnterServiceOrSetupMode(ERunModes::Setup, subMode, std::move(token));
}

void ISubSystemMGR::doEnterSewingMode(CConfirmationTokenPtr token)
{
    doEnterAnyRunMode(getRunMode(), getSubMode(), std::move(token));
}

void ISubSystemMGR::doEnterSewingMode(ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    setSubMode(subMode);
    setRunMode(ERunModes::Sewing);
    doEnterSewingMode(std::move(token));
}

void ISubSystemMGR::doEnterStitchRegulatorMode(CConfirmationTokenPtr token)
{
    doEnterAnyRunMode(getRunMode(), getSubMode(), std::move(token));
}

void ISubSystemMGR::doEnterStitchRegulatorMode(ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    setSubMode(subMode);
    setRunMode(ERunModes::StitchRegulator);
    doEnterStitchRegulatorMode(std::move(token));
}

void ISubSystemMGR::doEnterUICalibrationMode(CConfirmationTokenPtr token)
{
    doEnterAnyRunMode(getRunMode(), getSubMode(), std::move(token));
}

void ISubSystemMGR::doEnterUICalibrationMode(ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    setSubMode(subMode);
    setRunMode(ERunModes::UICalibration);
    doEnterUICalibrationMode(std::move(token));
}

void ISubSystemMGR::doPostCalibrate(CConfirmationTokenPtr /*token*/) {}

void ISubSystemMGR::doPrepareModeChange(CConfirmationTokenPtr token)
{
    // The synchronous hook runs first, so the token is not released before its work is done.
    doPrepareModeChange();
    token.reset();
}

void ISubSystemMGR::doPrepareModeChange() {}

// The most specific of three overloads: by default it drops the modes and calls the one with the
// token, which in turn calls the one without arguments. A manager overrides the level whose
// arguments it needs.
void ISubSystemMGR::doPrepareModeChange(ERunModes /*runMode*/, ESYMISubModes /*subMode*/, CConfirmationTokenPtr token)
{
    doPrepareModeChange(std::move(token));
}

void ISubSystemMGR::doPrepareTerminate(CConfirmationTokenPtr /*token*/) {}

void ISubSystemMGR::doStart() {}

void ISubSystemMGR::onSystemFatalError() {}

void ISubSystemMGR::onSystemCalibrated() {}

void ISubSystemMGR::onSystemInitialized() {}

void ISubSystemMGR::doEnterAnyRunMode(ERunModes /*runMode*/, ESYMISubModes /*subMode*/, CConfirmationTokenPtr /*token*/)
{
}

void ISubSystemMGR::doEnterServiceOrSetupMode(ERunModes runMode, ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    doEnterAnyRunMode(runMode, subMode, std::move(token));
}

void ISubSystemMGR::doEnterRunMode(ERunModes runMode, ESYMISubModes subMode, CConfirmationTokenPtr token)
{
    // Stored ahead of the switch, so the hooks already see the new mode, and a run mode without a
    // hook is remembered too.
    setRunMode(runMode);
    setSubMode(subMode);
    switch (runMode) {
    case ERunModes::Sewing:
        doEnterSewingMode(subMode, std::move(token));
        break;
    case ERunModes::Embroidery:
        doEnterEmbroideryMode(subMode, std::move(token));
        break;
    case ERunModes::Service:
        doEnterServiceMode(subMode, std::move(token));
        break;
    case ERunModes::Setup:
        doEnterSetupMode(subMode, std::move(token));
        break;
    case ERunModes::ProductionTest:
        doEnterProductionTestMode(subMode, std::move(token));
        break;
    case ERunModes::UICalibration:
        doEnterUICalibrationMode(subMode, std::move(token));
        break;
    case ERunModes::StitchRegulator:
        doEnterStitchRegulatorMode(subMode, std::move(token));
        break;
    case ERunModes::Zumrix:
        doEnterZumrixMode(subMode, std::move(token));
        break;
    default:
        // TarvoLenzia, Home and unknown ids have no entry hook; the token
        // handle goes out of scope, so the step still completes. The mode
        // may be asked for from outside: a trace, not a fault of the program.
        getTraceArea().traceText(TCSI::eTraceError,
            "doEnterRunMode(" + getRunModeText(runMode, subMode) + "): the run mode has no entry hook");
        break;
    }
}

} // namespace SYMI
