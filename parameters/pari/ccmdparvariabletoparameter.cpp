/*
 * Moves numbers from session variables into parameters. Three commands look the variable up,
 * convert it to the parameter's declared type and then either ask the owner to take it, ask and
 * wait for the owner's announcement, or announce it themselves. The fourth collects samples from
 * prepare() on, through variable changes or timer ticks, and announces the collected vector when
 * it is executed. The readFrom() methods resolve the parameter name first, and the doExecute()
 * methods rely on the resulting mId.
 */
#include "parameters/pari/ccmdparvariabletoparameter.h"

#include "messaging/cmdi/ccmdsession.h"
#include "messaging/msgi/ctimercbmgr.h"

#include <algorithm>
#include <vector>

namespace PARI {

namespace {

    // The variable's value, when the session has variables and that one.
    bool findVariable(CMDI::ICmd& command, const std::string& name, double& value)
    {
        // With false the session creates no variables, so a null pointer here means that none was
        // ever set.
        CMDI::CCmdSession::CVariableContext* variables = command.getSession()->getVariableContext(false);
        return variables != nullptr && variables->getVariable(name, value);
    }

} // namespace

// ---- CCmdPARVariableToParameter -----------------------------------------------

void CCmdPARVariableToParameter::readFrom(SERI::IInputStreamer& streamer) { readResolved(streamer, mName, false); }

void CCmdPARVariableToParameter::doExecute()
{
    double variable = 0.0;
    if (!findVariable(*this, mVariable, variable)) {
        traceError("Invalid VariableName: " + mVariable);
        notifyFailed();
        return;
    }
    // When this returns true the failure is already dealt with, so nothing more is notified here.
    if (failUnresolved(mName))
        return;
    // Cuts toward zero for integers, so -2.9 becomes -2; a null result means that the type takes
    // no number.
    CVariant* value = convertTruncating(variable, getParameterType(mId));
    if (value == nullptr) {
        traceError("Param: " + mName + " is not numerical!");
        notifyFailed();
        return;
    }
    if (requestChange(*this, mName, value))
        notifySuccessful();
    else
        notifyFailed();
}

// ---- CCmdPARVariableToParameterConfirmed --------------------------------------

void CCmdPARVariableToParameterConfirmed::readFrom(SERI::IInputStreamer& streamer)
{
    readResolved(streamer, mName, false);
}

void CCmdPARVariableToParameterConfirmed::doExecute()
{
    double variable = 0.0;
    if (!findVariable(*this, mVariable, variable)) {
        notifyFailed();
        return;
    }
    if (failUnresolved(mName))
        return;
    // Goes through the nearest float, which matters for a bool: 0.5 becomes true here but false in
    // the plain command.
    CVariant* value = convertRounding(variable, getParameterType(mId));
    if (value == nullptr) {
        traceError("Param: " + mName + " is not numerical!");
        notifyFailed();
        return;
    }
    // Set before the request goes out, because passes() compares announcements with it and the
    // owner may answer at once.
    mRequested.reset(value);
    if (requestChange(*this, mName, value)) {
        waitForConfirmation(mTimeoutMs);
        return;
    }
    // No wait has begun, so onWaitEnded() cannot be relied on to drop the value.
    mRequested.reset();
    notifyFailed();
}

// ---- CCmdPARVariableToParameterChanged ----------------------------------------

void CCmdPARVariableToParameterChanged::readFrom(SERI::IInputStreamer& streamer)
{
    readResolved(streamer, mName, false);
}

void CCmdPARVariableToParameterChanged::doExecute()
{
    CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr) {
        notifyFailed();
        return;
    }
    if (failUnresolved(mName))
        return;
    const std::int32_t type = getParameterType(mId);
    // Each only when its variable exists; a type that is not numeric gives
    // no value.
    auto convert = [&](const std::string& name) -> CVariant* {
        double variable = 0.0;
        // A missing variable is no error: the value, default or limit is just left out, and the
        // command still succeeds.
        if (!variables->getVariable(name, variable))
            return nullptr;
        CVariant* value = convertTruncating(variable, type);
        if (value == nullptr)
            traceError("Param is not numerical!");
        return value;
    };
    CVariant* value = convert(mVariable);
    CVariant* defaultValue = mVariableDefault.empty() ? nullptr : convert(mVariableDefault);
    CVariant* min = convert(mVariableMin);
    CVariant* max = convert(mVariableMax);
    CParameterPtr parameter;
    if (defaultValue != nullptr) {
        // The limits are in the parameter before the temp value is set, so that value is clamped:
        // 2000 with limits 0 to 1000 and default 500 gives default 500 and temp 1000.
        parameter = makeParameter(static_cast<PARAM_ID>(mId), defaultValue, min, max);
        parameter->setTempValue(value);
    } else {
        // Without a default the variable's value itself takes the default's place.
        parameter = makeParameter(static_cast<PARAM_ID>(mId), value, min, max);
    }
    send(parameter);
    notifySuccessful();
}

// ---- CCmdPARVariableToTraceParameter ------------------------------------------

void CCmdPARVariableToTraceParameter::readFrom(SERI::IInputStreamer& streamer) { readResolved(streamer, mName, false); }

void CCmdPARVariableToTraceParameter::prepare()
{
    if (getSession() == nullptr)
        return;
    // True creates the variables if needed, so a variable that is set later in the script can
    // already be observed.
    mVariables = getSession()->getVariableContext(true);
    if (mSampleTimeMs <= 0)
        startObserving(*mVariables);
    else if (!isArmed())
        // A script may ask for more than the message timers count.
        startTimerCyclic(std::min(static_cast<std::uint32_t>(mSampleTimeMs),
            MSGI::CTimerCBMgr::getInstance().getLongestMilliseconds()));
}

void CCmdPARVariableToTraceParameter::onVariableChanged(const std::string& name, double value)
{
    // The observer hears of other variables too, so they are filtered by name.
    if (name == mVariable)
        append(value);
}

void CCmdPARVariableToTraceParameter::onMessage(const MSGI::CMsgTimer& /*tick*/)
{
    double value = 0.0;
    // A variable that does not exist yet is sampled as 0, which keeps the samples evenly spaced in
    // time.
    if (mVariables == nullptr || !mVariables->getVariable(mVariable, value))
        value = 0.0;
    append(value);
}

void CCmdPARVariableToTraceParameter::append(double sample)
{
    mHistory.push_back(sample);
    // The history grows by one sample at a time, so dropping one is enough: with size 3, samples 1
    // to 5 leave 3, 4, 5.
    if (mSize > 0 && mHistory.size() > static_cast<std::size_t>(mSize))
        mHistory.pop_front();
}

void CCmdPARVariableToTraceParameter::doExecute()
{
    if (mId == kNoParameter) {
        traceError("Invalid ParamName: " + mName);
        notifyFailed();
    } else if (getParameterType(mId) != VECT_DOUBLE) {
        traceError("Not a VECT_DOUBLE Parameter: " + mName);
        notifyFailed();
    } else {
        send(makeParameter(
            static_cast<PARAM_ID>(mId), new CVariant(std::vector<double>(mHistory.begin(), mHistory.end()))));
        notifySuccessful();
    }
    // Also reached after a failure, so with a negative size the next execution starts from an
    // empty history either way.
    if (mSize < 0)
        mHistory.clear();
}

} // namespace PARI
