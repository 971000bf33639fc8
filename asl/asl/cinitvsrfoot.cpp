#include "asl/asl/cinitvsrfoot.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/ccommandrunner.h"
#include "asl/asl/cgetmode.h"
#include "asl/asl/cgetresolution.h"
#include "asl/asl/cgetversion.h"
#include "asl/asl/cstartapplication.h"
#include "asl/asl/cvsrversions.h"
#include "asl/asl/ivsrupdatecheck.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

namespace ASL {

namespace {
} // namespace

// ROOT { working { initVsrFootIdle { idle (initial), sendingCommandFailed } (initial),
//                  initRunning { gettingBootloaderVersion (initial), gettingHardwareVersion, gettingMode,
//                                gettingResolutionX, gettingResolutionY, startingApplication } } (initial),
//        terminationPrepared }
struct CInitVsrFoot::Chart : OMChart<CInitVsrFoot, Chart> {
    using OMChart::OMChart;

    class CInitVsrFoot_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CInitVsrFoot_working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLDoPrepareTerminate::kId)
                return go(chart().terminationPrepared);
            return OMTakeResult::NotConsumed;
        }
    };

    class CInitVsrFoot_initVsrFootIdle : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { info("initVsrFootIdle"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandDone::kId:
                return go(chart().gettingBootloaderVersion);
            case evASLCommandFailed::kId:
                return go(chart().sendingCommandFailed);
            case evASLCommandTimeout::kId:
                return go(chart().sendingCommandFailed, [this] { o().clearVersions(); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CInitVsrFoot_idle : public Leaf {
    public:
        using Leaf::Leaf;
    };

    class CInitVsrFoot_sendingCommandFailed : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            info("VSR-Command execution command CInitVsrFoot failed.");
            o().mCallback->commandFailed();
            o().finish();
            info("CInitVsrFoot: sendingCommandFailed");
        }
    };

    // Every step: a time-out or a failure ends the run.
    class CInitVsrFoot_initRunning : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandTimeout::kId:
            case evASLCommandFailed::kId:
                return go(chart().sendingCommandFailed);
            case evASLDoPrepareTerminate::kId:
                // The run is abandoned; the token goes with the event.
                return go(chart().initVsrFootIdle);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CInitVsrFoot_gettingBootloaderVersion : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            info("getBootloaderVersion");
            o().queryVersion('B');
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().gettingHardwareVersion);
            return OMTakeResult::NotConsumed;
        }
    };

    class CInitVsrFoot_gettingHardwareVersion : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            info("getHardwareVersion");
            o().queryVersion('H');
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evASLCommandDone::kId)
                return OMTakeResult::NotConsumed;
            if (o().updateNecessary())
                return go(chart().initVsrFootIdle, [this] {
                    info("downloadIsNecessary");
                    o().mCallback->downloadIsNecessary();
                    o().finish();
                });
            return go(chart().gettingMode);
        }
    };

    class CInitVsrFoot_gettingMode : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().addStep(o().mSteps.mode); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evASLModeIs::kId)
                return OMTakeResult::NotConsumed;
            const char mode = static_cast<evASLModeIs&>(ev).mode;
            if (mode == 'a')
                return go(chart().gettingResolutionX, [this] {
                    o().mSteps.resolutionX->resetReadings();
                    o().addStep(o().mSteps.resolutionX);
                });
            if (mode == 'p')
                return go(chart().startingApplication, [this] {
                    info("gettingApplicationVersion");
                    o().queryVersion('E');
                });
            return OMTakeResult::Consumed;
        }
    };

    class CInitVsrFoot_startingApplication : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            info("startingApplication");
            o().addStep(o().mSteps.startApplication);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().gettingMode);
            return OMTakeResult::NotConsumed;
        }
    };

    // A resolution step: a failure marks the resolution failed.
    class CInitVsrFoot_resolutionStep : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandTimeout::kId:
                return go(chart().sendingCommandFailed, [this] { o().clearVersions(); });
            case evASLCommandFailed::kId:
                return go(chart().sendingCommandFailed, [this] { o().mResolutionFailed = true; });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CInitVsrFoot_gettingResolutionX : public CInitVsrFoot_resolutionStep {
    public:
        using CInitVsrFoot_resolutionStep::CInitVsrFoot_resolutionStep;
        void entryAction() override { info("gettingResolutionX"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLResolutionIs::kId)
                return go(chart().gettingResolutionY, [this] {
                    o().mSteps.resolutionY->resetReadings();
                    o().addStep(o().mSteps.resolutionY);
                });
            return CInitVsrFoot_resolutionStep::handleEvent(ev);
        }
    };

    class CInitVsrFoot_gettingResolutionY : public CInitVsrFoot_resolutionStep {
    public:
        using CInitVsrFoot_resolutionStep::CInitVsrFoot_resolutionStep;
        void entryAction() override { info("gettingResolutionY"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLResolutionIs::kId)
                return go(chart().initVsrFootIdle, [this] {
                    info("applicationStarted");
                    o().mCallback->applicationStarted();
                    o().finish();
                });
            return CInitVsrFoot_resolutionStep::handleEvent(ev);
        }
    };

    class CInitVsrFoot_terminationPrepared : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CInitVsrFoot_ROOT root { *this };
    CInitVsrFoot_working working { *this, root, OMInitial };
    CInitVsrFoot_initVsrFootIdle initVsrFootIdle { *this, working, OMInitial };
    CInitVsrFoot_idle idle { *this, initVsrFootIdle, OMInitial };
    CInitVsrFoot_sendingCommandFailed sendingCommandFailed { *this, initVsrFootIdle };
    CInitVsrFoot_initRunning initRunning { *this, working };
    CInitVsrFoot_gettingBootloaderVersion gettingBootloaderVersion { *this, initRunning, OMInitial };
    CInitVsrFoot_gettingHardwareVersion gettingHardwareVersion { *this, initRunning };
    CInitVsrFoot_gettingMode gettingMode { *this, initRunning };
    CInitVsrFoot_gettingResolutionX gettingResolutionX { *this, initRunning };
    CInitVsrFoot_gettingResolutionY gettingResolutionY { *this, initRunning };
    CInitVsrFoot_startingApplication startingApplication { *this, initRunning };
    CInitVsrFoot_terminationPrepared terminationPrepared { *this, root };
};

