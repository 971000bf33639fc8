#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/ussi/cmsgussset.h"
#include "drive/ussi/cmsgussstate.h"
#include "frame/mmu/cpagedallocation.h"
#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VCP {

// One row of the log: the event's text and the values at that moment.
class CVCPLoggerItem : public MMU::CPagedAllocation<CVCPLoggerItem> {
public:
    std::string mText;
    std::int32_t mTime = 0;
    std::int32_t mUSSSet = 0;
    std::int32_t mUSSState = 0;
    std::int32_t mDriveState = 0;
    std::int32_t mRpm = 0;
    std::int32_t mFootPos = 0;
    float mThreadTension = 0.0F;
};

// Records drive, upper-shaft safety, speed, presser-foot and thread-tension
// events while ZM_LOG_DATA is on, and writes them as "PC_CARD\VCPLog<n>.txt"
// when it is switched off. One per module.
class CVCPLogger : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                   public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                   public USSI::CMsgUSSSet::CMsgUSSSetReceiver,
                   public USSI::CMsgUSSState::CMsgUSSStateReceiver,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                   public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::int32_t kLogData = 696;
    static constexpr std::int32_t kSpeed = 506;
    static constexpr std::int32_t kPresserFootIsUp = 54;
    static constexpr std::int32_t kThreadTension = 300;
    static constexpr std::uint32_t kTickMs = 100;

    CVCPLogger();
    ~CVCPLogger() override;

    // A row with the text when recording is on.
    void addEntry(const std::string& text);
    void writeFile();

    bool isRecording() const { return mRecording != 0; }
    std::int32_t getFileNumber() const { return mFileNumber; }
    std::size_t getRowCount() const { return mRows.size(); }

    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const UMSI::CMsgUMSDriveState& message) override;
    void onMessage(const USSI::CMsgUSSSet& message) override;
    void onMessage(const USSI::CMsgUSSState& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;

private:
    std::int32_t mRecording = 0;
    std::int32_t mFileNumber = 1;
    CVCPLoggerItem mSnapshot;
    std::vector<std::unique_ptr<CVCPLoggerItem>> mRows;
};

// Adds the entry to the module's log, when there is one.
void logEntry(const char* text);

} // namespace VCP
