#pragma once

#include <mutex>
#include <vector>

#include "oxf/OMReactive.h"
#include "oxf/OMState.h"

namespace EXMI {
class IException;
class IExceptionHandler;
} // namespace EXMI

namespace EXM {

class CRegistrationServer;

class CRegistrationServer_ROOT : public OMComponentState {
public:
    explicit CRegistrationServer_ROOT(CRegistrationServer& owner);
};

// Handles registrations, exceptions and alarms until terminated.
class CRegistrationServer_Working : public OMOrState {
public:
    CRegistrationServer_Working(CRegistrationServer& owner, OMState* parent);
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CRegistrationServer& mOwner;
};

class CRegistrationServer_noDrainTrace : public OMLeafState {
public:
    CRegistrationServer_noDrainTrace(CRegistrationServer& owner, OMState* parent);
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CRegistrationServer& mOwner;
};

// The log was drained less than 500 ms ago: further drain requests are
// dropped.
class CRegistrationServer_drainingTrace : public OMLeafState {
public:
    CRegistrationServer_drainingTrace(CRegistrationServer& owner, OMState* parent);
    void entryAction() override;
    void exitAction() override;
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CRegistrationServer& mOwner;
};

// After the terminate step: every event is dropped.
class CRegistrationServer_final : public OMLeafState {
public:
    CRegistrationServer_final(CRegistrationServer& owner, OMState* parent);
    OMTakeResult handleEvent(OMEvent& ev) override;
};

// The exception manager's state chart on its own thread: it keeps the
// handler list and hands every exception to each handler in list order.
//
// The list changes at once, under its lock, whichever thread asks: once
// unregisterHandler has returned, no exception reaches that handler any
// more, even one whose propagation was queued before.
class CRegistrationServer : public OMReactive {
public:
    static constexpr unsigned kDrainPauseMs = 500;

    explicit CRegistrationServer(OMThread* thread);
    ~CRegistrationServer() override;

    // Any thread.
    void registerHandler(EXMI::IExceptionHandler* handler);
    void unregisterHandler(EXMI::IExceptionHandler* handler);
    std::vector<EXMI::IExceptionHandler*> getHandlers();

    bool isDraining() const { return mDrainingTrace.isActive(); }
    bool isFinal() const { return mFinal.isActive(); }

private:
    friend class CRegistrationServer_Working;
    friend class CRegistrationServer_noDrainTrace;
    friend class CRegistrationServer_drainingTrace;

    void propagate(EXMI::IException* exception);
    void raiseLowMemory(std::int32_t value);
    void drainTrace();

    std::recursive_mutex mHandlerLock;
    std::vector<EXMI::IExceptionHandler*> mHandlers;
    OMTimeoutHandle mTimeout;
    CRegistrationServer_ROOT mRoot;
    CRegistrationServer_Working mWorking;
    CRegistrationServer_noDrainTrace mNoDrainTrace;
    CRegistrationServer_drainingTrace mDrainingTrace;
    CRegistrationServer_final mFinal;
};

} // namespace EXM
