#include "machine/mssom2/cstartstopsensorobserver.h"

#include "io/iopi/ianaloginput.h"
#include "io/uhd/canaloginputpoller.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <algorithm>
#include <cstdlib>

namespace MSSOM2 {

using Observer = CManualSpeedSensor::CStartStopSensorObserver;

namespace {
    constexpr std::uint16_t kSliderFilterCount = 5;
}

Observer::CStartStopSensorObserver(CManualSpeedSensor& sensor, OMThread* thread)
    : mSensor(sensor)
    , mThread(thread)
{
}

Observer::~CStartStopSensorObserver() = default;

void Observer::start(SYMI::CConfirmationTokenPtr token)
{
    if (mInput == nullptr) {
        mSensor.onSliderChanged(100);
        publish(100);
        return;
    }
    mInput->startup();
    mInput->enable();
    mPoller = std::make_unique<UHD::CAnalogInputPoller>(mPollingRateMs, kSliderFilterCount, 0, this, mInput, mThread);
    mPoller->initialize(token);
}

void Observer::startPolling()
{
    if (mPoller != nullptr)
        mPoller->start();
}

void Observer::stopPolling()
{
    if (mPoller != nullptr)
        mPoller->stop();
}

std::int32_t Observer::correction(std::int32_t id) const
{
    if (mCalibration == nullptr)
        return 0;
    PARI::CParameterPtr parameter = mCalibration->getParameter(static_cast<PARI::PARAM_ID>(id));
    if (!parameter || !parameter.hasValue())
        return 0;
    // A change request may have put any value there: no number, no correction.
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
    return value != nullptr && value->isNumeric() ? value->getInt() : 0;
}

std::uint32_t Observer::map(std::int32_t reading) const
{
    const std::int64_t m = mSensor.getSliderMin();
    const std::int64_t M = mSensor.getSliderMax();
    const std::int64_t lower = m + correction(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION);
    const std::int64_t upper = M - correction(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION);
    if (reading < lower)
        return static_cast<std::uint32_t>(std::max<std::int64_t>(m, 0));
    // Signed, and clamped to the range: a positive minimum cannot wrap.
    std::int64_t g = (reading - lower - m) * (M - m);
    if (upper != lower)
        g /= upper - lower;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(g, 0, std::max<std::int64_t>(M, 0)));
}

void Observer::onInputValue(std::int32_t reading)
{
    const std::uint32_t value = map(reading);
    const std::int32_t max = mSensor.getSliderMax();
    const std::int32_t percent = max > 0 ? static_cast<std::int32_t>(std::int64_t { value } * 100 / max) : 0;
    const std::int64_t move = std::int64_t { value } - mLastValue;
    if (std::llabs(move) <= kDeadBand)
        return;
    mLastValue = value;
    mSensor.onSliderChanged(value);
    publish(percent);
}

void Observer::publish(std::int32_t percent)
{
    mPublisher.send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_SSU_SLIDER_POS, new PARI::CVariant(percent),
        new PARI::CVariant(std::int32_t { 0 }), new PARI::CVariant(std::int32_t { 100 }))));
}

} // namespace MSSOM2
