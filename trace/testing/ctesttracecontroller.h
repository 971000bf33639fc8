#pragma once

// For tests only: a trace controller that keeps what it is given. Records
// opened while "connected" are collected as byte strings; assertions are
// counted with their thread, file and line. Its records are binary buffers,
// so the tests that use it sit at the serialisation's level or above.

#include "trace/seri/cbinarybufferwriter.h"
#include "trace/tcsi/itracecontroller.h"

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TCSI {

class CTestTraceController : public ITraceController {
public:
    struct CAssertion {
        std::uint32_t threadId;
        std::string file;
        std::int32_t line;
    };

    // A record sink: binary buffer into a string, handed to the controller
    // when its last reference goes.
    class CRecordSink : public SERI::CBinaryBufferWriter {
    public:
        explicit CRecordSink(CTestTraceController& owner)
            : CBinaryBufferWriter(mBytes)
            , mOwner(owner)
        {
        }
        ~CRecordSink() override
        {
            flush();
            std::lock_guard<std::mutex> lock(mOwner.mMutex);
            mOwner.records.push_back(mBytes);
        }

    private:
        std::string mBytes;
        CTestTraceController& mOwner;
    };

    CTestTraceController()
        : mPrevious(getTraceController())
    {
        setTraceController(this);
    }
    ~CTestTraceController() override { setTraceController(mPrevious); }
    CTestTraceController(const CTestTraceController&) = delete;
    CTestTraceController& operator=(const CTestTraceController&) = delete;

    void drain() override {}
    void logSnapshot(TLogSnapshot&) override {}
    TTraceLine openLogFileLine(const char*) override { return TTraceLine(new CRecordSink(*this)); }
    TTraceLine openLogLine() override { return TTraceLine(new CRecordSink(*this)); }
    TTraceLine openRecordSink() override { return TTraceLine(new CRecordSink(*this)); }
    void getTime(std::int32_t& s, std::int32_t& ms) override
    {
        s = seconds;
        ms = milliseconds;
    }
    bool isLogToFileActive() override { return logToFile; }
    bool isConnected() override { return connected; }
    void assertionFailed(std::uint32_t threadId, const char* file, std::int32_t line) override
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            assertions.push_back({ threadId, file != nullptr ? file : "", line });
        }
        if (onAssertion)
            onAssertion();
    }
    void waitForLinkReport() override {}

    std::size_t assertionCount()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return assertions.size();
    }

    // The assertions so far as (file, line), taken away.
    std::vector<std::pair<std::string, std::int32_t>> takeAssertions()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::pair<std::string, std::int32_t>> taken;
        for (const CAssertion& assertion : assertions)
            taken.emplace_back(assertion.file, assertion.line);
        assertions.clear();
        return taken;
    }

    bool connected = false;
    bool logToFile = false;
    std::int32_t seconds = 12;
    std::int32_t milliseconds = 45;
    std::function<void()> onAssertion;
    std::vector<std::string> records;
    std::vector<CAssertion> assertions;

private:
    std::mutex mMutex;
    ITraceController* mPrevious;
};

} // namespace TCSI
