#include "messaging/cmdi/icmd.h"

#include "messaging/cmdi/casyncrunner.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/cmdievents.h"
#include "messaging/cmdi/cmditrace.h"
#include "messaging/cmdi/ctracer.h"
#include "messaging/cmdi/cvariabletoattributestreamer.h"
#include "messaging/cmdi/icmdcb.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/tcsi/ctracearea.h"

namespace CMDI {

ICmd::ICmd() = default;

ICmd::~ICmd() = default;

void ICmd::readFrom(SERI::IInputStreamer& streamer)
{
    releaseBindings();
    const std::size_t before = streamer.getAliasList().size();
    streamAttributes(streamer);
    const SERI::TAliasList& aliases = streamer.getAliasList();
    for (std::size_t i = before; i < aliases.size(); ++i)
        mBindings.push_back(aliases[i]);
}

void ICmd::writeTo(SERI::IOutputStreamer& streamer) { streamAttributes(streamer); }

bool ICmd::applyVariables()
{
    if (mBindings.empty())
        return true;
    CVariableToAttributeStreamer streamer(*this);
    for (const TBinding& binding : mBindings) {
        if (binding.isEmpty())
            continue;
        streamer.readSimpleAttribute(*binding);
        if (!streamer.isValueSet()) {
            trace(streamer.getErrorText(), TCSI::eTraceError);
            return false;
        }
    }
    return true;
}

TCSI::CTraceArea& ICmd::getTraceArea() const
{
    if (mSession != nullptr && mSession->getTraceArea() != nullptr)
        return *mSession->getTraceArea();
    return CMDI::getTraceArea();
}

void ICmd::execute(ICmdCB* callback)
{
    mCallback = callback;
    if (mSession != nullptr)
        mSession->setCurrentCommand(this);
    traceProgress("executing:  ", TCSI::eTraceInfo);
    if (mSession != nullptr)
        mSession->changeDepth(+1);
    if (!mRunner) {
        // setSession was never called: the program's fault.
        reportAssertion("icmd", 118);
        return;
    }
    if (!mRunner->gen(new evCMDIDoExecute()))
        reportAssertion("icmd", 118);
}

void ICmd::notifySuccessful() { report(true); }

void ICmd::notifyFailed() { report(false); }

void ICmd::report(bool successful)
{
    if (mSession != nullptr) {
        mSession->clearCurrentCommand(this);
        mSession->changeDepth(-1);
    }
    if (mRunner)
        mRunner->cancelTimeout();
    else
        reportAssertion("icmd", successful ? 743 : 718);
    if (successful)
        traceProgress("successful: ", TCSI::eTraceInfo);
    else
        traceProgress("failed:     ", TCSI::eTraceWarning);
    ICmdCB* callback = mCallback;
    mCallback = nullptr;
    if (callback != nullptr) {
        if (successful)
            callback->postSuccessful();
        else
            callback->postFailed();
    }
}

void ICmd::setSession(CCmdSession* session)
{
    if (session == nullptr) {
        reportAssertion("icmd", 646);
        return;
    }
    mSession = session;
    if (!mRunner) {
        mRunner = std::make_unique<CAsyncRunner>(*this, session->getThread());
        if (!mRunner->startBehavior())
            reportAssertion("icmd", 652);
    }
    onSessionSet();
}

void ICmd::cancel()
{
    if (mSession != nullptr)
        mSession->clearCurrentCommand(this);
    mCallback = nullptr;
    if (mRunner)
        mRunner->cancelTimeout();
    onCancel();
}

void ICmd::startTimeout(std::int32_t milliseconds)
{
    if (!mRunner) {
        reportAssertion("icmd", 780);
        return;
    }
    if (milliseconds <= 0)
        reportAssertion("icmd", 781);
    if (!mRunner->gen(new evCMDIWaitForTimeout(milliseconds)))
        reportAssertion("icmd", 781);
}

void ICmd::trace(const std::string& text, std::int32_t level)
{
    if (mSession == nullptr)
        return;
    TCSI::CTraceArea& area = getTraceArea();
    if (!area.isEnabled(level))
        return;
    traceText(area, level, std::string(getClassName()) + ": " + text);
}

void ICmd::traceProgress(const char* what, std::int32_t level)
{
    TCSI::CTraceArea& area = getTraceArea();
    if (!area.isEnabled(level))
        return;
    const std::int32_t depth = mSession != nullptr ? mSession->getDepth() : 0;
    std::string text(static_cast<std::size_t>(3 * depth), ' ');
    text += what;
    text += CTracer::render(*this, tracesNestedCommands());
    traceText(area, level, text);
}

} // namespace CMDI
