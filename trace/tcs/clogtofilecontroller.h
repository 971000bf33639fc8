#pragma once

#include "oxf/OMReactive.h"
#include "trace/tcs/cmsgtcsappendlogtofile.h"
#include "trace/tcs/cmsgtcsenablelogtofile.h"
#include "trace/tcs/cmsgtcswritelogtofile.h"

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <utility>

namespace TCS {

// Keeps the lines of the trace log files in memory (the newest 6000 of all
// names) until a message asks to write or append a file name's lines.
// Built on the trace controller's thread, which runs all of it.
class CLogToFileController : public OMReactive,
                             public CMsgTCSWriteLogToFile::CMsgTCSWriteLogToFileReceiver,
                             public CMsgTCSAppendLogToFile::CMsgTCSAppendLogToFileReceiver {
public:
    static constexpr std::size_t kMaxLines = 6000;
    static constexpr const char* kLineEnd = "\r\n";

    // Switches the controller on and off.
    class CLogFileEnabler : public CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileReceiver {
    public:
        explicit CLogFileEnabler(CLogToFileController& owner)
            : mOwner(owner)
        {
        }
        void onMessage(const CMsgTCSEnableLogToFile& message) override;

    private:
        CLogToFileController& mOwner;
    };

    using TLines = std::list<std::pair<std::string, std::string>>;

    explicit CLogToFileController(OMThread* thread);
    ~CLogToFileController() override;

    // Any thread: hands a finished line over, unless the controller is gone.
    static void postLine(CLogToFileController* controller, std::string fileName, std::string line);

    bool isEnabled() const { return mEnabled.load(std::memory_order_acquire); }
    void setEnabled(bool on) { mEnabled.store(on, std::memory_order_release); }

    // Writes (append false: replaces the file) the stored lines of the name,
    // every name when it is empty, under the prefix.
    void writeLines(const std::string& prefix, const std::string& name, bool append);
    // The file a name's lines go to.
    static std::string makePath(const std::string& prefix, const std::string& name);

    void onMessage(const CMsgTCSWriteLogToFile& message) override;
    void onMessage(const CMsgTCSAppendLogToFile& message) override;

    const TLines& getLines() const { return mLines; }
    std::size_t getLineCount() const { return mLineCount; }

private:
    struct Chart;

    void storeLine(std::string fileName, std::string line);

    std::atomic<bool> mEnabled { false };
    TLines mLines;
    std::size_t mLineCount = 0;
    CLogFileEnabler mEnabler;

    OMChartPtr<Chart> mChart;
};

} // namespace TCS
