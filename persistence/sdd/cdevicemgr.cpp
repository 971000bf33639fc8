/*
 * Hands each client call to the one registration it owns, which works on the thread obtained here;
 * attaching and detaching share one call and differ in its flag.
 */
#include "persistence/sdd/cdevicemgr.h"

#include "frame/thm/cthreadmgr.h"
#include "persistence/sdd/cdeviceregistration.h"
#include "trace/tcsi/tcsiassert.h"

namespace SDD {

CDeviceMGR::CDeviceMGR()
{
    // Comes before the next statement, which asks for the thread that this registering obtains.
    THM::registerThreadOwner(this);
    mRegistration = std::make_unique<CDeviceRegistration>(hasThread() ? getThread() : nullptr);
    if (!mRegistration->startBehavior())
        TCSI::assertFailed("cdevicemgr", __LINE__);
}

CDeviceMGR::~CDeviceMGR()
{
    // The registration goes first, while the manager is still a registered thread owner, because
    // its destructor has to leave that thread's queue.
    mRegistration.reset();
    if (THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(this);
    clearInstance(this);
}

void CDeviceMGR::requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback)
{
    mRegistration->requestDevice(name, callback);
}

void CDeviceMGR::getKnownDevices(SDDI::IDeviceNotificationCB* callback) { mRegistration->getKnownDevices(callback); }

void CDeviceMGR::attachDevice(SDDI::ILogicDeviceProvider* provider) { mRegistration->registerDevice(provider, true); }

void CDeviceMGR::registerNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    mRegistration->registerNotificationCB(callback);
}

void CDeviceMGR::detachDevice(SDDI::ILogicDeviceProvider* provider) { mRegistration->registerDevice(provider, false); }

void CDeviceMGR::unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    mRegistration->unregisterNotificationCB(callback);
}

} // namespace SDD
