#include "links/adx/cservice.h"

#include "frame/ossi/ossiassert.h"
#include "links/adx/adxevents.h"
#include "links/adx/adxtrace.h"
#include "links/adx/cadxoutputstreamcounter.h"
#include "links/adx/cadxparamhandler.h"
#include "links/adx/ccommandproxy.h"
#include "links/adx/cdataexchangemgr.h"
#include "links/adx/cmachinestate.h"
#include "links/adx/cparameterdata.h"
#include "oxf/OMChart.h"
#include "oxf/OMOSFactory.h"
#include "parameters/pari/crwparamset.h"

#include <utility>

namespace ADX {

namespace {
    // The queue lock as a scoped guard.
    class CQueueGuard {
    public:
        explicit CQueueGuard(OMOSMutex& mutex)
            : mMutex(mutex)
        {
            mMutex.lock();
        }
        ~CQueueGuard() { mMutex.unlock(); }
        CQueueGuard(const CQueueGuard&) = delete;
        CQueueGuard& operator=(const CQueueGuard&) = delete;

    private:
        OMOSMutex& mMutex;
    };

    bool isCompletion(const OMEvent& ev) { return ev.getId() == OMNullEventId; }
} // namespace

// ROOT { Constructed (initial),
//        Running { Online { AcceptCommand (initial), FetchCommand, ProcessCommand (10 s), SendReply,
//                           CreateNotificationCommand, SendNotification (1 s), CheckResponse,
//                           ResponseTimeout, TimeOutError },
//                  Offline (2 s), InvalidCommand, EarlyCommand, CommandTimeout, CommandExecutionError } }
struct CService::Chart : OMChart<CService, Chart> {
    using OMChart::OMChart;

    class CService_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CService_Constructed : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evADXStart::kId)
                return go(chart().running);
            return OMTakeResult::NotConsumed;
        }
    };

    class CService_Running : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evADXErrorRecovered::kId)
                return go(chart().running);
            return OMTakeResult::NotConsumed;
        }
    };

    class CService_Online : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evADXCommandDone::kId:
                return go(chart().commandExecutionError);
            case evADXTimeout::kId:
                return go(chart().commandTimeout);
            case evADXDataReceived::kId:
                return go(chart().earlyCommand);
            case evADXInvalidCommand::kId:
                return go(chart().invalidCommand);
            case evADXCommError::kId:
                return go(chart().offline);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CService_AcceptCommand : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().acceptCommand(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evADXDataReceived::kId)
                return go(chart().fetchCommand);
            if (ev.getId() == evADXCommandReceived::kId)
                return go(chart().createNotificationCommand);
            return OMTakeResult::NotConsumed;
        }
    };

    class CService_FetchCommand : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().fetchCommand(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evADXCommandReceived::kId) {
                // A work post from before the fetch is stale here.
                if (!static_cast<evADXCommandReceived&>(ev).isFetched())
                    return OMTakeResult::Consumed;
                return go(chart().processCommand);
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CService_ProcessCommand : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().processCommand(); }
        unsigned timeoutMs() const override { return kCommandTimeoutMs; }
        OMTakeResult onTimeout() override { return go(chart().timeOutError); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evADXCommandReceived::kId)
                return OMTakeResult::Consumed;
            if (ev.getId() == evADXCommandDone::kId && static_cast<evADXCommandDone&>(ev).isSuccess())
                return go(chart().sendReply);
            return OMTakeResult::NotConsumed;
        }
    };

    class CService_SendReply : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().sendReply(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isCompletion(ev))
                return go(chart().online);
            return OMTakeResult::NotConsumed;
        }
    };

    class CService_CreateNotificationCommand : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().createNotification(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isCompletion(ev))
                return go(chart().sendNotification);
            return OMTakeResult::NotConsumed;
        }
    };

    class CService_SendNotification : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().sendNotification(); }
        unsigned timeoutMs() const override { return kResponseTimeoutMs; }
        OMTakeResult onTimeout() override { return go(chart().responseTimeout); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evADXCommandReceived::kId)
                return OMTakeResult::Consumed;
            if (ev.getId() == evADXDataReceived::kId)
                return go(chart().checkResponse);
            return OMTakeResult::NotConsumed;
        }
    };

    class CService_CheckResponse : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().checkResponse(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evADXCommandDone::kId)
                return go(chart().online);
            return OMTakeResult::NotConsumed;
        }
    };

    class CService_ResponseTimeout : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().post(new evADXCommError()); }
    };

    class CService_TimeOutError : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().abandonCommand();
            o().post(new evADXTimeout());
        }
    };

    class CService_Offline : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kOfflineMs; }
        OMTakeResult onTimeout() override { return go(chart().online); }
    };

    class CService_InvalidCommand : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().post(new evADXErrorRecovered()); }
    };

    class CService_EarlyCommand : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().dropEarlyCommand();
            o().post(new evADXErrorRecovered());
        }
    };

    class CService_CommandTimeout : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().post(new evADXErrorRecovered()); }
    };

    class CService_CommandExecutionError : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().reportExecutionError();
            o().post(new evADXErrorRecovered());
        }
    };

    CService_ROOT root { *this };
    CService_Constructed constructed { *this, root, OMInitial };
    CService_Running running { *this, root };
    CService_Online online { *this, running, OMInitial };
    CService_AcceptCommand acceptCommand { *this, online, OMInitial };
    CService_FetchCommand fetchCommand { *this, online };
    CService_ProcessCommand processCommand { *this, online };
    CService_SendReply sendReply { *this, online };
    CService_CreateNotificationCommand createNotificationCommand { *this, online };
    CService_SendNotification sendNotification { *this, online };
    CService_CheckResponse checkResponse { *this, online };
    CService_ResponseTimeout responseTimeout { *this, online };
    CService_TimeOutError timeOutError { *this, online };
    CService_Offline offline { *this, running };
    CService_InvalidCommand invalidCommand { *this, running };
    CService_EarlyCommand earlyCommand { *this, running };
    CService_CommandTimeout commandTimeout { *this, running };
    CService_CommandExecutionError commandExecutionError { *this, running };
};

