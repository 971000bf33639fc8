/*
 * Holds the tuning values and calibrated sensitivities of the length measurement, which come from
 * two sources. The tuning values are plain fields filled through describe when the persistence
 * manager loads the object. The sensitivities stay in a parameter set and are looked up on each
 * get. New calibration results go out as change requests and are not written to the set here.
 * Loading failures are traced and never stop the start-up.
 */
#include "thread/lmsfum/clmsfumconfiguration.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "thread/lmsfum/lmsfumtrace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"

#include <string>

namespace LMSFum {

namespace {
    void traceError(const std::string& text)
    {
        if (getTraceArea().isEnabled(TCSI::eTraceError))
            getTraceArea().traceText(TCSI::eTraceError, text);
    }
} // namespace

// The packer is made here and never replaced, so getParameters can always dereference it.
CLMSFumConfiguration::CLMSFumConfiguration()
    : mParameters(std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet))
{
}

// Defined here because the header only forward-declares the packer, and unique_ptr needs the
// complete type to delete it.
CLMSFumConfiguration::~CLMSFumConfiguration() = default;

void CLMSFumConfiguration::describe(SERI::ISerContext& sink)
{
    // Every attribute is optional: a missing one keeps its default.
    SERI::CSimpleAttribute<std::int32_t> signalAdjustDelay("SignalAdjustDelay", &mSignalAdjustDelay, false);
    // Each attribute gets the address of its field, so loading writes straight into the members
    // that the rest of the package reads.
    sink.addSimpleAttribute(signalAdjustDelay);
    SERI::CSimpleAttribute<bool> filter("FilterCircuitEnable", &mFilterCircuitEnable, false);
    sink.addSimpleAttribute(filter);
    SERI::CSimpleAttribute<std::int32_t> period("CalibrateStepperSinglePeriod", &mCalibrateStepperSinglePeriod, false);
    sink.addSimpleAttribute(period);
    SERI::CSimpleAttribute<std::int32_t> repeater("CalibrateStepperMoveRepeater", &mCalibrateStepperMoveRepeater, false);
    sink.addSimpleAttribute(repeater);
    SERI::CSimpleAttribute<std::int32_t> preDetect("CalibratePreDetectMinCount", &mCalibratePreDetectMinCount, false);
    sink.addSimpleAttribute(preDetect);
    SERI::CSimpleAttribute<std::int32_t> fineDetect("CalibrateFineDetectMinCount", &mCalibrateFineDetectMinCount, false);
    sink.addSimpleAttribute(fineDetect);
    SERI::CSimpleAttribute<std::int32_t> correction("CalibrationCorrection", &mCalibrationCorrection, false);
    sink.addSimpleAttribute(correction);
    SERI::CSimpleAttribute<std::int32_t> offset("Offset9mmCorrection", &mOffset9mmCorrection, false);
    sink.addSimpleAttribute(offset);
    SERI::CSimpleAttribute<std::int32_t> delay("CalibrationDelayMs", &mCalibrationDelayMs, false);
    sink.addSimpleAttribute(delay);
    SERI::CSimpleAttribute<std::int32_t> stopDelay("StopDelayMs", &mStopDelayMs, false);
    sink.addSimpleAttribute(stopDelay);
}

bool CLMSFumConfiguration::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // A missing persistence manager is treated like a failed load: the fields keep their initial
    // values, for example a CalibrationDelayMs of 50, and the parameter set is still tried.
    if (persistence == nullptr || !persistence->loadObject(*this))
        traceError(std::string("Configuration ") + kClassName + " not loaded");
    if (!mParameters->loadAndPublish())
        traceError(std::string("Parameter set ") + kParameterSet + " not loaded");
    return true;
}

std::int32_t CLMSFumConfiguration::readInt(std::int32_t id) const
{
    // The parameter pointer is held until the number has been read, since the value belongs to the
    // parameter.
    const PARI::CParameterPtr parameter = mParameters->getParameter(static_cast<PARI::PARAM_ID>(id));
    PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
    // The set is stored and takes change requests: a value that is missing
    // or no number is an Error line and counts as 0.
    if (value == nullptr || !value->isNumeric()) {
        traceError(std::string(PARI::getParameterName(id)) + " has no number in " + kParameterSet);
        return 0;
    }
    return value->getInt();
}

std::int32_t CLMSFumConfiguration::getSensitivityA() const { return readInt(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A); }

std::int32_t CLMSFumConfiguration::getSensitivityB() const { return readInt(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B); }

void CLMSFumConfiguration::storeCalibrationDone(bool value)
{
    // The store methods only send a request, so a getter called right afterwards may still return
    // the old value.
    sendBool(PARI::SRC_CALIBRATION_LMS_DONE, value);
}

void CLMSFumConfiguration::storeSensitivityA(std::int32_t value)
{
    sendInt(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, value);
}

void CLMSFumConfiguration::storeSensitivityB(std::int32_t value)
{
    sendInt(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, value);
}

} // namespace LMSFum
