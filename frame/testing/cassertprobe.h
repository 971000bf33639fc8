#pragma once

// For tests: counts the fatal assertions raised while it exists and keeps the
// source files they report. It takes the assertion reports in place of the
// trace controller and keeps the abort hook armed. Header-only; no production
// code includes it.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"

namespace OSSWin32 {

class CAssertProbe {
public:
    CAssertProbe()
        : mPrevious(OSSI::getAssertionReporter())
        , mOuter(sCurrent.exchange(this))
    {
        sAborts.store(0);
        OSSI::setAssertionReporter(&onAssertion);
        OSSI::installAbortHook(&onAbort);
    }
    ~CAssertProbe()
    {
        OSSI::installAbortHook(nullptr);
        OSSI::setAssertionReporter(mPrevious);
        sCurrent.store(mOuter);
    }
    CAssertProbe(const CAssertProbe&) = delete;
    CAssertProbe& operator=(const CAssertProbe&) = delete;

    // Assertions reported since construction (or the last clear).
    int count() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return static_cast<int>(mFiles.size());
    }
    // Runs of the abort hook.
    int aborts() const { return sAborts.load(); }
    // The source of every assertion came from a file whose name starts with stem.
    bool allFrom(const char* stem) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const std::string& file : mFiles) {
            if (file.compare(0, std::strlen(stem), stem) != 0)
                return false;
        }
        return !mFiles.empty();
    }
    std::vector<std::string> files() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFiles;
    }
    // The source lines, in the order of files().
    std::vector<std::int32_t> lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFiles.clear();
        mLines.clear();
        sAborts.store(0);
    }

private:
    static void onAssertion(std::uint32_t, const char* file, std::int32_t line)
    {
        if (CAssertProbe* probe = sCurrent.load()) {
            std::lock_guard<std::mutex> lock(probe->mMutex);
            probe->mFiles.emplace_back(file != nullptr ? file : "");
            probe->mLines.push_back(line);
        }
    }
    static std::int32_t onAbort(std::uint32_t, const char*)
    {
        sAborts.fetch_add(1);
        OSSI::installAbortHook(&onAbort);
        return 0;
    }

    static inline std::atomic<int> sAborts { 0 };
    static inline std::atomic<CAssertProbe*> sCurrent { nullptr };
    OSSI::AssertionReporter mPrevious;
    CAssertProbe* mOuter;
    mutable std::mutex mMutex;
    std::vector<std::string> mFiles;
    std::vector<std::int32_t> mLines;
};

} // namespace OSSWin32
