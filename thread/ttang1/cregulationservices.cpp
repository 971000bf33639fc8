/*
 * Connects the regulation to its script, the UI parameters and the apparatus output. A script runs
 * from startScript until the executer reports success or failure; both lead to onEnded, which
 * clears the state before it tells the handlers. The UI part sends parameter messages, and the
 * setpoint part passes weights to a digital output if the machine has one.
 */
#include "thread/ttang1/cregulationservices.h"

#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

namespace TTANG1 {

CRegulationScriptHandler::CRegulationScriptHandler(IRegulationScriptTerminationHandler& termination)
    : mTermination(termination)
{
}

CRegulationScriptHandler::~CRegulationScriptHandler() { dropExecuter(); }

void CRegulationScriptHandler::dropExecuter()
{
    if (mExecuter == nullptr)
        return;
    // The framework deletes an ended executer.
    mExecuter->terminateScript();
    mExecuter = nullptr;
}

void CRegulationScriptHandler::startScript()
{
    if (mExecuter == nullptr)
        mExecuter = new CMDI::CCmdExecuter();
    if (!mExecuter->loadScriptFile(mScriptName)) {
        // Neither mRunning nor the termination handler is touched: a script that never ran does
        // not count as ended.
        dropExecuter();
        return;
    }
    // Set before the call, so that an end reported from within executeScript is not overwritten
    // with true.
    mRunning = true;
    mExecuter->executeScript(this, false);
}

void CRegulationScriptHandler::abortScript(IRegulationScriptAbortHandler* handler)
{
    mAbortHandler = handler;
    if (mExecuter != nullptr)
        mExecuter->setVariable("$abort", 1.0);
}

void CRegulationScriptHandler::onEnded()
{
    mRunning = false;
    // Dropped before the handlers are told, so a handler that starts a script again gets a fresh
    // executer.
    dropExecuter();
    mTermination.onScriptTerminated();
    if (mAbortHandler != nullptr) {
        IRegulationScriptAbortHandler* handler = mAbortHandler;
        // Cleared before the call: the handler is told once, and an abort it requests itself is
        // not lost.
        mAbortHandler = nullptr;
        handler->onScriptAborted();
    }
}

void CRegulationUiHandler::publishRegulationState(std::int32_t state)
{
    CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::SRC_VALUE_LONG, new PARI::CVariant(state))));
}

void CRegulationUiHandler::publishFloat(std::int32_t id, float value)
{
    const PARI::CParameterPtr parameter(
        new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    CMsgPARChangeParameterSender::send(parameter);
    CMsgPARParameterChangedSender::send(parameter);
}

void CRegulationUiHandler::publishCurve(std::int32_t id, std::vector<double>& values)
{
    // 100 values stay whole; at 101 the oldest two go and 99 remain. The caller's list then has
    // room for one more value before the next cut.
    if (values.size() > kCurveLimit)
        values.erase(values.begin(), values.end() - static_cast<std::ptrdiff_t>(kCurveLimit - 1));
    CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(values))));
}

CApparatusSetpoint::CApparatusSetpoint()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    // Without the point mOutput stays null, and setSetpoint does nothing.
    if (points == nullptr || !points->hasIOPoint(kPointName))
        return;
    mOutput = IOPI::asDigitalOutput(points->getIOPoint(kPointName));
    if (mOutput == nullptr)
        return;
    mOutput->startup();
    mOutput->enable();
    // Reached only with an output that has been started and enabled.
    mAvailable = true;
}

void CApparatusSetpoint::setSetpoint(std::int32_t grams)
{
    if (mOutput != nullptr)
        mOutput->setValue(grams);
}

} // namespace TTANG1
