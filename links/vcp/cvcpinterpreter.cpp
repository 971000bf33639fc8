#include "links/vcp/cvcpinterpreter.h"

#include "frame/ossi/ossiassert.h"
#include "links/vcp/cvcp_sp.h"
#include "links/vcp/cvcphandler.h"
#include "links/vcp/cvcplogger.h"
#include "links/vcp/vcpevents.h"
#include "links/vcp/vcptrace.h"
#include "oxf/OMChart.h"

#include <utility>

namespace VCP {

namespace {
    constexpr std::int32_t kLowerThreadItem = 36;
    constexpr std::int32_t kUpperThreadItem = 34;
} // namespace

// ROOT { idle (initial), started, stopping, restartPending }
struct CVCPInterpreter::CAppScript::Chart : OMChart<CVCPInterpreter::CAppScript, Chart> {
    using OMChart::OMChart;

    class CAppScript_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CAppScript_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evVCPStart::kId)
                return go(chart().started);
            return OMTakeResult::NotConsumed;
        }
    };

    class CAppScript_started : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().startScript(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evVCPStop::kId)
                return go(chart().stopping);
            // A script that could not be loaded goes back to idle; one that
            // ended by itself stays here until the next stop.
            if (ev.getId() == evVCPScriptTerminated::kId && std::exchange(o().mLoadFailed, false))
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CAppScript_stopping : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().stopScript(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evVCPStart::kId)
                return go(chart().restartPending);
            if (ev.getId() == evVCPScriptTerminated::kId)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CAppScript_restartPending : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            traceText(TCSI::eTraceWarning, "Application: " + o().mName + " restarting pending");
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evVCPStop::kId)
                return go(chart().stopping);
            if (ev.getId() == evVCPScriptTerminated::kId)
                return go(chart().started);
            return OMTakeResult::NotConsumed;
        }
    };

    CAppScript_ROOT root { *this };
    CAppScript_idle idle { *this, root, OMInitial };
    CAppScript_started started { *this, root };
    CAppScript_stopping stopping { *this, root };
    CAppScript_restartPending restartPending { *this, root };
};

CVCPInterpreter::CAppScript::CAppScript(const std::string& name, OMThread* thread)
    : OMReactive(thread)
    , mName(name)
{
    mChart.make(*this);
}

CVCPInterpreter::CAppScript::~CAppScript()
{
    // A script still running ends without telling anybody.
    if (mExecuter != nullptr)
        std::exchange(mExecuter, nullptr)->terminateScript();
}

const char* CVCPInterpreter::CAppScript::getStateName() const
{
    const Chart& c = *mChart;
    if (c.started.isActive())
        return "started";
    if (c.stopping.isActive())
        return "stopping";
    if (c.restartPending.isActive())
        return "restartPending";
    return c.idle.isActive() ? "idle" : "";
}

void CVCPInterpreter::CAppScript::post(OMEvent* ev)
{
    if (!gen(ev))
        ZEL_ASSERT(false);
}

void CVCPInterpreter::CAppScript::postStart() { post(new evVCPStart()); }

void CVCPInterpreter::CAppScript::postStop() { post(new evVCPStop()); }

void CVCPInterpreter::CAppScript::startScript()
{
    traceText(TCSI::eTraceWarning, "Application: " + mName + " started");
    const std::string file = mName + "scripts.zip|enter.xml";
    auto* executer = new CMDI::CCmdExecuter(getThread());
    if (executer->loadScriptFile(file)) {
        mExecuter = executer;
        executer->executeScript(this, true);
        return;
    }
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(
        std::int32_t { 1 }, "Failed to load script: " + file);
    executer->terminateScript();
    mLoadFailed = true;
    post(new evVCPScriptTerminated());
}

void CVCPInterpreter::CAppScript::stopScript()
{
    if (mExecuter != nullptr)
        mExecuter->setVariable("$abort", 1.0);
    else
        post(new evVCPScriptTerminated());
}

void CVCPInterpreter::CAppScript::ended(const char* how)
{
    traceText(TCSI::eTraceWarning, "Application: " + mName + how);
    mExecuter = nullptr;
    post(new evVCPScriptTerminated());
}

void CVCPInterpreter::CAppScript::onCmdExecuterFailed() { ended(" terminated with failure"); }

void CVCPInterpreter::CAppScript::onCmdExecuterSuccessful() { ended(" terminated successfully"); }

CVCPInterpreter::CVCPInterpreter(OMThread* thread)
    : mThread(thread)
{
}

CVCPInterpreter::~CVCPInterpreter()
{
    // A script still running ends without an answer.
    while (!mScriptAnswers.empty())
        mScriptAnswers.front()->abandon();
}

CVCPInterpreter::CAppScript* CVCPInterpreter::findScript(const std::string& name) const
{
    for (const auto& script : mScripts) {
        if (script->getName() == name)
            return script.get();
    }
    return nullptr;
}

void CVCPInterpreter::onMessage(const VCPI::CMsgVCPPackage& message)
{
    const VCPI::CVCPPackagePtr package = message.getPackage();
    if (package.isNull() || !package->isValid())
        return;
    if (package->getDestination() != VCPI::CVCPPackage::kMachine)
        return;
    const std::int32_t protocol = package->getProtocolId();
    if (protocol == 0) {
        CVCP_CMP().handle(package);
    } else if (protocol == 1) {
        CVCP_SP(mWriteRequests, mScriptAnswers, mThread).handle(package);
    } else {
        traceText(TCSI::eTraceError, "Unknown ProtocolID: " + std::to_string(protocol) + " received");
        const std::int32_t source = package->getSource();
        std::string answer { '\xAA', '\x20', '\x00', '\x01', '\x00', '\x00' };
        answer.push_back(static_cast<char>(source / 128));
        answer.push_back(static_cast<char>(source % 128));
        answer.push_back(static_cast<char>(kUnknownProtocolError));
        VCPI::CMsgVCPPackage::CMsgVCPPackageSender::send(VCPI::makePackage(std::move(answer)));
    }
}

void CVCPInterpreter::onMessage(const VCPI::CMsgVCPAppConnected& message)
{
    CAppScript* script = findScript(message.mApp);
    if (!message.mConnected) {
        if (script != nullptr) {
            logEntry("Tarvolenzia Stop");
            script->postStop();
        }
        return;
    }
    if (script == nullptr) {
        mScripts.push_back(std::make_unique<CAppScript>(message.mApp, mThread));
        script = mScripts.back().get();
        if (!script->startBehavior())
            ZEL_ASSERT(false);
    }
    logEntry("Tarvolenzia Start");
    script->postStart();
}

void CVCPInterpreter::onMessage(const MACI::CMsgMACSystemModeChanged&)
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    if (subMode != kThreadRegulatorSubMode)
        return;
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(kLowerThreadItem, true, false);
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(kUpperThreadItem, true, false);
}

} // namespace VCP
