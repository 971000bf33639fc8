/*
 * Runs what the regulation commands share, from the start to the report to the callback, and gives
 * calibration points their steps and limits from the parameter they name. A point looks its
 * parameter up by name on each call and holds no copy of the value. Where the parameter or a
 * numeric value is lacking, steps and limits come out as 0.
 */
#include "thread/ttang1/iregulationcmd.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "thread/ttang1/ttang1trace.h"

namespace TTANG1 {

namespace {

    std::int32_t intOf(const PARI::CVariant* value)
    {
        return value != nullptr && value->isNumeric() ? value->getInt() : 0;
    }

    PARI::CParameterPtr latest(std::int32_t id) { return id >= 0 ? PARI::getParameter(id) : PARI::CParameterPtr(); }

} // namespace

void IRegulationCmd::execute(IRegulationResultCb* callback)
{
    mCallback = callback;
    start();
    connect();
}

void IRegulationCmd::finishFailed(std::int32_t code)
{
    // Detached first, so the command's receivers are gone before the callback runs.
    disconnect();
    if (mCallback != nullptr)
        mCallback->onCmdFailed(code);
}

void IRegulationCmd::finishSuccessful()
{
    disconnect();
    if (mCallback != nullptr)
        mCallback->onCmdFinished();
}

std::int32_t IBasePoint::getParamId()
{
    // An id of 0 means that the lookup found nothing. An id found earlier is then kept, so the
    // error line appears only while no lookup has succeeded.
    const std::int32_t id = PARI::getParameterId(mParamSteps.c_str());
    if (id != 0)
        mParamId = id;
    // The name comes from the stored calibration: an Error line, not a
    // program fault.
    if (mParamId == -1)
        getTraceArea().traceText(TCSI::eTraceError, "ParamSteps \"" + mParamSteps + "\" is no parameter");
    return mParamId;
}

std::int32_t IBasePoint::getSteps()
{
    const PARI::CParameterPtr parameter = latest(getParamId());
    return parameter.isNull() ? 0 : intOf(parameter->getValue(PARI::LAYER_DEFAULT, false));
}

std::int32_t IBasePoint::getMaxSteps()
{
    const PARI::CParameterPtr parameter = latest(getParamId());
    return parameter.isNull() ? 0 : intOf(parameter->getMaxValue());
}

std::int32_t IBasePoint::getMinSteps()
{
    const PARI::CParameterPtr parameter = latest(getParamId());
    return parameter.isNull() ? 0 : intOf(parameter->getMinValue());
}

} // namespace TTANG1
