#include "axes/ffxi/ccmdffxposition.h"

#include "frame/ossi/ossiassert.h"
#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

namespace FFXI {

namespace {

    void fail(CMDI::ICmd& command, const char* text)
    {
        command.trace(text, TCSI::eTraceError);
        command.notifyFailed();
    }

} // namespace

// ---- CCmdFFXSetWorkFeedMm ------------------------------------------------------------

CCmdFFXSetWorkFeedMm::CCmdFFXSetWorkFeedMm() = default;

CCmdFFXSetWorkFeedMm::~CCmdFFXSetWorkFeedMm() = default;

void CCmdFFXSetWorkFeedMm::doExecute()
{
    const auto target = CMsgFFXWorkFeedStateChanged::mmToSteps(mMm);
    if (!target) {
        fail(*this, "FFX not yet initialized. Missing CMsgFFXWorkFeedStateChanged");
        return;
    }
    if (CMsgFFXWorkFeedStateChanged::getLastWorkFeedSteps() == target) {
        notifySuccessful();
        return;
    }
    mTarget = *target;
    if (mReceiver == nullptr)
        mReceiver = std::make_unique<CStateReceiver>(*this);
    else
        mReceiver->attachToChannel();
    send(mTarget, 0);
}

void CCmdFFXSetWorkFeedMm::CStateReceiver::onMessage(const CMsgFFXWorkFeedStateChanged& message)
{
    if (!mCommand.isRunning() || message.getWorkFeedSteps() != mCommand.mTarget)
        return;
    mCommand.stopWaiting();
    mCommand.notifySuccessful();
}

void CCmdFFXSetWorkFeedMm::onCancel() { stopWaiting(); }

void CCmdFFXSetWorkFeedMm::stopWaiting()
{
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
}

// ---- push and pop -------------------------------------------------------------------

void CCmdFFXPushPositionMm::doExecute()
{
    const auto state = CMsgFFXWorkFeedStateChanged::getLastState();
    const auto steps = state.get() != nullptr ? state->getWorkFeedSteps() : std::nullopt;
    CMDI::CCmdSession* session = getSession();
    if (!steps || session == nullptr) {
        notifyFailed();
        return;
    }
    auto* context = session->findContext<CFFXPositionContext>();
    if (context == nullptr) {
        context = new CFFXPositionContext();
        session->addContext(context);
    }
    context->mPositions.push_back(state->getMapping().stepsToMm(*steps));
    notifySuccessful();
}

CCmdFFXPopPositionMm::CCmdFFXPopPositionMm() = default;

CCmdFFXPopPositionMm::~CCmdFFXPopPositionMm() = default;

void CCmdFFXPopPositionMm::doExecute()
{
    CMDI::CCmdSession* session = getSession();
    auto* context = session != nullptr ? session->findContext<CCmdFFXPushPositionMm::CFFXPositionContext>() : nullptr;
    if (context == nullptr) {
        fail(*this, "No Position-Context available. Missing CCmdFFXPushPositionMm");
        return;
    }
    if (context->mPositions.empty()) {
        fail(*this, "No Position on Stack");
        return;
    }
    ZEL_ASSERT(mMove == nullptr);
    mMove = std::make_unique<CCmdFFXSetWorkFeedMm>();
    mMove->mMm = context->mPositions.back();
    context->mPositions.pop_back();
    mMove->prepare();
    mMove->setSession(session);
    mMove->execute(this);
}

void CCmdFFXPopPositionMm::onCancel()
{
    if (mMove != nullptr) {
        mMove->cancel();
        mMove.reset();
    }
}

void CCmdFFXPopPositionMm::endMove()
{
    if (mMove == nullptr)
        return;
    mMove->cancel();
    mMove.reset();
    notifySuccessful();
}

} // namespace FFXI
