#include "machine/mssom2/cfootcontrolconnectobserver.h"

#include "io/iopi/idigitalinput.h"
#include "io/uhd/cdigitalinputpoller.h"
#include "trace/tcsi/tcsiassert.h"

namespace MSSOM2 {

CManualSpeedSensor::CFootControlConnectObserver::CFootControlConnectObserver(
    CManualSpeedSensor& sensor, OMThread* thread)
    : mSensor(sensor)
    , mThread(thread)
{
}

CManualSpeedSensor::CFootControlConnectObserver::~CFootControlConnectObserver() = default;

void CManualSpeedSensor::CFootControlConnectObserver::start(SYMI::CConfirmationTokenPtr token)
{
    if (mInput == nullptr) {
        TCSI::assertFailed("cfootcontrolconnectobserver", __LINE__);
        return;
    }
    mPoller = std::make_unique<UHD::CDigitalInputPoller>(mPollingRateMs, this, mInput, mThread);
    mPoller->initialize(token);
    std::int32_t value = 0;
    if (mInput->getValue(value) && value != 0)
        mConnected = true;
}

void CManualSpeedSensor::CFootControlConnectObserver::startPolling()
{
    if (mPoller != nullptr)
        mPoller->start();
}

void CManualSpeedSensor::CFootControlConnectObserver::stopPolling()
{
    if (mPoller != nullptr)
        mPoller->stop();
}

void CManualSpeedSensor::CFootControlConnectObserver::onInputValue(std::int32_t value)
{
    mConnected = value != 0;
    mSensor.onConnectionChanged(mConnected);
}

} // namespace MSSOM2