CInitVsrFoot::CInitVsrFoot(OMThread* thread, CVSRReader* reader, CVSRWriter* writer, const SSteps& steps)
    : OMReactive(thread)
    , CVsrCommand(reader, writer)
    , mSteps(steps)
{
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    mChart.make(*this);
}

CInitVsrFoot::~CInitVsrFoot() = default;

void CInitVsrFoot::post(OMEvent* event)
{
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

void CInitVsrFoot::addStep(CVsrCommand* command)
{
    if (mSteps.runner != nullptr && command != nullptr)
        mSteps.runner->addCommand(command, this);
}

void CInitVsrFoot::queryVersion(char letter)
{
    CGetVersion::setVersionType(letter);
    addStep(mSteps.version);
}

void CInitVsrFoot::clearVersions()
{
    if (mVersions != nullptr)
        mVersions->clear();
}

bool CInitVsrFoot::updateNecessary() { return mUpdateCheck != nullptr && mUpdateCheck->isUpdateNecessary(false); }

void CInitVsrFoot::execute(IVSRFootCB* callback, IVsrCommandExecutor* executor)
{
    mResolutionFailed = false;
    store(callback, executor);
    info("gettingApplicationVersion");
    queryVersion('E');
}

void CInitVsrFoot::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoPrepareTerminate(std::move(token)));
}

void CInitVsrFoot::commandDone() { post(new evASLCommandDone()); }
void CInitVsrFoot::commandFailed() { post(new evASLCommandFailed()); }
void CInitVsrFoot::commandTimeout() { post(new evASLCommandTimeout()); }
void CInitVsrFoot::modeIs(char mode) { post(new evASLModeIs(mode)); }
void CInitVsrFoot::resolutionIs(float value) { post(new evASLResolutionIs(value)); }
void CInitVsrFoot::pageSizeIs(std::uint8_t) { ZEL_ASSERT(false); }

bool CInitVsrFoot::isIdle() const { return mChart->initVsrFootIdle.isActive(); }
bool CInitVsrFoot::isRunning() const { return mChart->initRunning.isActive(); }
bool CInitVsrFoot::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

} // namespace ASL
