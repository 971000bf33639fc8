/*
 * Runs the script commands that move the needle position X, stack its positions and copy it into a
 * session variable. A move turns its target into steps, checks it against the latest kept state,
 * sends it and stays open until a state reports exactly that step count. Push and pop share a
 * stack of mm values held in a session context, and a pop drives an inner mm move of its own.
 * Without a state that knows the position, pushing and reading fail, whereas a move needs only the
 * state's range.
 */
#include "axes/npxi/ccmdnpxposition.h"

#include "frame/ossi/ossiassert.h"
#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <cmath>

namespace NPXI {

namespace {

    constexpr const char* kNotInitialized = "NPX not yet initialized. Missing CMsgNPXStateChanged";

    // The session variable, or none; the context is not created.
    std::optional<double> variableOf(CMDI::ICmd& command, const std::string& name)
    {
        CMDI::CCmdSession* session = command.getSession();
        CMDI::CCmdSession::CVariableContext* variables
            = session != nullptr ? session->getVariableContext(false) : nullptr;
        double value = 0.0;
        if (variables == nullptr || !variables->getVariable(name, value))
            return std::nullopt;
        return value;
    }

    // Used by the pop and the variable read; the moves and the push fail without tracing an error.
    void fail(CMDI::ICmd& command, const char* text)
    {
        command.trace(text, TCSI::eTraceError);
        command.notifyFailed();
    }

} // namespace

// ---- CNPXMoveCmd ----------------------------------------------------------------

void CNPXMoveCmd::moveTo(std::optional<std::int32_t> expected)
{
    const auto state = CMsgNPXStateChanged::getLastState();
    if (!expected || state.get() == nullptr) {
        mCommand.notifyFailed();
        return;
    }
    // The two limits are ordered first, so the range check also holds for a state whose MinSteps
    // is the larger one.
    const std::int32_t lo = std::min(state->mMinSteps, state->mMaxSteps);
    const std::int32_t hi = std::max(state->mMinSteps, state->mMaxSteps);
    // The handler would clamp such a target, and no state would report it.
    if (*expected < lo || *expected > hi) {
        mCommand.notifyFailed();
        return;
    }
    // An unknown position compares unequal to the target, so the move is then sent rather than
    // taken as done.
    if (state->getPositionSteps() == expected) {
        mCommand.notifySuccessful();
        return;
    }
    // The target and the receiver are in place before the send, so a state that answers the move
    // at once is not missed.
    mExpected = *expected;
    if (mReceiver == nullptr)
        mReceiver = std::make_unique<CStateReceiver>(*this);
    else
        mReceiver->attachToChannel();
    sendMove(mExpected);
}

void CNPXMoveCmd::stopWaiting()
{
    // Called from within the receiver's own onMessage through onState, so the receiver is detached
    // and kept for the next run, not destroyed.
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
}

void CNPXMoveCmd::onState(const CMsgNPXStateChanged& message)
{
    // A state without a position differs from every target and keeps the command waiting, as does
    // a step count passed on the way.
    if (!mCommand.isRunning() || message.getPositionSteps() != mExpected)
        return;
    stopWaiting();
    mCommand.notifySuccessful();
}

// ---- the moves --------------------------------------------------------------------

void CCmdNPXMoveToPositionMm::doExecute() { moveTo(CMsgNPXStateChanged::mmToSteps(mMm)); }

void CCmdNPXMoveToVariableMm::doExecute()
{
    // A missing variable becomes a missing target, which moveTo turns into a failure.
    const auto value = variableOf(*this, mVariable);
    moveTo(value ? CMsgNPXStateChanged::mmToSteps(static_cast<float>(*value)) : std::nullopt);
}

void CCmdNPXMoveToVariableSteps::doExecute()
{
    const auto value = variableOf(*this, mVariable);
    // A value beyond the 32-bit range is no step count.
    if (!value || !std::isfinite(*value) || std::fabs(*value) >= 2147483648.0) {
        notifyFailed();
        return;
    }
    // The fraction is cut towards zero, so -2.7 moves to step -2. The check above must come first,
    // as converting a double outside the integer's range is undefined.
    moveTo(static_cast<std::int32_t>(std::trunc(*value)));
}

// ---- push and pop -------------------------------------------------------------------

void CCmdNPXPushPositionMm::doExecute()
{
    const auto state = CMsgNPXStateChanged::getLastState();
    const auto steps = state.get() != nullptr ? state->getPositionSteps() : std::nullopt;
    CMDI::CCmdSession* session = getSession();
    if (!steps || session == nullptr) {
        notifyFailed();
        return;
    }
    // Stored in mm, not steps, so a later pop converts it with the mapping that is valid then.
    const float mm = state->getMapping().stepsToMm(*steps);
    // The first push of a session creates the stack; later pushes and pops find the same one.
    auto* context = session->findContext<CNPXPositionContext>();
    if (context == nullptr) {
        context = new CNPXPositionContext();
        session->addContext(context);
    }
    context->mPositions.push_back(mm);
    notifySuccessful();
}

CCmdNPXPopPositionMm::CCmdNPXPopPositionMm() = default;

CCmdNPXPopPositionMm::~CCmdNPXPopPositionMm() = default;

void CCmdNPXPopPositionMm::doExecute()
{
    CMDI::CCmdSession* session = getSession();
    auto* context = session != nullptr ? session->findContext<CCmdNPXPushPositionMm::CNPXPositionContext>() : nullptr;
    if (context == nullptr) {
        fail(*this, "No Position-Context available. Missing CCmdNPXPushPositionMm");
        return;
    }
    if (context->mPositions.empty()) {
        fail(*this, "No Position on Stack");
        return;
    }
    ZEL_ASSERT(mInner == nullptr);
    const float mm = context->mPositions.back();
    // The position leaves the stack before the move starts, so it is gone even when the move fails
    // or is cancelled.
    context->mPositions.pop_back();
    mInner = std::make_unique<CCmdNPXMoveToPositionMm>();
    mInner->mMm = mm;
    mInner->mBehavior = mBehavior;
    mInner->prepare();
    mInner->setSession(session);
    // Passing this as the holder brings the inner move's end back to onSuccessful or onFailed, and
    // both lead to endInner.
    mInner->execute(this);
}

void CCmdNPXPopPositionMm::onCancel()
{
    if (mInner != nullptr) {
        mInner->cancel();
        mInner.reset();
    }
}

void CCmdNPXPopPositionMm::endInner()
{
    // After onCancel there is no inner move left, so a late end of it reports no success.
    if (mInner == nullptr)
        return;
    mInner->cancel();
    mInner.reset();
    notifySuccessful();
}

// ---- CCmdNPXPositionMmToVariable ----------------------------------------------------

void CCmdNPXPositionMmToVariable::doExecute()
{
    const auto state = CMsgNPXStateChanged::getLastState();
    const auto steps = state.get() != nullptr ? state->getPositionSteps() : std::nullopt;
    CMDI::CCmdSession* session = getSession();
    // An empty variable name and a missing session are reported with the same text as a missing
    // position.
    if (mVariable.empty() || !steps || session == nullptr) {
        fail(*this, kNotInitialized);
        return;
    }
    session->getVariableContext(true)->setVariable(mVariable, state->getMapping().stepsToMm(*steps));
    notifySuccessful();
}

} // namespace NPXI
