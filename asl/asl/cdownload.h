#pragma once

#include "asl/asl/cupdatetable.h"
#include "asl/asl/cvsrcommand.h"
#include "asl/asl/ivsrdownload.h"
#include "asl/asl/ivsrfootcb.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "ui/uici/cmsguicmessageboxshow.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ASL {

class CAslConfigurations;
class CCommand;
class CCommandRunner;
class CFillBuffer;
class CGetMode;
class CGetPageSize;
class CGetVersion;
class CPage;
class CPageWrite;
class CReadProgrammMemory;
class CSetAddress;
class CStartApplication;
class CStartBootloaderMode;
class CVsrVersions;

// Brings new application firmware into the foot: bootloader start,
// versions and page size, the firmware file read and checked whole, chip
// erase, page by page set-address, page buffer and page write, a word by
// word read-back of the whole image, and the application's start. Its steps
// run on the step runner with this as their callback.
class CDownload : public OMReactive,
                  public CVsrCommand,
                  public IVSRFootCB,
                  public MSGI::CMsgTimer::CMsgTimerReceiver,
                  public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender,
                  public IVsrDownload {
public:
    static constexpr std::uint32_t kModeQueryMax = 5;
    static constexpr std::uint32_t kEraseCommand = 0x65;
    static constexpr std::uint32_t kAfterEraseMs = 1200;
    static constexpr std::uint32_t kBeforeBufferMs = 160;
    static constexpr std::uint32_t kStepPauseMs = 10;
    static constexpr const char* kUsbHint
        = "Please check if USB-stick is connected and if update software is on USB-stick.";

    struct SSteps {
        CCommandRunner* runner = nullptr;
        CCommand* command = nullptr;
        CGetMode* mode = nullptr;
        CGetVersion* version = nullptr;
        CGetPageSize* pageSize = nullptr;
        CStartBootloaderMode* startBootloader = nullptr;
        CSetAddress* setAddress = nullptr;
        CFillBuffer* fillBuffer = nullptr;
        CPageWrite* pageWrite = nullptr;
        CReadProgrammMemory* readMemory = nullptr;
        CStartApplication* startApplication = nullptr;
    };

    CDownload(OMThread* thread, CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions);
    ~CDownload() override;

    void setSteps(const SSteps& steps) { mSteps = steps; }
    void setConfigurations(CAslConfigurations* configurations) { mConfigurations = configurations; }

    bool loadUpdateTable() override;
    bool isUpdateNecessary(bool force) override;
    void prepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    CVsrCommand* getCommand() override { return this; }
    void execute(IVSRFootCB* callback, IVsrCommandExecutor* executor) override;

    // Reads the file the update table names into the list of pages; false
    // (and no page) when the file cannot be read or a record or page in it
    // cannot be used.
    bool readFirmware();

    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void downloadIsNecessary() override;
    void modeIs(char mode) override;
    void pageSizeIs(std::uint8_t size) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    CUpdateTable& getUpdateTable() { return mUpdateTable; }
    const std::vector<CPage*>& getPages() const { return mPages; }
    bool isIdle() const;
    bool isRunning() const;
    bool isTerminationPrepared() const;

private:
    struct Chart;
    void post(OMEvent* event);
    void addStep(CVsrCommand* command);
    void queryVersion(char letter);
    void startTimer(std::uint32_t ms);
    void queryModeOrGiveUp();
    void setAddressOf(const CPage* page);
    void retryFillBuffer();
    void startVerification();
    void retryVerify();
    // The state the next word leads to.
    OMState& nextWord();
    void clearImage();
    void showUsbHint();
    void downloadDone();
    void downloadFailed();
    void scheduleStepTimeout();
    void cancelStepTimeout();
    CPage* currentPage() const { return mCursor < mPages.size() ? mPages[mCursor] : nullptr; }

    SSteps mSteps;
    CVsrVersions* mVersions;
    CAslConfigurations* mConfigurations = nullptr;
    CUpdateTable mUpdateTable;
    std::vector<CPage*> mPages;
    std::size_t mCursor = 0;
    std::size_t mReadIndex = 0;
    std::uint32_t mRetries = 0;
    bool mNewPage = false;
    bool mTimerElapsed = false;
    OMTimeoutHandle mStepTimeout;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
