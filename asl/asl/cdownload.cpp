#include "asl/asl/cdownload.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/ccommand.h"
#include "asl/asl/ccommandrunner.h"
#include "asl/asl/cfillbuffer.h"
#include "asl/asl/cgetmode.h"
#include "asl/asl/cgetpagesize.h"
#include "asl/asl/cgetversion.h"
#include "asl/asl/cpage.h"
#include "asl/asl/cpagewrite.h"
#include "asl/asl/creadprogrammmemory.h"
#include "asl/asl/csetaddress.h"
#include "asl/asl/cstartapplication.h"
#include "asl/asl/cstartbootloadermode.h"
#include "asl/asl/cvsrreader.h"
#include "asl/asl/cvsrwriter.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"

#include <cstdio>

namespace ASL {

namespace {
    void error(const std::string& text) { trace(TCSI::eTraceError, text); }
} // namespace

// ROOT { working { downloadIdle { idle (initial), wrongResult, tm1, tm2, tm3, timeout, readingFailed } (initial),
//                  downloadRunning { preparingDownload { gettingMode (initial), startingBootloaderMode,
//                                        gettingBootloaderVersion, gettingApplicationVersion, gettingHardwareVersion,
//                                        gettingPageSize, erasingChip, tm (1200 ms) } (initial),
//                                    downloadingFirmware { settingAddress (initial), tm2 (160 ms), fillingBuffer,
//                                        tm3 (10 ms), writingPage, tm5 (10 ms), tm1 (10 ms), tm4 (10 ms) },
//                                    verifying { settingStartAddress (initial), readingProgrammMemory },
//                                    startingApplication } } (initial),
//        terminationPrepared }
struct CDownload::Chart : OMChart<CDownload, Chart> {
    using OMChart::OMChart;

