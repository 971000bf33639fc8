#pragma once

#include "frame/ossi/iosservicemgr.h"
#include "frame/ver/cversioninfo.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMReactive.h"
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
    // Threads inside drain or logSnapshot from another thread.
    int getWaiterCount() const { return mWaiters.load(); }

private:
    struct Chart;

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
    // Threads inside drain or logSnapshot; the destructor lets them out.
    struct CWaiter {
        explicit CWaiter(CTraceController& c)
            : controller(c)
        {
            controller.mWaiters.fetch_add(1);
        }
        ~CWaiter() { controller.mWaiters.fetch_sub(1); }
        CWaiter(const CWaiter&) = delete;
        CWaiter& operator=(const CWaiter&) = delete;
        CTraceController& controller;
    };
    std::atomic<int> mWaiters { 0 };
    std::atomic<bool> mClosing { false };
    std::atomic<bool> mConnected { false };
    OSSI::CTimeStamp mTimeBase;
    VER::Cversioninfo mVersion;
    std::unique_ptr<CLogController> mLogController;
    std::unique_ptr<CLogToFileController> mLogToFileOwned;
    std::atomic<CLogToFileController*> mLogToFile { nullptr };
    std::unique_ptr<SPDI::IProtokollPort> mMonitorPort;
    std::unique_ptr<SPDI::IProtokollPort> mTracePort;

    OMChartPtr<Chart> mChart;
};

} // namespace TCS
