/*
 * Keeps one automaton for each device name and the list of callbacks to tell about devices. The
 * public methods post events, and the chart's single state hands each event to its on... or
 * answer... method on the device thread. Unregistering is the exception: it takes effect on the
 * caller's thread and leaves a withdrawn mark, which its own event later removes. The lock guards
 * the callback list and the marks and is held during callbacks, while the automata are used on the
 * device thread and cleared in the destructor.
 */
#include "persistence/sdd/cdeviceregistration.h"

#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "persistence/sdd/cdeviceautomaton.h"
#include "persistence/sdd/sddevents.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <mutex>

namespace SDD {

namespace {
    constexpr const char* kSource = "cdeviceregistration";
} // namespace

// ROOT { living (initial) }
struct CDeviceRegistration::Chart : OMChart<CDeviceRegistration, Chart> {
    using OMChart::OMChart;

    class CDeviceRegistration_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CDeviceRegistration_living : public Leaf {
    public:
        using Leaf::Leaf;
        // Runs on the registration's thread, one event at a time, so the methods called here need
        // no lock for the automata.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evSDDRegisterDevice::kId: {
                auto& e = static_cast<evSDDRegisterDevice&>(ev);
                o().onRegisterDevice(e.mProvider.get(), e.mAttach);
                return OMTakeResult::Consumed;
            }
            case evSDDgetDeviceByName::kId: {
                auto& e = static_cast<evSDDgetDeviceByName&>(ev);
                o().onRequestDevice(e.mName, e.mCallback);
                return OMTakeResult::Consumed;
            }
            case evSDDgetKnownDevices::kId:
                o().answerCurrentDevices(static_cast<evSDDgetKnownDevices&>(ev).mCallback);
                return OMTakeResult::Consumed;
            case evSDDregisterNotificationCB::kId:
                o().onRegisterNotificationCB(static_cast<evSDDregisterNotificationCB&>(ev).mCallback);
                return OMTakeResult::Consumed;
            case evSDDunregisterNotificationCB::kId:
                o().onUnregisterNotificationCB(static_cast<evSDDunregisterNotificationCB&>(ev).mCallback);
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CDeviceRegistration_ROOT root { *this };
    CDeviceRegistration_living living { *this, root, OMInitial };
};

CDeviceRegistration::CDeviceRegistration(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CDeviceRegistration::~CDeviceRegistration()
{
    // Destroyed off its thread (at the owner's end): no step runs meanwhile.
    // What is still queued finds no chart and ends unhandled (a request
    // answers as it ends); nothing of it may be dispatched once the lock is
    // let go, while the base parts are torn down.
    const auto step = leaveQueue();
    // Each automaton's pending events go with it; its provider is released.
    mAutomata.clear();
    mChart.reset();
}


void CDeviceRegistration::post(OMEvent* event)
{
    // A refused event is reported by an assertion; the caller gets no return value to check.
    if (!gen(event))
        TCSI::assertFailed(kSource, __LINE__);
}

void CDeviceRegistration::requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback)
{
    post(new evSDDgetDeviceByName(name, callback));
}

void CDeviceRegistration::getKnownDevices(SDDI::IDeviceNotificationCB* callback)
{
    post(new evSDDgetKnownDevices(callback));
}

void CDeviceRegistration::registerDevice(SDDI::ILogicDeviceProvider* provider, bool attach)
{
    post(new evSDDRegisterDevice(provider, attach));
}

void CDeviceRegistration::registerNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    post(new evSDDregisterNotificationCB(callback));
}

void CDeviceRegistration::unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    {
        // Waits while another thread is inside a callback, as the lock is held there. Once this
        // method returns, no notification is running on another thread and the object may be
        // deleted. A callback may also call it from within its own notification, because the lock
        // is recursive.
        std::lock_guard<std::recursive_mutex> guard(mLock);
        std::erase(mCallbacks, callback);
        // Adds a mark for each call, even for a callback marked already, because each queued event
        // takes away one.
        mWithdrawn.push_back(callback);
    }
    // Refused (the thread has ended, or its queue is full), the callback
    // stays withdrawn: nothing it left queued reaches it.
    gen(new evSDDunregisterNotificationCB(callback));
}

