#include "embroidery/emmcmd/ceepromparametercmd.h"

#include "embroidery/emmcmd/ccmdemmgeteepromparameter.h"
#include "embroidery/emmcmd/ccmdemmseteepromparameter.h"
#include "embroidery/emmcmd/imoduleeepromparameters.h"
#include "parameters/pari/cparaminfo.h"
#include "trace/tcsi/tracetypes.h"

namespace EMMCmd {

template <class Derived> void CEepromParameterCmd<Derived>::doExecute()
{
    mWatchedId = PARI::getParameterId(mParamName.c_str());
    if (mWatchedId == PARI::kNoParameter) {
        this->trace("Invalid ParamName: " + mParamName, TCSI::eTraceError);
        this->notifyFailed();
        return;
    }
    IModuleEepromParameters* parameters = IModuleEepromParameters::getInstance();
    if (parameters == nullptr) {
        this->notifyFailed();
        return;
    }
    if (!static_cast<Derived&>(*this).request(*parameters)) {
        this->trace(mParamName + " is not in module-parameter list", TCSI::eTraceError);
        this->notifyFailed();
        return;
    }
    parameters->setBusy(true);
    if (!mReceiver)
        mReceiver = std::make_unique<CParamReceiver>(this);
    mReceiver->listenToParameter(mWatchedId, true);
    this->startTimeout(kTimeoutMs);
}

template <class Derived>
void CEepromParameterCmd<Derived>::onParameterMessage(const PARI::CMsgPARParameterChanged& message)
{
    if (!this->isRunning() || mWatchedId == PARI::kNoParameter)
        return;
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != mWatchedId)
        return;
    stopWaiting();
    this->notifySuccessful();
}

template <class Derived> void CEepromParameterCmd<Derived>::onTimeout()
{
    stopWaiting();
    this->notifyFailed();
}

template <class Derived> void CEepromParameterCmd<Derived>::stopWaiting()
{
    if (IModuleEepromParameters* parameters = IModuleEepromParameters::getInstance())
        parameters->setBusy(false);
    if (mReceiver && mWatchedId != PARI::kNoParameter)
        mReceiver->listenToParameter(mWatchedId, false);
    mWatchedId = PARI::kNoParameter;
}

bool CCmdEMMGetEepromParameter::request(IModuleEepromParameters& parameters)
{
    return parameters.readParameter(mParamName);
}

bool CCmdEMMSetEepromParameter::request(IModuleEepromParameters& parameters)
{
    return parameters.writeParameter(mParamName, mParamValue);
}

template class CEepromParameterCmd<CCmdEMMGetEepromParameter>;
template class CEepromParameterCmd<CCmdEMMSetEepromParameter>;

} // namespace EMMCmd
