/*
 * Runs the script commands that request, await, test and announce parameter values. Reading
 * resolves the name to an id, and each doExecute() stops first at failUnresolved() when that did
 * not work. After that a command either finishes at once or waits, through waitForConfirmation()
 * with passes() as its test, or through a receiver of its own for change requests.
 */
#include "parameters/pari/ccmdparchangeparameter.h"

namespace PARI {

// ---- CCmdPARChangeParameter ---------------------------------------------------

void CCmdPARChangeParameter::readFrom(SERI::IInputStreamer& streamer) { readResolved(streamer, mName, true, &mValue); }

void CCmdPARChangeParameter::doExecute()
{
    if (failUnresolved(mName))
        return;
    if (requestChange(*this, mName, mValue.get()))
        notifySuccessful();
    else
        notifyFailed();
}

// ---- CCmdPARChangeParameterConfirmed ------------------------------------------

void CCmdPARChangeParameterConfirmed::readFrom(SERI::IInputStreamer& streamer)
{
    readResolved(streamer, mName, true, &mValue);
}

void CCmdPARChangeParameterConfirmed::doExecute()
{
    if (failUnresolved(mName))
        return;
    // Without an owner to take the request the command fails at once instead of running into its
    // timeout.
    if (requestChange(*this, mName, mValue.get()))
        waitForConfirmation(mTimeoutMs);
    else
        notifyFailed();
}

// ---- CCmdPARCheckChangeParameter ----------------------------------------------

void CCmdPARCheckChangeParameter::readFrom(SERI::IInputStreamer& streamer)
{
    readResolved(streamer, mName, true, &mValue);
}

void CCmdPARCheckChangeParameter::doExecute()
{
    if (failUnresolved(mName))
        return;
    // The receiver is made on the first execution and kept, so a repeated execution only starts
    // listening again.
    if (!mReceiver)
        mReceiver = std::make_unique<CParamReceiver>(this);
    mReceiver->listenToParameter(mId, true);
    // With 0 or a negative timeout no timer runs, and the command stays until a matching request
    // arrives.
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdPARCheckChangeParameter::onParameterMessage(const CMsgPARChangeParameter& message)
{
    if (!isRunning())
        return;
    const CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != mId)
        return;
    // A request read without any value matches a command that asks for none.
    if (!CVariant::equals(parameter->getValue(LAYER_TEMP, true), mValue.get()))
        return;
    // Listening ends before the result is reported, so later requests do not reach a finished
    // command.
    mReceiver->listenToParameter(mId, false);
    notifySuccessful();
}

void CCmdPARCheckChangeParameter::onTimeout()
{
    if (mReceiver)
        mReceiver->listenToParameter(mId, false);
    notifyFailed();
}

// ---- CCmdPARCheckParameter ----------------------------------------------------

void CCmdPARCheckParameter::readFrom(SERI::IInputStreamer& streamer) { readResolved(streamer, mName, true, &mValue); }

void CCmdPARCheckParameter::doExecute()
{
    if (failUnresolved(mName))
        return;
    waitForConfirmation(mTimeoutMs);
}

// ---- CCmdPARCompareParameter --------------------------------------------------

void CCmdPARCompareParameter::readFrom(SERI::IInputStreamer& streamer) { readResolved(streamer, mName, true); }

void CCmdPARCompareParameter::doExecute()
{
    if (failUnresolved(mName))
        return;
    waitForConfirmation(mTimeoutMs);
}

bool CCmdPARCompareParameter::passes(CParameter* parameter)
{
    // Determined up front because a missing or non-numeric value is answered by it: an unpublished
    // parameter passes "!=" 3 but fails "<" 3.
    const bool unequal = mComparison == "!=";
    if (parameter == nullptr || parameter->isValueUndefined(LAYER_TEMP))
        return unequal;
    if (!parameter->hasNumericValue(LAYER_TEMP) && parameter->getValueType() != BOOL)
        return unequal;
    const CVariant* value = parameter->getValue(LAYER_TEMP);
    // The value's own type can differ from the definition's, for instance a string announced for a
    // numeric parameter.
    if (!isNumericType(value->getType()))
        return unequal;
    // Large integers lose digits as floats: 16777217 becomes 16777216 and compares equal to it.
    const float v = value->getFloat();
    const float t = mTargetValue;
    if (mComparison == "<")
        return v < t;
    if (mComparison == "<=")
        return v <= t;
    if (mComparison == "==")
        return v == t;
    if (mComparison == ">")
        return v > t;
    if (mComparison == ">=")
        return v >= t;
    if (unequal)
        return v != t;
    // Reached only with a numeric value; a misspelt comparison on an unpublished parameter returns
    // false above without this trace.
    traceError("Invalid Comparison: " + mComparison);
    return false;
}

// ---- CCmdPARParameterChanged --------------------------------------------------

void CCmdPARParameterChanged::readFrom(SERI::IInputStreamer& streamer) { readResolved(streamer, mName, true, &mValue); }

void CCmdPARParameterChanged::doExecute()
{
    if (failUnresolved(mName))
        return;
    // The parameter gets a clone, so the command still has its own value for the next execution;
    // no value is passed on as null.
    CVariant* copy = mValue.isNull() ? nullptr : mValue.get()->clone();
    send(makeParameter(static_cast<PARAM_ID>(mId), copy, mMinValue.get(), mMaxValue.get()));
    notifySuccessful();
}

} // namespace PARI