std::size_t CDeviceRegistration::getNotificationCount() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mCallbacks.size();
}

bool CDeviceRegistration::isWithdrawn(SDDI::IDeviceNotificationCB* callback) const
{
    // The caller has to hold the lock, and keep it until it has finished with the callback;
    // otherwise the answer could be outdated at once.
    return std::find(mWithdrawn.begin(), mWithdrawn.end(), callback) != mWithdrawn.end();
}

// The pointer stays valid until the registration is destroyed: automata are held by unique_ptr, so
// a growing vector does not move them, and detaching does not remove them.
CDeviceAutomaton* CDeviceRegistration::find(const std::string& name) const
{
    for (const auto& automaton : mAutomata) {
        if (automaton->getName() == name)
            return automaton.get();
    }
    return nullptr;
}

void CDeviceRegistration::onRegisterDevice(SDDI::ILogicDeviceProvider* provider, bool attach)
{
    if (provider == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    CDeviceAutomaton* automaton = find(provider->getName());
    // Each callback still registered when its turn comes (one may unregister
    // another, or itself).
    const auto tellEach = [this](const auto& tell) {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // Works on a copy because a callback may change the list while it is being told, which
        // would invalidate the loop's iterators.
        const std::vector<SDDI::IDeviceNotificationCB*> callbacks = mCallbacks;
        for (SDDI::IDeviceNotificationCB* callback : callbacks) {
            if (std::find(mCallbacks.begin(), mCallbacks.end(), callback) != mCallbacks.end())
                tell(*callback);
        }
    };
    if (!attach) {
        // An unknown name ends here without telling any callback. A known device is passivated and
        // reported even if it was passive before.
        if (automaton == nullptr)
            return;
        automaton->passivate(provider);
        tellEach(
            [automaton](SDDI::IDeviceNotificationCB& callback) { callback.deviceNotificationOnPassivated(automaton); });
        return;
    }
    if (automaton != nullptr) {
        if (provider->isAvailable())
            automaton->activate(provider);
    } else {
        // The new automaton shares this object's thread, so its requests and the registration's
        // own events are handled one after another.
        mAutomata.push_back(std::make_unique<CDeviceAutomaton>(getThread(), provider));
        automaton = mAutomata.back().get();
    }
    tellEach([automaton](SDDI::IDeviceNotificationCB& callback) { callback.deviceNotificationOnActivated(automaton); });
}

void CDeviceRegistration::onRequestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback)
{
    if (callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    // Held across the callback, so that it can't be unregistered and deleted between the check and
    // the call.
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (isWithdrawn(callback))
        return;
    // The name may come from a script or a PC: an empty one names no
    // device, as an unknown one does.
    callback->deviceNotificationReceiveDevice(name.empty() ? nullptr : find(name));
}

void CDeviceRegistration::answerCurrentDevices(SDDI::IDeviceNotificationCB* callback)
{
    if (callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (isWithdrawn(callback))
        return;
    std::vector<SDDI::ILogicDevice*> active;
    for (const auto& automaton : mAutomata) {
        if (automaton->isActive())
            active.push_back(automaton.get());
    }
    // Made anew for each answer and handed over to the callback, which has to delete it. With no
    // active device it is empty, not null.
    callback->deviceNotificationCurrentDevices(new SDDI::CDeviceEnumerator(std::move(active)));
}

void CDeviceRegistration::onRegisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    if (callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (isWithdrawn(callback))
        return;
    // A second registration adds no entry but still gets the current devices below.
    if (std::find(mCallbacks.begin(), mCallbacks.end(), callback) == mCallbacks.end())
        mCallbacks.push_back(callback);
    // Takes the lock a second time on this thread, which needs the recursive mutex.
    answerCurrentDevices(callback);
}

void CDeviceRegistration::onUnregisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    // Removed when it was unregistered; what it posts from now on counts.
    std::lock_guard<std::recursive_mutex> guard(mLock);
    auto found = std::find(mWithdrawn.begin(), mWithdrawn.end(), callback);
    // Removes one mark, not all of them. After unregister, register, unregister there are two: the
    // first event leaves one, so the registration in between is still ignored, and the last event
    // clears it.
    if (found != mWithdrawn.end())
        mWithdrawn.erase(found);
}

} // namespace SDD
