#include "persistence/sdd/cdevicemgr.h"

#include "frame/thm/cthreadmgr.h"
#include "persistence/sdd/cdeviceregistration.h"
#include "trace/tcsi/tcsiassert.h"

namespace SDD {

CDeviceMGR::CDeviceMGR()
{
    THM::registerThreadOwner(this);
    m_registration = std::make_unique<CDeviceRegistration>(hasThread() ? getThread() : nullptr);
    if (!m_registration->startBehavior())
        TCSI::assertFailed("cdevicemgr", __LINE__);
}

CDeviceMGR::~CDeviceMGR()
{
    m_registration.reset();
    if (THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(this);
    clearInstance(this);
}

void CDeviceMGR::requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback)
{
    m_registration->requestDevice(name, callback);
}

void CDeviceMGR::getKnownDevices(SDDI::IDeviceNotificationCB* callback)
{
    m_registration->getKnownDevices(callback);
}

void CDeviceMGR::attachDevice(SDDI::ILogicDeviceProvider* provider)
{
    m_registration->registerDevice(provider, true);
}

void CDeviceMGR::registerNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    m_registration->registerNotificationCB(callback);
}

void CDeviceMGR::detachDevice(SDDI::ILogicDeviceProvider* provider)
{
    m_registration->registerDevice(provider, false);
}

void CDeviceMGR::unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    m_registration->unregisterNotificationCB(callback);
}

} // namespace SDD
