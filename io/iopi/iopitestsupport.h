#pragma once

// Helpers of the IO-point tests: the process's OS services, a trace
// controller that sends lines to standard output and counts assertions, and
// a recorder of a channel's reports. The protocol tests use the same ones.

#include "frame/osswin32/cosservicemgr.h"
#include "io/iopi/icommunicationchannel.h"
#include "trace/tcsi/cnullwriter.h"
#include "trace/tcsi/itracecontroller.h"

#include <mutex>
#include <string>
#include <vector>

namespace IOPI::test {

struct COsServices {
    COsServices()
    {
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
    }
};

class CTestTraceController : public TCSI::ITraceController {
public:
    CTestTraceController() { TCSI::setTraceController(this); }
    ~CTestTraceController() override { TCSI::setTraceController(nullptr); }

    void drain() override {}
    void logSnapshot(TCSI::TLogSnapshot&) override {}
    TCSI::TTraceLine openLogFileLine(const char*) override { return TCSI::TTraceLine(new TCSI::CNullWriter()); }
    TCSI::TTraceLine openLogLine() override { return TCSI::TTraceLine(new TCSI::CNullWriter()); }
    TCSI::TTraceLine openRecordSink() override { return TCSI::TTraceLine(new TCSI::CNullWriter()); }
    void getTime(std::int32_t& s, std::int32_t& ms) override { s = 0; ms = 0; }
    bool isLogToFileActive() override { return false; }
    bool isConnected() override { return false; }
    void assertionFailed(std::uint32_t, const char* file, std::int32_t line) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        assertions_.push_back(std::string(file) + ":" + std::to_string(line));
    }
    void waitForLinkReport() override {}

    std::vector<std::string> takeAssertions()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        out.swap(assertions_);
        return out;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> assertions_;
};

// Keeps a channel's reports in the order they came.
class CChannelRecorder : public ICommunicationChannelCB {
public:
    void onConnected() override { log.push_back("connected"); }
    void onDisconnected() override { log.push_back("disconnected"); }
    void onReceived(std::uint32_t n) override { log.push_back("received " + std::to_string(n)); }
    void onSent(std::uint32_t n) override { log.push_back("sent " + std::to_string(n)); }
    void onTransmissionError() override { log.push_back("error"); }
    std::vector<std::string> log;
};

} // namespace IOPI::test
