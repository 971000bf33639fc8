/*
 * Turns a pressure in percent into one fixed foot height and hands that height out as the target,
 * whatever the sample says. The pressure comes in through a subscription or through one direct
 * read in initialize; setPressure scales and stores the height, calculate returns it.
 * readConfiguration belongs before initialize, which picks up the value the set has published.
 * Until a pressure has been scaled the target stays 0.0 mm.
 */
#include "axes/pfpng1/cpresserfootcontrolunitconst.h"

#include "axes/pfpng1/pfpng1trace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <sstream>
#include <string>

namespace PFPNG1 {

CPresserFootControlUnitConst::CPresserFootControlUnitConst(double fullTravelMm)
    : mFullTravelMm(fullTravelMm)
    , mParameters(std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet))
{
}

// Ends the subscription so that no later change is sent to a destroyed object.
CPresserFootControlUnitConst::~CPresserFootControlUnitConst() { listenToAllParameters(false); }

bool CPresserFootControlUnitConst::readConfiguration()
{
    if (mParameters->loadAndPublish())
        return true;
    getTraceArea().traceText(TCSI::eTraceError, std::string("Parameter set ") + kParameterSet + " not loaded");
    return false;
}

void CPresserFootControlUnitConst::initialize(SYMI::CConfirmationTokenPtr)
{
    listenToParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE, true);
    // The set's pressure was published before the subscription.
    std::int32_t pressure = 0;
    if (PARI::getIntParameterValue(PARI::ZEL_PRESSER_FOOT_PRESSURE, pressure))
        setPressure(pressure);
}

void CPresserFootControlUnitConst::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != PARI::ZEL_PRESSER_FOOT_PRESSURE
        || !parameter.hasValue(PARI::LAYER_TEMP, true))
        return;
    // Anyone may publish the parameter: a value that is no number is none.
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    if (!value->isNumeric())
        return;
    setPressure(value->getInt());
}

void CPresserFootControlUnitConst::setPressure(std::int32_t percent)
{
    // The maximum comes from the published parameter, not from the caller, so the call changes
    // nothing while no value is published.
    PARI::CParameterPtr latest = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE);
    if (!latest.hasValue(PARI::LAYER_TEMP, true))
        return;
    const PARI::CVariant* max = latest->getMaxValue();
    // Without a maximum (or one of 0) there is no scale.
    if (max == nullptr || max->isEmpty() || max->getDouble() == 0.0)
        return;
    // The sign of the travel carries over: -20 mm of travel, a maximum of 100 and 25 percent give
    // -20 / 100 * 25 = -5 mm.
    mTargetPosition = mFullTravelMm / max->getDouble() * static_cast<double>(percent);
    if (getTraceArea().isEnabled(TCSI::eTraceInfo)) {
        std::ostringstream text;
        text << "Change Pressure to " << percent << " Position: " << mTargetPosition << " mm ";
        getTraceArea().traceText(TCSI::eTraceInfo, text.str());
    }
}

bool CPresserFootControlUnitConst::calculate(const PCSI::CPresserFootSample&, float& target)
{
    target = static_cast<float>(mTargetPosition);
    return true;
}

} // namespace PFPNG1
