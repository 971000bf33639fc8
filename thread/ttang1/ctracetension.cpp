/*
 * Samples the service and the factory tension curve after a calibration parameter changed and
 * sends each as one vector parameter. The parameter message only starts a one-shot timer, and the
 * timer message does the sampling with a freshly prepared mapping.
 */
#include "thread/ttang1/ctracetension.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ttang1/cdeviceunitrange.h"
#include "thread/ttang1/itension2stepperposition.h"

#include <vector>

namespace TTANG1 {

namespace {

    constexpr PARI::PARAM_ID kCalibrationParameters[]
        = { PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX,
              PARI::SRC_TTA_HIGHER_TENSION_STEPS, PARI::SRC_TTA_HIGHER_TENSION_STEPS_OFFSET,
              PARI::SRC_TTA_HIGHEST_TENSION_STEPS, PARI::SRC_TTA_HIGHEST_TENSION_STEPS_OFFSET,
              PARI::SRC_TTA_LOWER_TENSION_STEPS, PARI::SRC_TTA_LOWER_TENSION_STEPS_OFFSET };

} // namespace

CTraceTension::CTraceTension(ITension2StepperPosition* mapping, CDeviceUnitRange& range)
    : mMapping(mapping)
    , mRange(range)
{
    for (PARI::PARAM_ID id : kCalibrationParameters)
        listenToParameter(id, true);
}

CTraceTension::~CTraceTension() { stopTimer(); }

void CTraceTension::onMessage(const PARI::CMsgPARParameterChanged&)
{
    // A running timer is not restarted: changes at 0, 200 and 400 ms lead to one publication at
    // about 500 ms.
    if (!isArmed())
        startTimerOnce(kDelayMs);
}

void CTraceTension::onMessage(const MSGI::CMsgTimer&)
{
    if (mMapping == nullptr)
        return;
    mMapping->prepare();
    std::vector<double> service;
    std::vector<double> factory;
    // Steps of 0.25 make i = 4 the input 1.0 and the last point, i = 40, the input 10.0.
    for (int i = 0; i < kPoints; ++i) {
        // The mapping inputs themselves, not ten times them.
        const double x = 0.25 * i;
        std::int32_t steps = 0;
        mMapping->tensionToSteps(x, steps);
        mRange.clamp(steps);
        service.push_back(steps);
        // Reset so that a conversion that writes nothing gives 0, clamped into the range, and not
        // the service value of the same point.
        steps = 0;
        mMapping->tensionToFactorySteps(x, steps);
        mRange.clamp(steps);
        factory.push_back(steps);
    }
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::TR_TTA_SERVICE, new PARI::CVariant(service))));
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::TR_TTA_FACTORY, new PARI::CVariant(factory))));
}

} // namespace TTANG1