CService::CService(OMThread* thread)
    : OMReactive(thread)
    , mQueueLock(OMOSFactory::instance()->createMutex())
    , mChangedParameters(std::make_unique<PARI::CRwParamSet>())
    , mParamHandler(std::make_unique<CADXParamHandler>())
{
    mParamHandler->setObserver(this);
    mParamHandler->setOwner(this);
    mCommandProxy = std::make_unique<CCommandProxy>(this, mParamHandler.get());
    mChart.make(*this);
    startBehavior();
}

CService::~CService()
{
    // No parameter change reaches the service while it goes.
    mParamHandler->setObserver(nullptr);
}

const char* CService::getStateName() const
{
    const Chart& c = *mChart;
    const std::pair<const OMState*, const char*> states[] = {
        { &c.constructed, "Constructed" },
        { &c.acceptCommand, "AcceptCommand" },
        { &c.fetchCommand, "FetchCommand" },
        { &c.processCommand, "ProcessCommand" },
        { &c.sendReply, "SendReply" },
        { &c.createNotificationCommand, "CreateNotificationCommand" },
        { &c.sendNotification, "SendNotification" },
        { &c.checkResponse, "CheckResponse" },
        { &c.responseTimeout, "ResponseTimeout" },
        { &c.timeOutError, "TimeOutError" },
        { &c.offline, "Offline" },
        { &c.invalidCommand, "InvalidCommand" },
        { &c.earlyCommand, "EarlyCommand" },
        { &c.commandTimeout, "CommandTimeout" },
        { &c.commandExecutionError, "CommandExecutionError" },
    };
    for (const auto& [state, name] : states) {
        if (state->isActive())
            return name;
    }
    return "";
}

OMTakeResult CService::consumeEvent(OMEvent& ev)
{
    if (ev.getId() == evADXCommandReceived::kId && !static_cast<evADXCommandReceived&>(ev).isFetched())
        mWorkPosted.store(false);
    if (ev.getId() == evADXDataReceived::kId)
        mDataPosted.store(false);
    // The result of a command abandoned or cut short counts nowhere.
    if (ev.getId() == evADXCommandDone::kId && static_cast<evADXCommandDone&>(ev).getGeneration() != mGeneration)
        return OMTakeResult::Consumed;
    return OMReactive::consumeEvent(ev);
}

void CService::post(OMEvent* ev)
{
    if (!gen(ev))
        ZEL_ASSERT(false);
}

void CService::postWork()
{
    if (!mWorkPosted.exchange(true))
        post(new evADXCommandReceived(false));
}

bool CService::hasWorkLocked() const { return !mPendingNotifications.empty() || mChangedParameters->getSize() > 0; }

void CService::armDataNotice() { mCommandProxy->armDataNotice(); }

void CService::setRunMode(int runMode, int subMode)
{
    mRunMode.store(runMode);
    mSubMode.store(subMode);
}

void CService::refreshRunMode()
{
    if (mManager == nullptr)
        return;
    setRunMode(static_cast<int>(mManager->getRunMode()), static_cast<int>(mManager->getSubMode()));
}

void CService::queueMachineState(int state)
{
    {
        CQueueGuard guard(*mQueueLock);
        mPendingNotifications.push_back(std::make_unique<CMachineState>(state));
    }
    postWork();
}

void CService::start() { post(new evADXStart()); }

