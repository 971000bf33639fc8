#pragma once

// For tests: counts the fatal assertions raised while it exists and keeps the
// source files they report. It stands in as the trace controller and keeps
// the abort hook armed. Header-only; no production code includes it.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/itracecontroller.h"

namespace OSSWin32 {

class CAssertProbe : public TCSI::ITraceController {
public:
    CAssertProbe()
        : previous_(TCSI::getTraceController())
    {
        sAborts.store(0);
        TCSI::setTraceController(this);
        OSSI::installAbortHook(&onAbort);
    }
    ~CAssertProbe() override
    {
        OSSI::installAbortHook(nullptr);
        TCSI::setTraceController(previous_);
    }
    CAssertProbe(const CAssertProbe&) = delete;
    CAssertProbe& operator=(const CAssertProbe&) = delete;

    // Assertions reported since construction (or the last clear).
    int count() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(files_.size());
    }
    // Runs of the abort hook.
    int aborts() const { return sAborts.load(); }
    // The source of every assertion came from a file whose name starts with stem.
    bool allFrom(const char* stem) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& file : files_) {
            if (file.compare(0, std::strlen(stem), stem) != 0)
                return false;
        }
        return !files_.empty();
    }
    std::vector<std::string> files() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return files_;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        files_.clear();
        sAborts.store(0);
    }

    void assertionFailed(std::uint32_t, const char* file, std::int32_t) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        files_.emplace_back(file != nullptr ? file : "");
    }
    void drain() override {}
    void logSnapshot(TCSI::TLogSnapshot&) override {}
    TCSI::TTraceLine openLogFileLine(const char*) override { return {}; }
    TCSI::TTraceLine openLogLine() override { return {}; }
    TCSI::TTraceLine openRecordSink() override { return {}; }
    void getTime(std::int32_t& seconds, std::int32_t& milliseconds) override
    {
        seconds = 0;
        milliseconds = 0;
    }
    bool isLogToFileActive() override { return false; }
    bool isConnected() override { return false; }
    void waitForLinkReport() override {}

private:
    static std::int32_t onAbort(std::uint32_t, const char*)
    {
        sAborts.fetch_add(1);
        OSSI::installAbortHook(&onAbort);
        return 0;
    }

    static inline std::atomic<int> sAborts{0};
    TCSI::ITraceController* previous_;
    mutable std::mutex mutex_;
    std::vector<std::string> files_;
};

} // namespace OSSWin32
