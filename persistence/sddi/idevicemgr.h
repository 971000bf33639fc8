#pragma once

#include "frame/thmi/ithreadowner.h"

#include <string>

namespace SDDI {

class IDeviceNotificationCB;
class ILogicDeviceProvider;

// The process-wide registry of storage devices, thread owner "SDD" (22).
// Every operation only queues a request; the answer comes later on the
// manager's thread.
class IDeviceMGR : public THMI::IThreadOwner {
public:
    std::string getName() const override { return "SDD"; }
    int getDefaultPriority() const override { return 22; }

    // Answered by deviceNotificationReceiveDevice.
    virtual void requestDevice(const std::string& name, IDeviceNotificationCB* callback) = 0;
    // Answered by deviceNotificationCurrentDevices.
    virtual void getKnownDevices(IDeviceNotificationCB* callback) = 0;
    virtual void attachDevice(ILogicDeviceProvider* provider) = 0;
    // Answered at once by deviceNotificationCurrentDevices, later by the
    // attach and detach notifications.
    virtual void registerNotificationCB(IDeviceNotificationCB* callback) = 0;
    virtual void detachDevice(ILogicDeviceProvider* provider) = 0;
    virtual void unregisterNotificationCB(IDeviceNotificationCB* callback) = 0;

    // Null when none is set.
    static IDeviceMGR* getInstance();
    // A second one, or null, is a program error.
    static void setInstance(IDeviceMGR* manager);
    // Process end: deletes the manager.
    static void deleteInstance();
    // Forgets the manager when it is this one (tests that own theirs).
    static void clearInstance(IDeviceMGR* manager);
};

} // namespace SDDI