void CService::onDataReceived()
{
    // A second notice would reach the state after the fetch and cut the
    // command short as an early one.
    if (mDataPosted.exchange(true))
        return;
    if (!gen(new evADXDataReceived())) {
        // A refused post leaves later messages announceable.
        mDataPosted.store(false);
        ZEL_ASSERT(false);
    }
}

void CService::onCommandDone(bool success, std::uint32_t generation)
{
    post(new evADXCommandDone(success, generation));
}

void CService::onParameterChanged(PARI::CParameterPtr parameter)
{
    {
        CQueueGuard guard(*mQueueLock);
        mChangedParameters->addParameter(parameter.get());
    }
    postWork();
}

void CService::onParameterIncrement(PARI::CParameterPtr parameter)
{
    {
        CQueueGuard guard(*mQueueLock);
        mChangedParameters->addToValue(parameter.get());
    }
    postWork();
}

void CService::acceptCommand()
{
    bool work = false;
    {
        CQueueGuard guard(*mQueueLock);
        work = hasWorkLocked();
    }
    if (work)
        postWork();
    else
        armDataNotice();
}

void CService::fetchCommand()
{
    mCurrentCommand.reset();
    CCmdBasePtr command = mCommandProxy->takeCommand();
    if (command == nullptr || dynamic_cast<CCmdHostAcknowledge*>(command.get()) != nullptr) {
        post(new evADXInvalidCommand());
        return;
    }
    mCurrentCommand = std::move(command);
    mCurrentCommand->setGeneration(++mGeneration);
    mAnswered = false;
    post(new evADXCommandReceived(true, mGeneration));
}

void CService::processCommand()
{
    // A frame that comes while the command runs waits in the stream for the
    // next AcceptCommand: a PC may send its commands without waiting.
    CCmdBase& command = *mCurrentCommand;
    command.setDoneCallback(this);
    command.setService(this);
    const bool result = command.execute();
    if (!command.isAsynchronous() || !result)
        post(new evADXCommandDone(result, command.getGeneration()));
}

void CService::sendReply()
{
    mAnswered = true;
    CCmdBase& command = *mCurrentCommand;
    if (!command.hasReplyData()) {
        mCommandProxy->sendStatus(command.getStatus());
        return;
    }
    const std::string header = command.getReplyHeader();
    auto* counter = new CADXOutputStreamCounter();
    SPDI::CTypedWriterPtr counted(counter);
    command.writeReplyData(counted);
    mCommandProxy->sendReply(static_cast<std::uint32_t>(header.size()) + counter->getCount(), header, command);
}

void CService::createNotification()
{
    mCurrentNotification.reset();
    CQueueGuard guard(*mQueueLock);
    if (!mPendingNotifications.empty()) {
        mCurrentNotification = std::move(mPendingNotifications.front());
        mPendingNotifications.pop_front();
    } else if (mChangedParameters->getSize() > 0) {
        mCurrentNotification = std::make_unique<CParameterData>(*mChangedParameters);
        mChangedParameters->removeAll();
    }
}

void CService::sendNotification()
{
    if (mCurrentNotification == nullptr) {
        post(new evADXCommandDone(false, mGeneration));
        return;
    }
    // The PC's acknowledge must be heard, also right after a command.
    armDataNotice();
    mCommandProxy->sendNotification(*mCurrentNotification);
}

void CService::checkResponse()
{
    mCurrentCommand.reset();
    CCmdBasePtr command = mCommandProxy->takeCommand();
    if (command == nullptr || dynamic_cast<CCmdHostAcknowledge*>(command.get()) == nullptr) {
        // A command where the acknowledge belongs is dropped unexecuted.
        post(new evADXCommError());
        return;
    }
    mCurrentCommand = std::move(command);
    mAnswered = true;
    post(new evADXCommandDone(false, mGeneration));
}

void CService::abandonCommand()
{
    if (mCurrentCommand != nullptr)
        mCurrentCommand->abandon();
    mAnswered = true;
    ++mGeneration;
}

void CService::dropEarlyCommand()
{
    // A command in progress is cut short: it gets no reply.
    if (mCurrentCommand != nullptr && !mAnswered) {
        mCurrentCommand->abandon();
        mAnswered = true;
        ++mGeneration;
    }
    mCurrentCommand.reset();
    CCmdBasePtr dropped = mCommandProxy->takeCommand();
    if (dropped != nullptr)
        traceText(TCSI::eTraceError, std::string("CService: dropped early command ") + dropped->getName());
}

void CService::reportExecutionError()
{
    if (mCurrentCommand == nullptr || mAnswered)
        return;
    mAnswered = true;
    mCommandProxy->sendStatus(mCurrentCommand->getStatus());
}

} // namespace ADX
