#pragma once

#include "oxf/OMReactive.h"

#include <memory>
#include <string>
#include <vector>

namespace SDDI {
class IDeviceNotificationCB;
class ILogicDeviceProvider;
} // namespace SDDI

namespace SDD {

class CDeviceAutomaton;

// The registry behind the device manager, on the manager's thread: one
// automaton per device name, kept for ever once made (a detached device
// stays known, passive), and the notification callbacks.
class CDeviceRegistration : public OMReactive {
public:
    explicit CDeviceRegistration(OMThread* thread);
    ~CDeviceRegistration() override;

    // Any thread: each queues one event.
    void requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback);
    void getKnownDevices(SDDI::IDeviceNotificationCB* callback);
    void registerDevice(SDDI::ILogicDeviceProvider* provider, bool attach);
    void registerNotificationCB(SDDI::IDeviceNotificationCB* callback);
    void unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback);

    // On the manager's thread (or while nothing runs).
    std::size_t getDeviceCount() const { return mAutomata.size(); }
    std::size_t getNotificationCount() const { return mCallbacks.size(); }
    bool isLiving() const;

private:
    struct Chart;

    void post(OMEvent* event);
    CDeviceAutomaton* find(const std::string& name) const;
    void onRegisterDevice(SDDI::ILogicDeviceProvider* provider, bool attach);
    void onRequestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback);
    void answerCurrentDevices(SDDI::IDeviceNotificationCB* callback);
    void onRegisterNotificationCB(SDDI::IDeviceNotificationCB* callback);
    void onUnregisterNotificationCB(SDDI::IDeviceNotificationCB* callback);

    std::vector<std::unique_ptr<CDeviceAutomaton>> mAutomata;
    std::vector<SDDI::IDeviceNotificationCB*> mCallbacks;
    OMChartPtr<Chart> mChart;
};

} // namespace SDD
