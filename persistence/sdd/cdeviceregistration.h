#pragma once

#include "oxf/OMReactive.h"

#include <memory>
#include <mutex>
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
// stays known, passive), and the notification callbacks. A callback is
// called with the registration's lock held: it posts and never waits.
class CDeviceRegistration : public OMReactive {
public:
    explicit CDeviceRegistration(OMThread* thread);
    ~CDeviceRegistration() override;

    // Any thread: each queues one event.
    void requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback);
    void getKnownDevices(SDDI::IDeviceNotificationCB* callback);
    void registerDevice(SDDI::ILogicDeviceProvider* provider, bool attach);
    void registerNotificationCB(SDDI::IDeviceNotificationCB* callback);
    // The callback is dropped at once: once this returns it is not called
    // again (a call under way has ended) and what it left queued goes
    // unanswered, so its owner may free it while the event is still queued.
    void unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback);

    // On the manager's thread (or while nothing runs).
    std::size_t getDeviceCount() const { return mAutomata.size(); }
    std::size_t getNotificationCount() const;

private:
    struct Chart;

    void post(OMEvent* event);
    CDeviceAutomaton* find(const std::string& name) const;
    void onRegisterDevice(SDDI::ILogicDeviceProvider* provider, bool attach);
    void onRequestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback);
    void answerCurrentDevices(SDDI::IDeviceNotificationCB* callback);
    void onRegisterNotificationCB(SDDI::IDeviceNotificationCB* callback);
    void onUnregisterNotificationCB(SDDI::IDeviceNotificationCB* callback);
    // mLock held.
    bool isWithdrawn(SDDI::IDeviceNotificationCB* callback) const;

    std::vector<std::unique_ptr<CDeviceAutomaton>> mAutomata;
    // Guards the two lists below and is held over every call of a callback,
    // so that unregistering waits out a call under way. Recursive: a callback
    // may unregister itself.
    mutable std::recursive_mutex mLock;
    std::vector<SDDI::IDeviceNotificationCB*> mCallbacks;
    // Unregistered callbacks whose unregistering event is still queued: what
    // they left queued before it is let go.
    std::vector<SDDI::IDeviceNotificationCB*> mWithdrawn;
    OMChartPtr<Chart> mChart;
};

} // namespace SDD
