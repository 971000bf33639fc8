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

    void raise(OMReactive& chart, OMEvent* ev)
    {
        // A refused event is gone already; the command then ends at its timer.
        if (!chart.gen(ev))
            traceText(TCSI::eTraceError, "Flash access: event refused");
    }

} // namespace

CFlashAccess::CFlashAccess(CMDI::ICmd& command)
    : mCommand(command)
{
    listen(false);
}

void CFlashAccess::listen(bool on)
{
    if (on)
        EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver::attachToChannel();
    else
        EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver::detachFromChannel();
}

CFlashAccess::~CFlashAccess() = default;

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
    if (isBehaviorStarted())
        toReady();
}

void CFlashAccess::sendStep(const std::string& bytes, std::int32_t responseSize)
{
    mRequestId = static_cast<std::int32_t>(EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send(bytes, responseSize));
    stopTimer();
    startTimerCyclic(static_cast<std::uint32_t>(mTimeoutMs));
}

std::string CFlashAccess::addressBytes() const
{
    std::string bytes;
    std::uint8_t check = 0;
    for (std::int32_t shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<std::uint8_t>((mAddress >> shift) & 0xFF);
        bytes += static_cast<char>(byte);
        check ^= byte;
    }
    return bytes + static_cast<char>(check);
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
    // The chart goes back to its ready state, so that a later execution
    // starts afresh.
    if (isBehaviorStarted())
        toReady();
    if (mCommand.isRunning())
        mCommand.notifyFailed();
}

// ROOT { ReadyForCmd (initial), ExecutingCmd { SendBootloaderCmd (initial), SendStartAddress, SendDataToWrite } }
struct CCmdEMMWriteToFlashMemory::Chart : OMChart<CCmdEMMWriteToFlashMemory, Chart> {
    using OMChart::OMChart;

    class CCmdEMMWriteToFlashMemory_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CCmdEMMWriteToFlashMemory_ReadyForCmd : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMExecuteCmd::kId)
                return go(chart().executingCmd);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCmdEMMWriteToFlashMemory_ExecutingCmd : public NamedComposite {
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

    // One request step: its entry sends, the acknowledge leads on.
    class CCmdEMMWriteToFlashMemory_Step : public NamedLeaf {
    public:
        CCmdEMMWriteToFlashMemory_Step(Chart& chart, OMState& parent, const char* name, void (*send)(CCmdEMMWriteToFlashMemory&),
            Later next, OMInitialMark mark = {})
            : NamedLeaf(chart, parent, name, mark)
            , mSend(send)
            , mNext(next)
        {
        }
        void entryAction() override
        {
            traceText(TCSI::eTraceInfo, mName);
            mSend(o());
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMAck::kId)
                return go(mNext(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        void (*mSend)(CCmdEMMWriteToFlashMemory&);
        Later mNext;
    };

    class CCmdEMMWriteToFlashMemory_SendDataToWrite : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            traceText(TCSI::eTraceInfo, mName);
            o().sendBlock();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evEMMAck::kId)
                return OMTakeResult::NotConsumed;
            if (o().mFile.isReadable())
                return go(chart().sendBootloaderCmd);
            return go(chart().readyForCmd, [this] {
                traceText(TCSI::eTraceInfo, "FileEnd");
                o().end(true);
            });
        }
    };

    static void sendCommand(CCmdEMMWriteToFlashMemory& c) { c.sendStep("\x31\xCE", 1); }
    static void sendAddress(CCmdEMMWriteToFlashMemory& c) { c.sendStep(c.addressBytes(), 1); }

    CCmdEMMWriteToFlashMemory_ROOT root { *this };
    CCmdEMMWriteToFlashMemory_ReadyForCmd readyForCmd { *this, root, "CCmdEMMWriteToFlashMemory_ReadyForCmd", OMInitial };
    CCmdEMMWriteToFlashMemory_ExecutingCmd executingCmd { *this, root, "CCmdEMMWriteToFlashMemory_ExecutingCmd" };
    CCmdEMMWriteToFlashMemory_Step sendBootloaderCmd { *this, executingCmd, "SendBootLoaderCmd", &sendCommand,
        later<&Chart::sendStartAddress>, OMInitial };
    CCmdEMMWriteToFlashMemory_Step sendStartAddress { *this, executingCmd, "SendStartAddress", &sendAddress,
        later<&Chart::sendDataToWrite> };
    CCmdEMMWriteToFlashMemory_SendDataToWrite sendDataToWrite { *this, executingCmd, "SendDataToWrite" };
};

