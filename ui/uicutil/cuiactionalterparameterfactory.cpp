/*
 * Creates actions that change one parameter or increment up to two, and sends their messages when
 * a button runs them. Each action looks up the parameter's type when pressed and converts its
 * stored float to match. The actions keep no link to the factory and have no enabled state, so
 * every press sends.
 */
#include "ui/uicutil/cuiactionalterparameterfactory.h"

#include "parameters/pari/cparaminfo.h"
#include "ui/uicutil/cuiactionalterparameter.h"

namespace UICUtil {

CUIActionAlterParameterFactory::CActionChangeParameter::CActionChangeParameter(std::int32_t parameterId, float value)
    : mParameterId(parameterId)
    , mValue(value)
{
}

void CUIActionAlterParameterFactory::CActionChangeParameter::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    switch (PARI::getParameterType(mParameterId)) {
    case PARI::BOOL:
        sendBool(mParameterId, mValue > 0.0F);
        break;
    case PARI::LONG:
        sendInt(mParameterId, CUIActionAlterParameter::truncated(mValue));
        break;
    // FLOAT and any type not listed above are sent as float, with no report.
    default:
        sendFloat(mParameterId, mValue);
        break;
    }
}

CUIActionAlterParameterFactory::CActionIncrementParameter::CActionIncrementParameter(
    std::int32_t firstId, float firstStep, std::int32_t secondId, float secondStep)
    : mFirstId(firstId)
    , mSecondId(secondId)
    , mFirstStep(firstStep)
    , mSecondStep(secondStep)
{
}

// The type is checked for each id, so one action may mix an int and a float parameter. For an int,
// a step of 1.9 adds 1 and a step of 0.9 sends an increment of 0.
void CUIActionAlterParameterFactory::CActionIncrementParameter::increment(std::int32_t id, float step)
{
    if (id == kNone)
        return;
    if (PARI::getParameterType(id) == PARI::LONG)
        sendIncrement(id, CUIActionAlterParameter::truncated(step));
    else
        sendIncrement(id, step);
}

void CUIActionAlterParameterFactory::CActionIncrementParameter::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    // The two increments are independent: a first id of kNone skips only itself.
    increment(mFirstId, mFirstStep);
    increment(mSecondId, mSecondStep);
}

CUIActionAlterParameterFactory::CActionChangeParameter* CUIActionAlterParameterFactory::createChangeParameter(
    std::int32_t parameterId, float value)
{
    return new CActionChangeParameter(parameterId, value);
}

CUIActionAlterParameterFactory::CActionIncrementParameter* CUIActionAlterParameterFactory::createIncrementParameter(
    std::int32_t firstId, float firstStep, std::int32_t secondId, float secondStep)
{
    return new CActionIncrementParameter(firstId, firstStep, secondId, secondStep);
}

} // namespace UICUtil
