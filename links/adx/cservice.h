#pragma once

#include "links/adx/cadxinputstream.h"
#include "links/adx/ccmdbase.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/iparamobserver.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

class OMOSMutex;
class OMThread;

namespace PARI {
class CRwParamSet;
}

namespace ADX {

class CADXParamHandler;
class CCommandProxy;
class CDataExchangeMGR;

// The data-exchange service on port 4: takes one command at a time and
// answers it with exactly one frame, and between commands sends the queued
// notifications, each acknowledged by the PC.
class CService : public OMReactive, public IDataReceivedCB, public IAdxDoneCallback, public PARI::IParamObserver {
public:
    static constexpr unsigned kCommandTimeoutMs = 10000;
    static constexpr unsigned kResponseTimeoutMs = 1000;
    static constexpr unsigned kOfflineMs = 2000;

    explicit CService(OMThread* thread);
    ~CService() override;

    void setManager(CDataExchangeMGR* manager) { mManager = manager; }
    // Called on the manager's thread at every run-mode entry.
    void setRunMode(int runMode, int subMode);
    // Takes the manager's current run and sub mode, when there is a manager.
    void refreshRunMode();
    int getRunMode() const { return mRunMode.load(); }
    int getSubMode() const { return mSubMode.load(); }
    bool isEbyRunningAllowed() const { return mEbyRunningAllowed; }
    // Queues "MachineState" of the state (0: "Started").
    void queueMachineState(int state);
    void start();

    void onDataReceived() override;
    void onCommandDone(bool success, std::uint32_t generation) override;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
    void onParameterIncrement(PARI::CParameterPtr parameter) override;

    CADXParamHandler& getParamHandler() { return *mParamHandler; }
    // The state's name, for tests and traces.
    const char* getStateName() const;

    OMTakeResult consumeEvent(OMEvent& ev) override;

private:
    struct Chart;

    // Posts to itself; a refused post is a program error.
    void post(OMEvent* ev);
    // Posts that work is waiting, unless such a post is still queued.
    void postWork();
    bool hasWorkLocked() const;
    // Arms the one-shot notice; a message already queued is signalled now.
    void armDataNotice();

    void acceptCommand();
    void fetchCommand();
    void processCommand();
    void sendReply();
    void createNotification();
    void sendNotification();
    void checkResponse();
    void abandonCommand();
    void dropEarlyCommand();
    void reportExecutionError();

    bool mEbyRunningAllowed = false;
    // Written on the manager's thread, read on the service's.
    std::atomic<int> mRunMode { 4 };
    std::unique_ptr<OMOSMutex> mQueueLock;
    std::deque<std::unique_ptr<CProxyCommand>> mPendingNotifications;
    std::unique_ptr<PARI::CRwParamSet> mChangedParameters;
    std::atomic<int> mSubMode { 0 };
    std::unique_ptr<CADXParamHandler> mParamHandler;
    std::unique_ptr<CCommandProxy> mCommandProxy;
    CCmdBasePtr mCurrentCommand;
    std::unique_ptr<CProxyCommand> mCurrentNotification;
    CDataExchangeMGR* mManager = nullptr;
    // Set while a work post is queued, so that a burst of changes posts once.
    std::atomic<bool> mWorkPosted { false };
    // Set while a data-received post is queued: a message announced by the
    // protocol and again by the catch-up of the next arming is one message.
    std::atomic<bool> mDataPosted { false };
    // The generation whose results count; a command abandoned or cut short
    // leaves its generation behind.
    std::uint32_t mGeneration = 0;
    // The current command was answered (or needs no answer).
    bool mAnswered = true;
    OMChartPtr<Chart> mChart;
};

} // namespace ADX
