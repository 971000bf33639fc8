#include "asl/asl/cgetserviceinfo.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/ccommandrunner.h"
#include "asl/asl/cgetversion.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

namespace ASL {

namespace {
} // namespace

// ROOT { working { versionsIdle { idle (initial), sendingCommandFailed } (initial),
//                  gettingVersions { gettingApplicationVersion (initial), gettingHardwareVersion },
//                  gettingNumbers { pause (50 ms, initial), gettingSerialNumber, gettingChassisNumber,
//                                   gettingProductionDate } } (initial),
//        terminationPrepared }
// The number states are named after the query that comes next, as the
// traces of the service tools expect.
struct CGetServiceInfo::Chart : OMChart<CGetServiceInfo, Chart> {
    using OMChart::OMChart;

    class CGetServiceInfo_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CGetServiceInfo_working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLDoPrepareTerminate::kId)
                return go(chart().terminationPrepared);
            return OMTakeResult::NotConsumed;
        }
    };

    class CGetServiceInfo_versionsIdle : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { info("versionsIdle"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandDone::kId:
                return go(chart().gettingApplicationVersion);
            case evASLCommandTimeout::kId:
            case evASLCommandFailed::kId:
                return go(chart().sendingCommandFailed);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CGetServiceInfo_idle : public Leaf {
    public:
        using Leaf::Leaf;
    };

    class CGetServiceInfo_sendingCommandFailed : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            trace(TCSI::eTraceError, "VSR-Command execution command CGetServiceInfo failed.");
            o().mCallback->commandFailed();
            o().finish();
        }
    };

    // A query that fails or times out for good ends the sequence.
    class CGetServiceInfo_gettingVersions : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { info("gettingVersions"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandTimeout::kId:
            case evASLCommandFailed::kId:
                return go(chart().sendingCommandFailed);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CGetServiceInfo_gettingApplicationVersion : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            info("gettingApplicationVersion");
            o().queryVersion('E');
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().gettingHardwareVersion, [this] {
                    info("gettingHardwareVersion");
                    o().queryVersion('H');
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CGetServiceInfo_gettingHardwareVersion : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().pause);
            return OMTakeResult::NotConsumed;
        }
    };

    class CGetServiceInfo_gettingNumbers : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { info("gettingNumbers"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandTimeout::kId:
            case evASLCommandFailed::kId:
                return go(chart().sendingCommandFailed);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CGetServiceInfo_pause : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().stopTimer();
            o().startTimerOnce(kPauseMs);
        }
        void exitAction() override { o().stopTimer(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLTimeElapsed::kId)
                return go(chart().gettingSerialNumber, [this] {
                    info("gettingChassisNumber");
                    o().addStep(o().mSteps.chassisNumber);
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CGetServiceInfo_gettingSerialNumber : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().gettingChassisNumber, [this] {
                    info("gettingSerialNumber");
                    o().addStep(o().mSteps.serialNumber);
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CGetServiceInfo_gettingChassisNumber : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().gettingProductionDate, [this] {
                    info("gettingProductionDate");
                    o().addStep(o().mSteps.productionDate);
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CGetServiceInfo_gettingProductionDate : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().idle, [this] {
                    info("sendCommandDone");
                    o().mCallback->commandDone();
                    o().finish();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CGetServiceInfo_terminationPrepared : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CGetServiceInfo_ROOT root { *this };
    CGetServiceInfo_working working { *this, root, OMInitial };
    CGetServiceInfo_versionsIdle versionsIdle { *this, working, OMInitial };
    CGetServiceInfo_idle idle { *this, versionsIdle, OMInitial };
    CGetServiceInfo_sendingCommandFailed sendingCommandFailed { *this, versionsIdle };
    CGetServiceInfo_gettingVersions gettingVersions { *this, working };
    CGetServiceInfo_gettingApplicationVersion gettingApplicationVersion { *this, gettingVersions, OMInitial };
    CGetServiceInfo_gettingHardwareVersion gettingHardwareVersion { *this, gettingVersions };
    CGetServiceInfo_gettingNumbers gettingNumbers { *this, working };
    CGetServiceInfo_pause pause { *this, gettingNumbers, OMInitial };
    CGetServiceInfo_gettingSerialNumber gettingSerialNumber { *this, gettingNumbers };
    CGetServiceInfo_gettingChassisNumber gettingChassisNumber { *this, gettingNumbers };
    CGetServiceInfo_gettingProductionDate gettingProductionDate { *this, gettingNumbers };
    CGetServiceInfo_terminationPrepared terminationPrepared { *this, root };
};

CGetServiceInfo::CGetServiceInfo(OMThread* thread, CVSRReader* reader, CVSRWriter* writer, const SSteps& steps)
    : OMReactive(thread)
    , CVsrCommand(reader, writer)
    , mSteps(steps)
{
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    mChart.make(*this);
}

CGetServiceInfo::~CGetServiceInfo() = default;

void CGetServiceInfo::post(OMEvent* event)
{
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

void CGetServiceInfo::addStep(CVsrCommand* command)
{
    if (mSteps.runner != nullptr && command != nullptr)
        mSteps.runner->addCommand(command, this);
}

void CGetServiceInfo::queryVersion(char letter)
{
    CGetVersion::setVersionType(letter);
    addStep(mSteps.version);
}

void CGetServiceInfo::execute(IVSRFootCB* callback, IVsrCommandExecutor* executor)
{
    store(callback, executor);
    info("gettingBootloaderVersion");
    queryVersion('B');
}

void CGetServiceInfo::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoPrepareTerminate(std::move(token)));
}

void CGetServiceInfo::commandDone() { post(new evASLCommandDone()); }
void CGetServiceInfo::commandFailed() { post(new evASLCommandFailed()); }
void CGetServiceInfo::commandTimeout() { post(new evASLCommandTimeout()); }
void CGetServiceInfo::pageSizeIs(std::uint8_t) { ZEL_ASSERT(false); }
void CGetServiceInfo::onMessage(const MSGI::CMsgTimer&) { post(new evASLTimeElapsed()); }

bool CGetServiceInfo::isIdle() const { return mChart->versionsIdle.isActive(); }
bool CGetServiceInfo::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

} // namespace ASL
