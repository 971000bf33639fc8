#pragma once

// For tests only: a trace controller whose log snapshot is the records it
// is given, and such a record.

#include "trace/testing/ctesttracecontroller.h"

#include <cstdint>
#include <string>

namespace TCSI {

class CSnapshotTraceController : public CTestTraceController {
public:
    void logSnapshot(TLogSnapshot& entries) override
    {
        ++snapshots;
        entries = kept;
    }
    TLogSnapshot kept;
    int snapshots = 0;
};

inline CLogSnapshotEntry snapshotRecord(std::int32_t type, const std::string& text, const std::string& area,
    const std::string& thread)
{
    CLogSnapshotEntry entry;
    entry.areaName = area;
    entry.type = type;
    entry.text = text;
    entry.threadName = thread;
    return entry;
}

} // namespace TCSI
