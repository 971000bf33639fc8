#pragma once

#include "trace/tcsi/traceline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TCSI {

// One decoded record of the log files.
struct CLogSnapshotEntry {
    std::string areaName;
    std::int32_t type = 0;
    std::string text;
    std::string threadName;
    std::int32_t kind = 0;
};

using TLogSnapshot = std::vector<CLogSnapshotEntry>;

// The trace controller as the rest of the system sees it.
class ITraceController {
public:
    virtual ~ITraceController() = default;

    // Writes the log buffer out; waits up to 2000 ms.
    virtual void drain() = 0;
    // Fills the entries from both log files; waits until done.
    virtual void logSnapshot(TLogSnapshot& entries) = 0;
    virtual TTraceLine openLogFileLine(const char* fileName) = 0;
    virtual TTraceLine openLogLine() = 0;
    // Where a trace record goes while the PC link is up.
    virtual TTraceLine openRecordSink() = 0;
    // Time since the controller was made.
    virtual void getTime(std::int32_t& seconds, std::int32_t& milliseconds) = 0;
    virtual bool isLogToFileActive() = 0;
    virtual bool isConnected() = 0;
    virtual void assertionFailed(std::uint32_t threadId, const char* file, std::int32_t line) = 0;
    virtual void waitForLinkReport() = 0;
};

// The installed controller; nullptr before the trace control manager made
// it and after it is gone.
void setTraceController(ITraceController* controller);
ITraceController* getTraceController();

} // namespace TCSI
