#pragma once

#include "frame/ossi/iosservicemgr.h"
#include "frame/ver/cversioninfo.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMReactive.h"
#include "oxf/OMState.h"
#include "trace/tcsi/itracecontroller.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace SPDI {
class IProtokollPort;
}

namespace TCS {

class CLogController;
class CLogToFileController;
class CTraceController;

class CTraceController_ROOT : public OMComponentState {
public:
    explicit CTraceController_ROOT(CTraceController& o);
};

class CTraceController_Working : public OMOrState {
public:
    CTraceController_Working(CTraceController& o, OMState* parent);
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CTraceController& o_;
};

class CTraceController_newStarting : public OMLeafState {
public:
    CTraceController_newStarting(CTraceController& o, OMState* parent);
    void entryAction() override;
    void exitAction() override;
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CTraceController& o_;
};

class CTraceController_Disconnected : public OMLeafState {
public:
    CTraceController_Disconnected(CTraceController& o, OMState* parent);
    void entryAction() override;
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CTraceController& o_;
};

class CTraceController_Connected : public OMLeafState {
public:
    CTraceController_Connected(CTraceController& o, OMState* parent);
    void entryAction() override;
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CTraceController& o_;
};

// Decides where trace records go and keeps the PC trace link: port 80
// carries records and the log dump to the PC, port 81 the PC's requests
// and the replies. Owns the log controller of "logData.log" and the
// log-to-file controller; all three run on the trace control manager's
// thread.
class CTraceController : public OMReactive, public TCSI::ITraceController {
public:
    static constexpr unsigned kStartWaitMs = 2000;
    static constexpr int kDrainWaitMs = 2000;
    static constexpr int kLinkReportWaitMs = 2000;
    static constexpr std::int32_t kMaxWaitingFailures = 10;
    static constexpr std::uint8_t kTracePortId = 80;
    static constexpr std::uint8_t kMonitorPortId = 81;

    // Monitor requests (port 81).
    enum ERequest : std::uint32_t {
        eRequestAll = 0,
        eRequestObservables = 1,
        eRequestReactives = 2,
        eRequestSetLevel = 3,
        eRequestSetAllLevels = 4,
        eRequestResetLevels = 5,
        eRequestConfigurationReport = 6,
        eRequestLogDump = 7,
        eRequestThirdList = 8,
    };
    // Replies (port 81).
    enum EReply : std::uint32_t {
        eReplyAreas = 1,
        eReplyThreads = 2,
        eReplyObservables = 3,
        eReplyReactives = 4,
        eReplyAssertion = 5,
        eReplyThirdList = 6,
    };

    explicit CTraceController(OMThread* thread);
    ~CTraceController() override;

    // Hands over the open ports (either may be missing).
    void setPorts(std::unique_ptr<SPDI::IProtokollPort> monitorPort, std::unique_ptr<SPDI::IProtokollPort> tracePort);
    // Enters the chart once; true when it runs.
    bool start();

    // ITraceController.
    void drain() override;
    void logSnapshot(TCSI::TLogSnapshot& entries) override;
    TCSI::TTraceLine openLogFileLine(const char* fileName) override;
    TCSI::TTraceLine openLogLine() override;
    TCSI::TTraceLine openRecordSink() override;
    void getTime(std::int32_t& seconds, std::int32_t& milliseconds) override;
    bool isLogToFileActive() override;
    bool isConnected() override { return mConnected.load(std::memory_order_acquire); }
    void assertionFailed(std::uint32_t threadId, const char* file, std::int32_t line) override;
    void waitForLinkReport() override;

    // From the port callbacks, on the serial protocol's thread.
    void notifyConnectionFailed();
    void notifyMonitorReceived();
    void notifyMonitorSent();

    CLogController& getLogController() { return *mLogController; }
    CLogToFileController* getLogToFileController() const { return mLogToFile.load(std::memory_order_acquire); }
    bool isInNewStarting() const;
    bool isInDisconnected() const;
    bool isInConnected() const;

private:
    friend class CTraceController_Working;
    friend class CTraceController_newStarting;
    friend class CTraceController_Disconnected;
    friend class CTraceController_Connected;

    static bool isFailureWaiting();
    bool onOwnThread() const;
    void handleRequest();
    void sendBannerAndDump();
    void sendBanner(const char* middle);
    void sendAssertion(std::uint32_t threadId, const char* file, std::int32_t line);
    void reportConfiguration();
    void initLogToFileController();

    std::unique_ptr<OMOSEventFlag> mDrained;
    std::unique_ptr<OMOSEventFlag> mLinkReport;
    std::unique_ptr<OMOSEventFlag> mSnapshotDone;
    std::atomic<bool> mConnected{false};
    OSSI::CTimeStamp mTimeBase;
    VER::Cversioninfo mVersion;
    std::unique_ptr<CLogController> mLogController;
    std::unique_ptr<CLogToFileController> mLogToFileOwned;
    std::atomic<CLogToFileController*> mLogToFile{nullptr};
    std::unique_ptr<SPDI::IProtokollPort> mMonitorPort;
    std::unique_ptr<SPDI::IProtokollPort> mTracePort;
    OMTimeoutHandle mTimeout;

    std::unique_ptr<CTraceController_ROOT> root_;
    std::unique_ptr<CTraceController_Working> working_;
    std::unique_ptr<CTraceController_newStarting> newStarting_;
    std::unique_ptr<CTraceController_Disconnected> disconnected_;
    std::unique_ptr<CTraceController_Connected> connected_;
};

} // namespace TCS
