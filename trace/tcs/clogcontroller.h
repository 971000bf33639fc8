#pragma once

#include "frame/mmu/cgenericrcptr.h"
#include "oxf/OMReactive.h"
#include "trace/tcsi/itracecontroller.h"

#include <cstdint>
#include <memory>
#include <string>

namespace BTI {
class ITypedWriter;
}

namespace FSAI {
class IAbstractFactory;
class IWriter;
} // namespace FSAI

namespace TCS {

// Keeps the binary log "logData.log" (one older generation in
// "logData.bak"): buffers the records it is handed, writes them out in
// portions of a kilobyte, rotates the file past 0x1FFFF bytes, marks each
// start with a sync record and each five minutes of activity with a tick
// record. Runs on the trace controller's thread; the operations below are
// called there.
class CLogController : public OMReactive {
public:
    static constexpr const char* kLogFileName = "logData.log";
    static constexpr const char* kBackupFileName = "logData.bak";
    static constexpr const char* kSyncMarker = "+-*lOgSyNc*-+";
    static constexpr std::size_t kSyncMarkerLength = 13;
    static constexpr const char* kTickText = "tick(5min)";
    static constexpr std::int32_t kMaxLogSize = 0x1FFFF;
    static constexpr std::size_t kWriteOutSize = 1024;
    static constexpr unsigned kTickMs = 300000;
    static constexpr std::uint32_t kDumpBlockSize = 512;

    // owner gives the time stamps of the records.
    CLogController(OMThread* thread, TCSI::ITraceController* owner);
    ~CLogController() override;

    // Any thread: hands a finished record over, unless that controller is
    // gone (records still open at shutdown are dropped).
    static void postRecord(CLogController* controller, const MMU::CGenericRCPtr<std::string>& buffer);

    void recordAssertion(std::uint32_t threadId, const char* file, std::int32_t line);
    void drainLog();
    void snapshot(TCSI::TLogSnapshot& entries);
    // Copies both files raw into the writer.
    void dumpLog(BTI::ITypedWriter& writer);

    // Decodes a sequence of records (the content of one log file).
    static void decode(const std::string& bytes, TCSI::TLogSnapshot& entries);
    // "TCS/WinThread>x".
    static std::string displayForm(const TCSI::CLogSnapshotEntry& entry);

    const std::string& getPending() const { return mPending; }

private:
    struct Chart;

    void append(const std::string& record);
    void appendTick();
    void writeOut();
    void checkRotation();
    void openFile();
    void closeFile();
    void rotate();
    std::string buildRecord(std::int32_t type, std::int32_t kind, std::uint32_t threadId, const std::string& text,
        const char* file = nullptr, std::int32_t line = 0);
    std::string readFile(const char* name);

    std::string mPending;
    FSAI::IAbstractFactory* mFactory;
    std::unique_ptr<FSAI::IWriter> mFile;
    TCSI::ITraceController* mOwner;
    bool mOpenFailureReported = false;

    OMChartPtr<Chart> mChart;
};

} // namespace TCS
