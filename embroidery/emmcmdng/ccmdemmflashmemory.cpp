#include "embroidery/emmcmdng/ccmdemmflashmemory.h"

#include "embroidery/emmcmdng/emmcmdngevents.h"
#include "embroidery/emmcmdng/emmcmdngtrace.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

#include <algorithm>

namespace EMMCmdNG {

namespace {

    // Leaves the executing states without action (a timeout, a cancel).
    class toReady_CFlashAccess_Event : public MMU::CTypedEvent<toReady_CFlashAccess_Event, 31000, 0, CFlashAccess> {
    public:
        ZEL_EVENT(toReady_CFlashAccess_Event)
    };

    std::string byteText(std::uint8_t value) { return std::string(1, static_cast<char>(value)); }

    bool isAck(const std::string& answer)
    {
        return !answer.empty() && static_cast<std::uint8_t>(answer[0]) == CFlashAccess::kAck;
    }

} // namespace

// ROOT { ReadyForCmd (initial), ExecutingCmd { SendBootloaderCmd (initial), SendStartAddress, the block step } }
struct CFlashAccess::Chart : OMChart<CFlashAccess, Chart> {
    using OMChart::OMChart;

    class CFlashAccess_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CFlashAccess_ReadyForCmd : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMExecuteCmd::kId)
                return go(chart().executingCmd);
            return OMTakeResult::NotConsumed;
        }
    };

    class CFlashAccess_ExecutingCmd : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMNack::kId)
                return go(chart().readyForCmd, [this] { o().end(false); });
            if (ev.getId() == toReady_CFlashAccess_Event::kId)
                return go(chart().readyForCmd);
            return OMTakeResult::NotConsumed;
        }
    };

    // A request step: its entry sends, the acknowledge leads on.
    class CFlashAccess_Step : public NamedLeaf {
    public:
        CFlashAccess_Step(Chart& chart, OMState& parent, const char* name, void (CFlashAccess::*send)(), Later next,
            OMInitialMark mark = {})
            : NamedLeaf(chart, parent, name, mark)
            , mSend(send)
            , mNext(next)
        {
        }
        void entryAction() override
        {
            if (o().mNames.traced)
                traceText(TCSI::eTraceInfo, mName);
            (o().*mSend)();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMAck::kId)
                return go(mNext(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        void (CFlashAccess::*mSend)();
        Later mNext;
    };

    class CFlashAccess_BlockStep : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            if (o().mNames.traced)
                traceText(TCSI::eTraceInfo, mName);
            o().enterBlockStep();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (o().onBlockStepEvent(ev)) {
            case EStep::eStay:
                return OMTakeResult::Consumed;
            case EStep::eNextBlock:
                return go(chart().sendBootloaderCmd);
            case EStep::eSucceed:
                return go(chart().readyForCmd, [this] { o().end(true); });
            case EStep::eFail:
                return go(chart().readyForCmd, [this] { o().end(false); });
            case EStep::eNotMine:
                break;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    explicit Chart(CFlashAccess& owner)
        : OMChart(owner)
        , readyForCmd { *this, root, owner.mNames.ready, OMInitial }
        , executingCmd { *this, root, owner.mNames.executing }
        , sendBootloaderCmd { *this, executingCmd, owner.mNames.command, &CFlashAccess::sendCommandPair,
            later<&Chart::sendStartAddress>, OMInitial }
        , sendStartAddress { *this, executingCmd, owner.mNames.address, &CFlashAccess::sendAddress,
            later<&Chart::blockStep> }
        , blockStep { *this, executingCmd, owner.mNames.block }
    {
    }

    CFlashAccess_ROOT root { *this };
    CFlashAccess_ReadyForCmd readyForCmd;
    CFlashAccess_ExecutingCmd executingCmd;
    CFlashAccess_Step sendBootloaderCmd;
    CFlashAccess_Step sendStartAddress;
    CFlashAccess_BlockStep blockStep;
};

CFlashAccess::CFlashAccess(CMDI::ICmd& command, const SNames& names, const char* commandPair)
    : mCommand(command)
    , mNames(names)
    , mCommandPair(commandPair)
{
    listen(false);
    mChart.make(*this);
}

CFlashAccess::~CFlashAccess() { stopChart(); }

void CFlashAccess::stopChart()
{
    const auto step = OMReactive::leaveQueue();
    mChart.reset();
}

void CFlashAccess::listen(bool on)
{
    if (on)
        EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver::attachToChannel();
    else
        EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver::detachFromChannel();
}

void CFlashAccess::prepareFile()
{
    if (!mFile.isOpen())
        mFile.open(mFileName);
}

bool CFlashAccess::start()
{
    if (mBlockSize < 2 || mBlockSize > kLargestBlock || mBlockSize % 2 != 0) {
        traceText(TCSI::eTraceError, "BlockSize not possible: " + std::to_string(mBlockSize));
        mCommand.notifyFailed();
        return false;
    }
    if (mTimeoutMs < 1) {
        traceText(TCSI::eTraceError, "TimeoutMs not possible: " + std::to_string(mTimeoutMs));
        mCommand.notifyFailed();
        return false;
    }
    if (!mFile.isReadable())
        mFile.open(mFileName);
    if (!mFile.isReadable()) {
        traceText(TCSI::eTraceError, "Firmware file not readable: " + mFileName);
        mCommand.notifyFailed();
        return false;
    }
    mFile.seek(CFirmwareFile::kVersionLength);
    mRequestId = -1;
    listen(true);
    return true;
}

void CFlashAccess::run()
{
    // Every run works from the flash start: a second run of the same
    // command writes or compares the same image.
    mAddress = kFlashStart;
    raise(new evEMMExecuteCmd());
}

void CFlashAccess::bindToSession()
{
    CMDI::CCmdSession* session = mCommand.getSession();
    if (session == nullptr || isBehaviorStarted())
        return;
    OMReactive::setThread(session->getThread());
    if (IMsgReceiverThread::getThread() != session->getThread())
        IMsgReceiverThread::setThread(session->getThread());
    startBehavior();
}

void CFlashAccess::cancelAccess()
{
    mRequestId = -1;
    stopTimer();
    listen(false);
    mFile.close();
    toReady();
}

void CFlashAccess::toReady()
{
    if (!isBehaviorStarted())
        return;
    toReady_CFlashAccess_Event ev;
    dispatchNow(ev);
}

void CFlashAccess::sendStep(const std::string& bytes, std::int32_t responseSize)
{
    mRequestId = static_cast<std::int32_t>(EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send(bytes, responseSize));
    stopTimer();
    startTimerCyclic(static_cast<std::uint32_t>(mTimeoutMs));
}

void CFlashAccess::sendCommandPair() { sendStep(mCommandPair, 1); }

void CFlashAccess::sendAddress()
{
    std::string bytes;
    std::uint8_t check = 0;
    for (std::int32_t shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<std::uint8_t>((mAddress >> shift) & 0xFF);
        bytes += static_cast<char>(byte);
        check ^= byte;
    }
    sendStep(bytes + static_cast<char>(check), 1);
}

void CFlashAccess::end(bool successful)
{
    listen(false);
    if (!mCommand.isRunning())
        return;
    if (successful)
        mCommand.notifySuccessful();
    else
        mCommand.notifyFailed();
}

void CFlashAccess::raise(OMEvent* ev)
{
    // A refused event is gone already; the command then ends at its timer.
    if (!gen(ev))
        traceText(TCSI::eTraceError, "Flash access: event refused");
}

void CFlashAccess::onMessage(const EBYI::CMsgEBYReceiveData& answer)
{
    if (!mCommand.isRunning() || answer.getSenderId() != mRequestId)
        return;
    stopTimer();
    onAnswer(answer.getDataReceived());
}

void CFlashAccess::onMessage(const MSGI::CMsgTimer&)
{
    mRequestId = -1;
    stopTimer();
    listen(false);
    onTimedOut();
    // Back to the ready state, so that a later execution starts afresh.
    toReady();
    if (mCommand.isRunning())
        mCommand.notifyFailed();
}

CCmdEMMWriteToFlashMemory::CCmdEMMWriteToFlashMemory()
    : CFlashCmd({ "CCmdEMMWriteToFlashMemory_ReadyForCmd", "CCmdEMMWriteToFlashMemory_ExecutingCmd",
                    "SendBootLoaderCmd", "SendStartAddress", "SendDataToWrite", true },
        "\x31\xCE")
{
}

void CCmdEMMWriteToFlashMemory::doExecute()
{
    if (start())
        run();
}

void CCmdEMMWriteToFlashMemory::enterBlockStep()
{
    const std::vector<std::uint8_t> block = mFile.readBlock(mBlockSize, true);
    const auto count = static_cast<std::uint8_t>(block.size() - 1);
    std::string bytes = byteText(count);
    std::uint8_t check = count;
    for (const std::uint8_t value : block) {
        bytes += static_cast<char>(value);
        check ^= value;
    }
    sendStep(bytes + static_cast<char>(check), 1);
    mAddress += static_cast<std::uint32_t>(block.size());
}

CFlashAccess::EStep CCmdEMMWriteToFlashMemory::onBlockStepEvent(const OMEvent& ev)
{
    if (ev.getId() != evEMMAck::kId)
        return EStep::eNotMine;
    if (mFile.isReadable())
        return EStep::eNextBlock;
    traceText(TCSI::eTraceInfo, "FileEnd");
    return EStep::eSucceed;
}

void CCmdEMMWriteToFlashMemory::onAnswer(const std::string& answer)
{
    raise(isAck(answer) ? static_cast<OMEvent*>(new evEMMAck()) : new evEMMNack());
}

void CCmdEMMWriteToFlashMemory::onTimedOut() { traceText(TCSI::eTraceError, "timeout occured"); }

CCmdEMMReadFromFlashMemory::CCmdEMMReadFromFlashMemory()
    : CFlashCmd({ "CCmdEMMReadFromFlashMemory_ReadyForCommand", "CCmdEMMReadFromFlashMemory_ExecutingCmd",
                    "CCmdEMMReadFromFlashMemory_SendBootloaderCmd", "CCmdEMMReadFromFlashMemory_SendStartAddress",
                    "CCmdEMMReadFromFlashMemory_SendNofBytesToRead", false },
        "\x11\xEE")
{
}

void CCmdEMMReadFromFlashMemory::doExecute()
{
    if (!start())
        return;
    if (!readExpected()) {
        traceText(TCSI::eTraceError, "No image data in firmware file: " + mFileName);
        end(false);
        return;
    }
    run();
}

bool CCmdEMMReadFromFlashMemory::readExpected()
{
    mExpected = mFile.readBlock(mBlockSize, false);
    return !mExpected.empty();
}

void CCmdEMMReadFromFlashMemory::enterBlockStep()
{
    const auto count = static_cast<std::uint8_t>(mExpected.size() - 1);
    sendStep(byteText(count) + byteText(static_cast<std::uint8_t>(count ^ 0xFF)),
        static_cast<std::int32_t>(mExpected.size()) + 1);
    mAddress += static_cast<std::uint32_t>(mExpected.size());
}

CFlashAccess::EStep CCmdEMMReadFromFlashMemory::onBlockStepEvent(const OMEvent& ev)
{
    if (ev.getId() == evEMMAck::kId) {
        const bool same = mReceived.size() == mExpected.size()
            && std::equal(mExpected.begin(), mExpected.end(), mReceived.begin(),
                [](std::uint8_t expected, char received) { return expected == static_cast<std::uint8_t>(received); });
        raise(same ? static_cast<OMEvent*>(new evEMMExecuteCmd()) : new evEMMNack());
        return EStep::eStay;
    }
    if (ev.getId() != evEMMExecuteCmd::kId)
        return EStep::eNotMine;
    if (readExpected())
        return EStep::eNextBlock;
    if (mFile.isReadable()) {
        traceText(TCSI::eTraceError, "No image data in firmware file: " + mFileName);
        return EStep::eFail;
    }
    return EStep::eSucceed;
}

void CCmdEMMReadFromFlashMemory::onAnswer(const std::string& answer)
{
    mReceived = answer;
    if (isAck(answer)) {
        mReceived.erase(0, 1);
        raise(new evEMMAck());
    } else {
        raise(new evEMMNack());
    }
}

} // namespace EMMCmdNG
