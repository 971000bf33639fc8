/*
 * Runs a timed hold at the highest tension point and logs gauge readings meanwhile. start() opens
 * a log element, sends the stepper to the point and starts a cyclic timer; from then on everything
 * happens in the message handlers. Parameter messages feed the log and show that the gauge is
 * alive, timer ticks count down and decide the outcome, and script state 100 aborts. All three
 * endings close the log and stop the timer before they report the result.
 */
#include "thread/ttang1/cburnincmd.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ttang1/cregulation.h"
#include "thread/ttang1/cregulationcmdcollection.h"
#include "thread/ttang1/cregulationdatalogger.h"
#include "thread/ttang1/cregulationservices.h"
#include "thread/ttang1/ctensioncalibration.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace TTANG1 {

CBurnInCmd::CBurnInCmd(CConfiguration* configuration)
    : mConfiguration(configuration)
{
    // Keeps script states away from a command that is merely constructed; connect() attaches the
    // receiver again.
    TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver::detachFromChannel();
}

void CBurnInCmd::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> time("BurnInTime", &mBurnInTime, false);
    sink.addSimpleAttribute(time);
}

void CBurnInCmd::connect()
{
    TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver::attachToChannel();
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::attachToChannel();
}

void CBurnInCmd::disconnect()
{
    TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver::detachFromChannel();
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::detachFromChannel();
    // Needed after a user interrupt, whose handler leaves the listening on; the two timer endings
    // have already switched it off.
    listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, false);
}

void CBurnInCmd::publishRemaining(float value)
{
    // Without a configuration or a regulation there is no screen to update, and the countdown goes
    // on regardless.
    if (CRegulation* regulation = mConfiguration != nullptr ? mConfiguration->getRegulation() : nullptr)
        regulation->getUiHandler().publishFloat(PARI::SRC_VALUE, value);
}

void CBurnInCmd::start()
{
    stopTimer();
    listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, true);
    mRemaining = mBurnInTime;
    publishRemaining(static_cast<float>(mBurnInTime));
    // A reading from an earlier run must not count for the first second of this one.
    mReadingReceived = false;
    CRegulation* regulation = mConfiguration != nullptr ? mConfiguration->getRegulation() : nullptr;
    if (regulation != nullptr)
        regulation->getDataLogger().openElement("point", "BurnIn");
    CRegulationCmdCollection* commands = regulation != nullptr ? regulation->getCommandCollection() : nullptr;
    // Looked up at each start, so a repeated run uses the steps the point holds by then.
    IBasePoint* highest = commands != nullptr ? commands->findPoint("SRC_TTA_HIGHEST_TENSION_STEPS") : nullptr;
    mSteps = highest != nullptr ? highest->getSteps() : mSteps;
    TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender::send(mSteps);
    // One tick per second, because mRemaining counts seconds.
    startTimerCyclic(1000);
}

// Counterpart of the openElement() in start(): closes the element and writes the file, so the log
// is also written for failed runs.
void CBurnInCmd::closePoint()
{
    if (CRegulation* regulation = mConfiguration != nullptr ? mConfiguration->getRegulation() : nullptr) {
        regulation->getDataLogger().closeElement("point");
        regulation->getDataLogger().writeFile();
    }
}

void CBurnInCmd::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    mReadingReceived = true;
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != PARI::ZEL_THREAD_TENSION_MEASURED || !parameter.hasValue())
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    CRegulation* regulation = mConfiguration != nullptr ? mConfiguration->getRegulation() : nullptr;
    if (value == nullptr || !value->isNumeric() || regulation == nullptr)
        return;
    // Pairs the reading with the position ordered in start(), not with one reported by the
    // stepper.
    regulation->getDataLogger().addRecord(value->getDouble(), mSteps);
}

void CBurnInCmd::onMessage(const TTAI::CMsgTTAScriptStateChanged& message)
{
    // Other states, such as 0 for a starting regulation, do not concern a running burn-in.
    if (message.mState != 100)
        return;
    closePoint();
    stopTimer();
    finishFailed(kUserInterrupt);
}

void CBurnInCmd::onMessage(const MSGI::CMsgTimer&)
{
    --mRemaining;
    // Published before the end is tested, so the screen also shows the final 0. With a burn-in
    // time of 3 it shows 3 at the start, then 2, 1 and 0, and the third tick ends the run.
    publishRemaining(static_cast<float>(mRemaining));
    // Tested before the reading flag, so the last second succeeds even if no reading came in it.
    if (mRemaining <= 0) {
        listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, false);
        closePoint();
        stopTimer();
        finishSuccessful();
    } else if (mReadingReceived) {
        // Each further second has to bring its own message; one silent interval leads to the
        // failure below.
        mReadingReceived = false;
    } else {
        listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, false);
        closePoint();
        stopTimer();
        finishFailed(kNoGaugeValues);
    }
}

} // namespace TTANG1
