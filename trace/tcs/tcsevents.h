#pragma once

#include "frame/mmu/cgenericrcptr.h"
#include "frame/mmu/ctypedevent.h"
#include "trace/tcsi/itracecontroller.h"

#include <cstdint>
#include <string>
#include <utility>

namespace TCS {

// The events of the trace controller, each from a pool of its own (the heap
// once the pool is exhausted) but the two that carry log text.

class evTCSMonitorSent : public MMU::CTypedEvent<evTCSMonitorSent, 2001, 8> {
public:
    ZEL_EVENT(evTCSMonitorSent)
};

class evTCSConnectionFailed : public MMU::CTypedEvent<evTCSConnectionFailed, 2002, 32> {
public:
    ZEL_EVENT(evTCSConnectionFailed)
};

class evTCSMonitorReceived : public MMU::CTypedEvent<evTCSMonitorReceived, 2003, 8> {
public:
    ZEL_EVENT(evTCSMonitorReceived)
};

class evTCSAssertionFailed : public MMU::CTypedEvent<evTCSAssertionFailed, 2004, 8> {
public:
    ZEL_EVENT(evTCSAssertionFailed)
    // file lives as long as the process (an assertion's source name).
    evTCSAssertionFailed(std::uint32_t aThreadId, const char* aFile, std::int32_t aLine)
        : threadId(aThreadId)
        , file(aFile)
        , line(aLine)
    {
    }
    std::uint32_t threadId;
    const char* file;
    std::int32_t line;
};

class evTCSDrain : public MMU::CTypedEvent<evTCSDrain, 2005, 60> {
public:
    ZEL_EVENT(evTCSDrain)
};

// One finished log record; the buffer is shared, the writer that filled it
// keeps no access after posting. From the heap.
class evTCSLogData : public MMU::CTypedEvent<evTCSLogData, 2006, 0> {
public:
    ZEL_EVENT(evTCSLogData)
    explicit evTCSLogData(const MMU::CGenericRCPtr<std::string>& aBuffer)
        : buffer(aBuffer)
    {
    }
    MMU::CGenericRCPtr<std::string> buffer;
};

class evTCSLogSnapshot : public MMU::CTypedEvent<evTCSLogSnapshot, 2007, 8> {
public:
    ZEL_EVENT(evTCSLogSnapshot)
    explicit evTCSLogSnapshot(TCSI::TLogSnapshot* aEntries)
        : entries(aEntries)
    {
    }
    TCSI::TLogSnapshot* entries;
};

// One finished line of a trace log file. From the heap.
class evTCSLogToFile : public MMU::CTypedEvent<evTCSLogToFile, 2008, 0> {
public:
    ZEL_EVENT(evTCSLogToFile)
    evTCSLogToFile(std::string aFileName, std::string aLine)
        : fileName(std::move(aFileName))
        , line(std::move(aLine))
    {
    }
    std::string fileName;
    std::string line;
};

class evTCSInitLogToFileController : public MMU::CTypedEvent<evTCSInitLogToFileController, 2009, 8> {
public:
    ZEL_EVENT(evTCSInitLogToFileController)
};

} // namespace TCS