CCmdEMMWriteToFlashMemory::CCmdEMMWriteToFlashMemory()
    : CFlashAccess(static_cast<CMDI::ICmd&>(*this))
{
    mChart.make(*this);
}

CCmdEMMWriteToFlashMemory::~CCmdEMMWriteToFlashMemory()
{
    const auto step = OMReactive::leaveQueue();
    mChart.reset();
}

bool CCmdEMMWriteToFlashMemory::isReady() const { return mChart->readyForCmd.isActive(); }

const char* CCmdEMMWriteToFlashMemory::getStateName() const
{
    for (const auto* state : { &mChart->sendBootloaderCmd, &mChart->sendStartAddress })
        if (state->isActive())
            return state->mName;
    if (mChart->sendDataToWrite.isActive())
        return mChart->sendDataToWrite.mName;
    return mChart->readyForCmd.mName;
}

void CCmdEMMWriteToFlashMemory::prepare()
{
    if (!mFile.isOpen())
        mFile.open(mFileName);
}

void CCmdEMMWriteToFlashMemory::doExecute()
{
    mAddress = kFlashStart;
    if (start())
        raise(*this, new evEMMExecuteCmd());
}

void CCmdEMMWriteToFlashMemory::sendBlock()
{
    const std::vector<std::uint8_t> block = mFile.readBlock(mBlockSize, true);
    const auto count = static_cast<std::uint8_t>(block.size() - 1);
    std::string bytes = byteText(count);
    std::uint8_t check = count;
    for (const std::uint8_t value : block) {
        bytes += static_cast<char>(value);
        check ^= value;
    }
    bytes += static_cast<char>(check);
    sendStep(bytes, 1);
    mAddress += static_cast<std::uint32_t>(block.size());
}

void CCmdEMMWriteToFlashMemory::onAnswer(const std::string& answer)
{
    const bool ack = !answer.empty() && static_cast<std::uint8_t>(answer[0]) == kAck;
    raise(*this, ack ? static_cast<OMEvent*>(new evEMMAck()) : new evEMMNack());
}

void CCmdEMMWriteToFlashMemory::toReady()
{
    toReady_CFlashAccess_Event ev;
    dispatchNow(ev);
}

void CCmdEMMWriteToFlashMemory::onTimedOut() { traceText(TCSI::eTraceError, "timeout occured"); }

// ROOT { ReadyForCommand (initial), ExecutingCmd { SendBootloaderCmd (initial), SendStartAddress, SendNofBytesToRead } }
struct CCmdEMMReadFromFlashMemory::Chart : OMChart<CCmdEMMReadFromFlashMemory, Chart> {
    using OMChart::OMChart;

    class CCmdEMMReadFromFlashMemory_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CCmdEMMReadFromFlashMemory_ReadyForCommand : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMExecuteCmd::kId)
                return go(chart().executingCmd);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCmdEMMReadFromFlashMemory_ExecutingCmd : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMNack::kId)
                return go(chart().readyForCommand, [this] { o().end(false); });
            if (ev.getId() == toReady_CFlashAccess_Event::kId)
                return go(chart().readyForCommand);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCmdEMMReadFromFlashMemory_Step : public NamedLeaf {
    public:
        CCmdEMMReadFromFlashMemory_Step(Chart& chart, OMState& parent, const char* name,
            void (*send)(CCmdEMMReadFromFlashMemory&), Later next, OMInitialMark mark = {})
            : NamedLeaf(chart, parent, name, mark)
            , mSend(send)
            , mNext(next)
        {
        }
        void entryAction() override
        {
            o().mReceived.clear();
            mSend(o());
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMAck::kId)
                return go(mNext(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        void (*mSend)(CCmdEMMReadFromFlashMemory&);
        Later mNext;
    };

    class CCmdEMMReadFromFlashMemory_SendNofBytesToRead : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().requestBlock(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMAck::kId) {
                o().compareBlocks();
                return OMTakeResult::Consumed;
            }
            if (ev.getId() != evEMMExecuteCmd::kId)
                return OMTakeResult::NotConsumed;
            // The next block is read before its Read Memory goes out: the
            // file's end at a block boundary asks the module for nothing.
            if (o().readExpected())
                return go(chart().sendBootloaderCmd);
            const bool imageEnded = !o().mFile.isReadable();
            return go(chart().readyForCommand, [this, imageEnded] {
                if (!imageEnded)
                    traceText(TCSI::eTraceError, "No image data in firmware file: " + o().mFileName);
                o().end(imageEnded);
            });
        }
    };

    static void sendCommand(CCmdEMMReadFromFlashMemory& c) { c.sendStep("\x11\xEE", 1); }
    static void sendAddress(CCmdEMMReadFromFlashMemory& c) { c.sendStep(c.addressBytes(), 1); }

    CCmdEMMReadFromFlashMemory_ROOT root { *this };
    CCmdEMMReadFromFlashMemory_ReadyForCommand readyForCommand { *this, root,
        "CCmdEMMReadFromFlashMemory_ReadyForCommand", OMInitial };
    CCmdEMMReadFromFlashMemory_ExecutingCmd executingCmd { *this, root, "CCmdEMMReadFromFlashMemory_ExecutingCmd" };
    CCmdEMMReadFromFlashMemory_Step sendBootloaderCmd { *this, executingCmd,
        "CCmdEMMReadFromFlashMemory_SendBootloaderCmd", &sendCommand, later<&Chart::sendStartAddress>, OMInitial };
    CCmdEMMReadFromFlashMemory_Step sendStartAddress { *this, executingCmd,
        "CCmdEMMReadFromFlashMemory_SendStartAddress", &sendAddress, later<&Chart::sendNofBytesToRead> };
    CCmdEMMReadFromFlashMemory_SendNofBytesToRead sendNofBytesToRead { *this, executingCmd,
        "CCmdEMMReadFromFlashMemory_SendNofBytesToRead" };
};