    class CDownload_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CDownload_working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLDoPrepareTerminate::kId)
                return go(chart().terminationPrepared);
            return OMTakeResult::NotConsumed;
        }
    };

    // The first answer of an execution leads from any substate.
    class CDownload_downloadIdle : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandDone::kId:
                return go(chart().gettingMode);
            case evASLCommandFailed::kId:
                return go(chart().wrongResult);
            case evASLCommandTimeout::kId:
                return go(chart().timeout);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CDownload_idle : public Leaf {
    public:
        using Leaf::Leaf;
    };

    class CDownload_wrongResult : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().clearImage();
            o().downloadFailed();
        }
    };

    class CDownload_timeout : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            error("VSR-Command execution command CDownload failed: Command Timeout.");
            o().clearImage();
            // The whole download is the command the executor runs again.
            o().CVsrCommand::onTimeElapsed();
        }
    };

    class CDownload_readingFailed : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            info("Download failed: Problems in reading from USB-Stick or compatibility of versions.");
            o().clearImage();
            o().mUpdateTable.clearVersions();
            o().mCallback->commandFailed();
            o().finish();
        }
    };

    // A pause of its own time, then the target.
    class CDownload_timed : public Leaf {
    public:
        CDownload_timed(Chart& chart, OMState& parent, std::uint32_t ms, OMState* next, OMInitialMark mark = {})
            : Leaf(chart, parent, mark)
            , mMs(ms)
            , mNext(next)
        {
        }
        void entryAction() override { o().startTimer(mMs); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLTimeElapsed::kId && mNext != nullptr)
                return go(*mNext);
            return OMTakeResult::NotConsumed;
        }

    private:
        std::uint32_t mMs;
        OMState* mNext;
    };

    class CDownload_downloadRunning : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLDoPrepareTerminate::kId:
                return go(chart().idle, [] { error("DoPrpareTerminate while downloading Vsr-Firmware."); });
            case evASLCommandFailed::kId:
                return go(chart().tm2);
            case evASLCommandTimeout::kId:
                return go(chart().tm3);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CDownload_preparingDownload : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override
        {
            o().mRetries = 0;
            o().queryModeOrGiveUp();
        }
    };

    class CDownload_gettingMode : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { info("gettingMode"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evASLModeIs::kId)
                return OMTakeResult::NotConsumed;
            if (static_cast<evASLModeIs&>(ev).mode == 'a')
                return go(chart().startingBootloaderMode, [this] { o().addStep(o().mSteps.startBootloader); });
            return go(chart().gettingBootloaderVersion, [this] { o().queryVersion('B'); });
        }
    };

    class CDownload_startingBootloaderMode : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { info("startingBootloaderMode"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().gettingMode, [this] { o().queryModeOrGiveUp(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // A version or size query: its answer leads to the next query.
    class CDownload_query : public Leaf {
    public:
        CDownload_query(Chart& chart, OMState& parent, const char* name, char next, OMState* target)
            : Leaf(chart, parent)
            , mName(name)
            , mNext(next)
            , mTarget(target)
        {
        }
        void entryAction() override { info(mName); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evASLCommandDone::kId)
                return OMTakeResult::NotConsumed;
            if (mNext != 0)
                return go(*mTarget, [this] { o().queryVersion(mNext); });
            return go(*mTarget, [this] { o().addStep(o().mSteps.pageSize); });
        }

    private:
        const char* mName;
        char mNext;
        OMState* mTarget;
    };

    class CDownload_gettingPageSize : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { info("gettingPageSize"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evASLCommandDone::kId)
                return OMTakeResult::NotConsumed;
            // The file is read and checked whole before anything is erased.
            if (!o().readFirmware() || o().mPages.empty())
                return go(chart().tm1, [this] { o().showUsbHint(); });
            return go(chart().erasingChip, [this] {
                CCommand::setCommandByte(static_cast<std::uint8_t>(kEraseCommand));
                o().addStep(o().mSteps.command);
            });
        }
    };

    class CDownload_erasingChip : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { info("erasingChip"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().tm);
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_tm : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().startTimer(kAfterEraseMs); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evASLTimeElapsed::kId)
                return OMTakeResult::NotConsumed;
            return go(chart().settingAddress, [this] {
                o().mRetries = 0;
                o().mCursor = 0;
                o().mSteps.fillBuffer->setPage(o().currentPage());
                o().setAddressOf(o().currentPage());
            });
        }
    };

    class CDownload_downloadingFirmware : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { info("downloadingFirmware"); }
    };

    class CDownload_settingAddress : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().downloadingFirmware_tm2);
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_beforeBuffer : public CDownload_timed {
    public:
        CDownload_beforeBuffer(Chart& chart, OMState& parent)
            : CDownload_timed(chart, parent, kBeforeBufferMs, nullptr)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLTimeElapsed::kId)
                return go(chart().fillingBuffer, [this] { o().addStep(o().mSteps.fillBuffer); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_fillingBuffer : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().downloadingFirmware_tm3);
            if (ev.getId() == evASLCommandFailed::kId)
                return go(chart().tm4);
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_beforeWrite : public CDownload_timed {
    public:
        CDownload_beforeWrite(Chart& chart, OMState& parent)
            : CDownload_timed(chart, parent, kStepPauseMs, nullptr)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLTimeElapsed::kId)
                return go(chart().writingPage, [this] { o().addStep(o().mSteps.pageWrite); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_writingPage : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().tm5);
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_tm5 : public CDownload_timed {
    public:
        CDownload_tm5(Chart& chart, OMState& parent)
            : CDownload_timed(chart, parent, kStepPauseMs, nullptr)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evASLTimeElapsed::kId)
                return OMTakeResult::NotConsumed;
            if (o().mCursor + 1 < o().mPages.size())
                return go(chart().downloadingFirmware_tm1, [this] {
                    ++o().mCursor;
                    o().mSteps.fillBuffer->setPage(o().currentPage());
                });
            return go(chart().settingStartAddress, [this] {
                o().mCursor = 0;
                o().startVerification();
                o().mRetries = 0;
            });
        }
    };

    // Between two pages: the framework's own time-out leads on.
    class CDownload_betweenPages : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().startTimer(kStepPauseMs);
            o().scheduleStepTimeout();
        }
        void exitAction() override { o().cancelStepTimeout(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != OMTimeoutEventId)
                return OMTakeResult::NotConsumed;
            const OMTimeoutHandle handle = static_cast<OMTimeout&>(ev).getHandle();
            if (!o().mStepTimeout || handle != o().mStepTimeout)
                return OMTakeResult::Consumed;
            o().mStepTimeout = {};
            return go(chart().settingAddress, [this] { o().setAddressOf(o().currentPage()); });
        }
    };

    class CDownload_tm4 : public CDownload_timed {
    public:
        CDownload_tm4(Chart& chart, OMState& parent)
            : CDownload_timed(chart, parent, kStepPauseMs, nullptr)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLTimeElapsed::kId)
                return go(chart().settingAddress, [this] { o().retryFillBuffer(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_verifying : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { info("verifying"); }
    };

    class CDownload_settingStartAddress : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().readingProgrammMemory, [this] { o().addStep(o().mSteps.readMemory); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_readingProgrammMemory : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(o().nextWord());
            if (ev.getId() == evASLCommandFailed::kId)
                return go(chart().settingStartAddress, [this] { o().retryVerify(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_startingApplication : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { info("startingApplication"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().idle, [this] {
                    o().clearImage();
                    o().downloadDone();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CDownload_terminationPrepared : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CDownload_ROOT root { *this };
    CDownload_working working { *this, root, OMInitial };
    CDownload_downloadIdle downloadIdle { *this, working, OMInitial };
    CDownload_idle idle { *this, downloadIdle, OMInitial };
    CDownload_wrongResult wrongResult { *this, downloadIdle };
    CDownload_timeout timeout { *this, downloadIdle };
    CDownload_readingFailed readingFailed { *this, downloadIdle };
    CDownload_timed tm1 { *this, downloadIdle, kStepPauseMs, &readingFailed };
    CDownload_timed tm2 { *this, downloadIdle, kStepPauseMs, &wrongResult };
    CDownload_timed tm3 { *this, downloadIdle, kStepPauseMs, &timeout };
    CDownload_downloadRunning downloadRunning { *this, working };
    CDownload_preparingDownload preparingDownload { *this, downloadRunning, OMInitial };
    CDownload_gettingMode gettingMode { *this, preparingDownload, OMInitial };
    CDownload_startingBootloaderMode startingBootloaderMode { *this, preparingDownload };
    CDownload_gettingPageSize gettingPageSize { *this, preparingDownload };
    CDownload_query gettingHardwareVersion { *this, preparingDownload, "gettingHardwareVersion", 0, &gettingPageSize };
    CDownload_query gettingApplicationVersion { *this, preparingDownload, "gettingApplicationVersion", 'H',
        &gettingHardwareVersion };
    CDownload_query gettingBootloaderVersion { *this, preparingDownload, "gettingBootloaderVersion", 'E',
        &gettingApplicationVersion };
    CDownload_erasingChip erasingChip { *this, preparingDownload };
    CDownload_tm tm { *this, preparingDownload };
    CDownload_downloadingFirmware downloadingFirmware { *this, downloadRunning };
    CDownload_settingAddress settingAddress { *this, downloadingFirmware, OMInitial };
    CDownload_beforeBuffer downloadingFirmware_tm2 { *this, downloadingFirmware };
    CDownload_fillingBuffer fillingBuffer { *this, downloadingFirmware };
    CDownload_beforeWrite downloadingFirmware_tm3 { *this, downloadingFirmware };
    CDownload_writingPage writingPage { *this, downloadingFirmware };
    CDownload_tm5 tm5 { *this, downloadingFirmware };
    CDownload_betweenPages downloadingFirmware_tm1 { *this, downloadingFirmware };
    CDownload_tm4 tm4 { *this, downloadingFirmware };
    CDownload_verifying verifying { *this, downloadRunning };
    CDownload_settingStartAddress settingStartAddress { *this, verifying, OMInitial };
    CDownload_readingProgrammMemory readingProgrammMemory { *this, verifying };
    CDownload_startingApplication startingApplication { *this, downloadRunning };
    CDownload_terminationPrepared terminationPrepared { *this, root };
};

CDownload::CDownload(OMThread* thread, CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions)
    : OMReactive(thread)
    , CVsrCommand(reader, writer)
    , mVersions(versions)
    , mUpdateTable(versions)
{
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    mChart.make(*this);
}

CDownload::~CDownload()
{
    cancelStepTimeout();
    clearImage();
}

void CDownload::post(OMEvent* event)
{
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

void CDownload::addStep(CVsrCommand* command)
{
    if (mSteps.runner != nullptr && command != nullptr)
        mSteps.runner->addCommand(command, this);
}

void CDownload::queryVersion(char letter)
{
    CGetVersion::setVersionType(letter);
    addStep(mSteps.version);
}

void CDownload::startTimer(std::uint32_t ms)
{
    stopTimer();
    mTimerElapsed = false;
    startTimerOnce(ms);
}

void CDownload::scheduleStepTimeout()
{
    cancelStepTimeout();
    mStepTimeout = scheduleTimeout(kStepPauseMs);
}

void CDownload::cancelStepTimeout()
{
    if (mStepTimeout)
        cancelTimeout(mStepTimeout);
    mStepTimeout = {};
}

bool CDownload::loadUpdateTable() { return mUpdateTable.load(); }

bool CDownload::isUpdateNecessary(bool force) { return mUpdateTable.checkUpdate(force); }

void CDownload::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoPrepareTerminate(std::move(token)));
}

void CDownload::execute(IVSRFootCB* callback, IVsrCommandExecutor* executor)
{
    store(callback, executor);
    queryVersion('B');
}

void CDownload::queryModeOrGiveUp()
{
    if (mRetries < kModeQueryMax) {
        addStep(mSteps.mode);
        ++mRetries;
        return;
    }
    info("cannot switch VSR-Foot from ApplicationMode to BootloaderMode.");
    post(new evASLCommandFailed());
}

void CDownload::setAddressOf(const CPage* page)
{
    CSetAddress::setAddress(static_cast<std::uint16_t>(page != nullptr ? page->getWordAddress() : 0));
    addStep(mSteps.setAddress);
}

void CDownload::retryFillBuffer()
{
    if (mRetries >= 2) {
        post(new evASLCommandFailed());
        error("CFillBuffer failed.");
        return;
    }
    ++mRetries;
    mSteps.fillBuffer->setPage(currentPage());
    setAddressOf(currentPage());
    error("CFillBuffer failed. Retry again.");
}

void CDownload::startVerification()
{
    mNewPage = false;
    mReadIndex = 0;
    mSteps.readMemory->setIndex(mReadIndex);
    mCursor = 0;
    mSteps.readMemory->setPage(currentPage());
    setAddressOf(currentPage());
}

OMState& CDownload::nextWord()
{
    mReadIndex += 2;
    const CPage* page = currentPage();
    if (page != nullptr && mReadIndex >= page->getByteCount()) {
        ++mCursor;
        mReadIndex = 0;
        if (currentPage() != nullptr) {
            mSteps.readMemory->setPage(currentPage());
            mNewPage = true;
        }
    }
    mSteps.readMemory->setIndex(mReadIndex);
    if (currentPage() == nullptr) {
        addStep(mSteps.startApplication);
        return mChart->startingApplication;
    }
    if (mNewPage) {
        mNewPage = false;
        setAddressOf(currentPage());
        return mChart->settingStartAddress;
    }
    addStep(mSteps.readMemory);
    return mChart->readingProgrammMemory;
}

void CDownload::retryVerify()
{
    if (mRetries >= 2) {
        post(new evASLCommandFailed());
        error("VerifyData failed.");
        return;
    }
    ++mRetries;
    startVerification();
    error("VerifyData failed. Retry again.");
}

void CDownload::clearImage()
{
    for (CPage* page : mPages)
        delete page;
    mPages.clear();
    mCursor = 0;
    if (mSteps.fillBuffer != nullptr)
        mSteps.fillBuffer->setPage(nullptr);
    if (mSteps.readMemory != nullptr)
        mSteps.readMemory->setPage(nullptr);
}

bool CDownload::readFirmware()
{
    clearImage();
    const std::string& name = mUpdateTable.getUpdateFileName();
    SERI::CTextFileInput input(name, SERI::CTextFileOutput::eStringForm);
    std::string fault;
    while (input.isGood()) {
        char c = 0;
        if (input.readRaw(&c, 1) != 1 || c != ':')
            break;
        auto* page = new CPage();
        page->readFrom(input);
        if (!page->getFault().empty() && fault.empty()) {
            char address[16];
            std::snprintf(address, sizeof address, "0x%04X", static_cast<unsigned>(page->getWordAddress()));
            fault = "page " + std::to_string(mPages.size()) + " at word address " + address + ": " + page->getFault();
        }
        // A page without data (the image ends at a page boundary) is no page.
        if (page->getByteCount() == 0)
            delete page;
        else
            mPages.push_back(page);
    }
    // A wrong checksum is traced by the page and the record still used.
    if (input.isGood() && fault.empty()) {
        info("Firmware was read.");
        mCursor = 0;
        return true;
    }
    if (!fault.empty())
        error("Read VSR-Application-Software: " + fault);
    error("VSR-foot update software file could not be read. Filename:" + name);
    clearImage();
    return false;
}

void CDownload::showUsbHint()
{
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(1, kUsbHint);
    error(std::string("Message: ") + kUsbHint);
}

void CDownload::downloadDone()
{
    info("downloadDone");
    mCallback->commandDone();
    finish();
}

void CDownload::downloadFailed()
{
    error("VSR-Command execution command CDownload failed.");
    mReader->resetUartDevice();
    mWriter->releaseWrite();
    mCallback->commandFailed();
    finish();
}

void CDownload::commandDone() { post(new evASLCommandDone()); }
void CDownload::commandFailed() { post(new evASLCommandFailed()); }
void CDownload::commandTimeout() { post(new evASLCommandTimeout()); }

void CDownload::downloadIsNecessary()
{
    info("downloadIsNecessary");
    mCallback->downloadIsNecessary();
    finish();
}

void CDownload::modeIs(char mode) { post(new evASLModeIs(mode)); }

void CDownload::pageSizeIs(std::uint8_t size)
{
    CPage::setPageSize(size);
    post(new evASLCommandDone());
}

void CDownload::onMessage(const MSGI::CMsgTimer&)
{
    mTimerElapsed = true;
    post(new evASLTimeElapsed());
}

bool CDownload::isIdle() const { return mChart->downloadIdle.isActive(); }
bool CDownload::isRunning() const { return mChart->downloadRunning.isActive(); }
bool CDownload::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

} // namespace ASL
