#include "axes/ffyi/ccmdffyposition.h"

#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdio>

namespace FFYI {

namespace {

    template <class C> void fail(C& command, const std::string& text)
    {
        command.trace(text, TCSI::eTraceError);
        command.notifyFailed();
    }

} // namespace

void CCmdFFYIsReverseFeed::doExecute()
{
    const auto state = CMsgFFYWorkFeedStateChanged::getLastState();
    if (state.get() == nullptr) {
        fail(*this, "CCmdFFYIsReverseFeed: current position is unknown");
        return;
    }
    const auto steps = state->getWorkFeedSteps();
    if (!steps) {
        fail(*this, "CCmdFFYIsReverseFeed: no valid current position");
        return;
    }
    if (*steps < 0)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdFFYMoveToVariableMm::doExecute()
{
    double target = 0.0;
    CMDI::CCmdSession* session = getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    if (variables == nullptr || !variables->getVariable(mPositionMm, target)) {
        float number = 0.0F;
        int used = 0;
        if (std::sscanf(mPositionMm.c_str(), "%f%n", &number, &used) != 1) {
            fail(*this, "Position-Variable: " + mPositionMm + " not defined!");
            return;
        }
        target = number;
    }
    send(static_cast<float>(target), 0);
    notifySuccessful();
}

void CCmdFFYPushPosition::doExecute()
{
    const auto state = CMsgFFYWorkFeedStateChanged::getLastState();
    if (state.get() == nullptr) {
        fail(*this, "CCmdFFYPushPosition: current position is unknown");
        return;
    }
    const auto steps = state->getWorkFeedSteps();
    CMDI::CCmdSession* session = getSession();
    if (!steps || session == nullptr) {
        fail(*this, "CCmdFFYPushPosition: no valid current position");
        return;
    }
    auto* context = session->findContext<CFFYPositionContext>();
    if (context == nullptr) {
        context = new CFFYPositionContext();
        session->addContext(context);
    }
    context->mPositions.push_back(*steps);
    notifySuccessful();
}

void CCmdFFYPopPosition::doExecute()
{
    CMDI::CCmdSession* session = getSession();
    auto* context = session != nullptr ? session->findContext<CCmdFFYPushPosition::CFFYPositionContext>() : nullptr;
    if (context == nullptr) {
        fail(*this, "No Position-Context available. Missing CCmdFFYPushPositionMm");
        return;
    }
    if (context->mPositions.empty()) {
        fail(*this, "FFYPopPosition: No Position on Stack");
        return;
    }
    const std::int32_t position = context->mPositions.back();
    context->mPositions.pop_back();
    if (CMsgFFYWorkFeedStateChanged::getLastWorkFeedSteps() != position)
        send(position, mBehavior);
    notifySuccessful();
}

void CCmdFFYWorkFeedMmToVariable::doExecute()
{
    const auto state = CMsgFFYWorkFeedStateChanged::getLastState();
    if (state.get() == nullptr) {
        fail(*this, "current position is unknown");
        return;
    }
    const auto mm = state->getWorkFeedMm();
    CMDI::CCmdSession* session = getSession();
    if (!mm || session == nullptr) {
        fail(*this, " no valid current position");
        return;
    }
    session->getVariableContext(true)->setVariable(mWorkFeedMm, *mm);
    notifySuccessful();
}

} // namespace FFYI