CCmdEMMReadFromFlashMemory::CCmdEMMReadFromFlashMemory()
    : CFlashAccess(static_cast<CMDI::ICmd&>(*this))
{
    mChart.make(*this);
}

CCmdEMMReadFromFlashMemory::~CCmdEMMReadFromFlashMemory()
{
    const auto step = OMReactive::leaveQueue();
    mChart.reset();
}

bool CCmdEMMReadFromFlashMemory::isReady() const { return mChart->readyForCommand.isActive(); }

const char* CCmdEMMReadFromFlashMemory::getStateName() const
{
    for (const auto* state : { &mChart->sendBootloaderCmd, &mChart->sendStartAddress })
        if (state->isActive())
            return state->mName;
    if (mChart->sendNofBytesToRead.isActive())
        return mChart->sendNofBytesToRead.mName;
    return mChart->readyForCommand.mName;
}

void CCmdEMMReadFromFlashMemory::prepare()
{
    if (!mFile.isOpen())
        mFile.open(mFileName);
}

void CCmdEMMReadFromFlashMemory::doExecute()
{
    // Every run verifies from the flash start: a second run of the same
    // command compares the same image.
    mAddress = kFlashStart;
    if (!start())
        return;
    if (!readExpected()) {
        traceText(TCSI::eTraceError, "No image data in firmware file: " + mFileName);
        end(false);
        return;
    }
    raise(*this, new evEMMExecuteCmd());
}

bool CCmdEMMReadFromFlashMemory::readExpected()
{
    mExpected = mFile.readBlock(mBlockSize, false);
    return !mExpected.empty();
}

void CCmdEMMReadFromFlashMemory::requestBlock()
{
    const auto count = static_cast<std::uint8_t>(mExpected.size() - 1);
    sendStep(byteText(count) + byteText(static_cast<std::uint8_t>(count ^ 0xFF)),
        static_cast<std::int32_t>(mExpected.size()) + 1);
    mAddress += static_cast<std::uint32_t>(mExpected.size());
}

void CCmdEMMReadFromFlashMemory::compareBlocks()
{
    const bool same = mReceived.size() == mExpected.size()
        && std::equal(mExpected.begin(), mExpected.end(), mReceived.begin(),
            [](std::uint8_t expected, char received) { return expected == static_cast<std::uint8_t>(received); });
    raise(*this, same ? static_cast<OMEvent*>(new evEMMExecuteCmd()) : new evEMMNack());
}

void CCmdEMMReadFromFlashMemory::onAnswer(const std::string& answer)
{
    mReceived = answer;
    if (!answer.empty() && static_cast<std::uint8_t>(answer[0]) == kAck) {
        mReceived.erase(0, 1);
        raise(*this, new evEMMAck());
    } else {
        raise(*this, new evEMMNack());
    }
}

void CCmdEMMReadFromFlashMemory::toReady()
{
    toReady_CFlashAccess_Event ev;
    dispatchNow(ev);
}

} // namespace EMMCmdNG
