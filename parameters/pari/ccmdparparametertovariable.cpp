#include "parameters/pari/ccmdparparametertovariable.h"

#include "messaging/cmdi/ccmdsession.h"

namespace PARI {

namespace {

    CMDI::CCmdSession::CVariableContext& variablesOf(CMDI::ICmd& command)
    {
        return *command.getSession()->getVariableContext(true);
    }

} // namespace

// ---- CCmdPARChangeParameterRequestToVariable ----------------------------------

void CCmdPARChangeParameterRequestToVariable::doExecute()
{
    resolve(mName, false);
    if (failUnresolved(mName))
        return;
    if (!isNumericType(getParameterType(mId))) {
        traceError("Param: " + mName + " is not numerical!");
        notifyFailed();
        return;
    }
    // Later commands of the script read the variable: it has a context from now.
    variablesOf(*this);
    if (!mReceiver) {
        mReceiver = std::make_unique<CParamReceiver>(this);
        mReceiver->listenToParameter(mId, true);
    }
    notifySuccessful();
}

void CCmdPARChangeParameterRequestToVariable::onParameterMessage(const CMsgPARChangeParameter& message)
{
    const CParameterPtr parameter = message.getParameter();
    double number = 0.0;
    if (parameter.isNull() || getSession() == nullptr || !getNumber(parameter->getValue(LAYER_TEMP), number))
        return;
    variablesOf(*this).setVariable(mVariable, number);
}

// ---- CCmdPARCheckParameterToVariable ------------------------------------------

void CCmdPARCheckParameterToVariable::readFrom(SERI::IInputStreamer& streamer)
{
    readResolved(streamer, mName, true, &mValue);
}

void CCmdPARCheckParameterToVariable::doExecute()
{
    if (failUnresolved(mName))
        return;
    if (!mReceiver)
        mReceiver = std::make_unique<CParamReceiver>(this);
    // Listening first: a notification between the read and the subscription
    // would be lost.
    mReceiver->listenToParameter(mId, true);
    setFlag(getParameter(mId).get());
    notifySuccessful();
}

void CCmdPARCheckParameterToVariable::onCancel()
{
    if (mReceiver)
        mReceiver->listenToParameter(mId, false);
}

void CCmdPARCheckParameterToVariable::onParameterMessage(const CMsgPARParameterChanged& message)
{
    if (getSession() != nullptr)
        setFlag(message.getParameter().get());
}

void CCmdPARCheckParameterToVariable::setFlag(CParameter* parameter)
{
    variablesOf(*this).setVariable(mVariable, matchesValue(parameter, mValue.get()) ? 1.0 : 0.0);
}

// ---- CCmdPARParameterToVariable -----------------------------------------------

void CCmdPARParameterToVariable::readFrom(SERI::IInputStreamer& streamer)
{
    ICmd::readFrom(streamer);
    resolveLayered(mName, mLayer);
}

bool CCmdPARParameterToVariable::getLayerNumber(CParameter* parameter, double& number) const
{
    return parameter != nullptr && getNumber(parameter->getValue(mLayer), number);
}

void CCmdPARParameterToVariable::listen()
{
    if (mReceiver)
        return;
    mReceiver = std::make_unique<CParamReceiver>(this);
    mReceiver->listenToParameter(mId, true);
}

void CCmdPARParameterToVariable::doExecute()
{
    if (failUnresolved(mName))
        return;
    CMDI::CCmdSession::CVariableContext& variables = variablesOf(*this);
    const CParameterPtr latest = getParameter(mId);
    double number = 0.0;
    const bool numeric = !latest.isNull() && !latest->isValueUndefined(mLayer)
        && (latest->hasNumericValue(mLayer) || latest->getValueType() == BOOL) && getLayerNumber(latest.get(), number);
    if (numeric) {
        variables.setVariable(mVariable, number);
        if (mUpdatePermanently)
            listen();
        notifySuccessful();
        return;
    }
    trace("Parameter: " + mName + " is NULL or not numerical!", TCSI::eTraceInfo);
    double existing = 0.0;
    if (mUpdatePermanently && variables.getVariable(mVariable, existing)) {
        listen();
        notifySuccessful();
        return;
    }
    notifyFailed();
}

void CCmdPARParameterToVariable::onParameterMessage(const CMsgPARParameterChanged& message)
{
    double number = 0.0;
    if (getSession() != nullptr && getLayerNumber(message.getParameter().get(), number))
        variablesOf(*this).setVariable(mVariable, number);
}

// ---- CCmdPARParameterInstancesToVariable --------------------------------------

void CCmdPARParameterInstancesToVariable::readFrom(SERI::IInputStreamer& streamer)
{
    ICmd::readFrom(streamer);
    std::int32_t layer = LAYER_TEMP;
    resolveLayered(mName, layer);
}

void CCmdPARParameterInstancesToVariable::doExecute()
{
    if (failUnresolved(mName))
        return;
    variablesOf(*this).setVariable(mVariable, static_cast<double>(CParameter::getInstanceCount(mId)));
    notifySuccessful();
}

} // namespace PARI
