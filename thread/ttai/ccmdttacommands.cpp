/*
 * Carries out the stepper's script commands by sending a request message and, where a result is
 * awaited, listening for stepper state reports. A waiting command makes all its checks first,
 * attaches its receiver, sends, and then ends from the receiver, from a cancel or, for the tension
 * command, from a time-out; those paths detach the receiver again. Push and pop work on a position
 * list held by the command session, so the positions outlive the single commands.
 */
#include "thread/ttai/ccmdttacommands.h"

#include "frame/ossi/ossiassert.h"
#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace TTAI {

namespace {

    // The channel keeps its last report, so null means that none has come yet.
    bool stepperHasReported() { return CMsgTTAStepperStateChanged::getLastStepperState().get() != nullptr; }

    // Writes the reason as an error line before ending the command. Paths that call notifyFailed
    // directly leave no such line.
    template <class C> void fail(C& command, const std::string& text)
    {
        command.trace(text, TCSI::eTraceError);
        command.notifyFailed();
    }

} // namespace

void CCmdTTAScriptStateChanged::doExecute()
{
    send(mState);
    notifySuccessful();
}

CCmdTTASetThreadTension::CSetThreadTensionReceiver::CSetThreadTensionReceiver(CCmdTTASetThreadTension& command)
    : mCommand(command)
{
}

void CCmdTTASetThreadTension::CSetThreadTensionReceiver::onMessage(const CMsgTTAStepperStateChanged& message)
{
    if (!mCommand.isRunning())
        return;
    // With mThreadTension 10, a report of state 0 leaves the command waiting and one of state 10
    // ends it.
    if (mCommand.mThreadTension != -1 && message.mTensionState != mCommand.mThreadTension)
        return;
    // Detached before the success is told, so a further report cannot reach a command that has
    // already ended.
    mCommand.stopWaiting();
    mCommand.notifySuccessful();
}

CCmdTTASetThreadTension::CCmdTTASetThreadTension() = default;

CCmdTTASetThreadTension::~CCmdTTASetThreadTension() = default;

void CCmdTTASetThreadTension::prepare()
{
    // A new receiver starts out attached. It is detached here so that reports are not heard before
    // doExecute asks for them.
    if (mReceiver == nullptr) {
        mReceiver = std::make_unique<CSetThreadTensionReceiver>(*this);
        mReceiver->detachFromChannel();
    }
}

void CCmdTTASetThreadTension::doExecute()
{
    if (!stepperHasReported() || mTimeOut == 0) {
        notifyFailed();
        return;
    }
    // Does nothing when the receiver already exists, so doExecute also works without an earlier
    // prepare.
    prepare();
    // Attached before the request goes out; otherwise a quick answer could be missed.
    mReceiver->attachToChannel();
    send(mThreadTension);
    if (mTimeOut > 0)
        startTimeout(mTimeOut);
}

void CCmdTTASetThreadTension::onTimeout()
{
    // A time-out that arrives after the command has ended must not tell a second result.
    if (!isRunning())
        return;
    stopWaiting();
    notifyFailed();
}

void CCmdTTASetThreadTension::onCancel() { stopWaiting(); }

void CCmdTTASetThreadTension::stopWaiting()
{
    // The receiver is still null when the command is cancelled before it ever waited.
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
}

CCmdTTAStepperMoveToPosition::CStateReceiver::CStateReceiver(CCmdTTAStepperMoveToPosition& command)
    : mCommand(command)
{
}

void CCmdTTAStepperMoveToPosition::CStateReceiver::onMessage(const CMsgTTAStepperStateChanged& message)
{
    // A report without a position is an empty optional, which equals no number, so the wait goes
    // on.
    if (message.getPositionSteps() != mCommand.mPositionSteps || !mCommand.isRunning())
        return;
    mCommand.stopWaiting();
    mCommand.notifySuccessful();
}

CCmdTTAStepperMoveToPosition::CCmdTTAStepperMoveToPosition() = default;

CCmdTTAStepperMoveToPosition::CCmdTTAStepperMoveToPosition(std::int32_t positionSteps)
    : mPositionSteps(positionSteps)
{
}

CCmdTTAStepperMoveToPosition::~CCmdTTAStepperMoveToPosition() = default;

void CCmdTTAStepperMoveToPosition::doExecute()
{
    if (!stepperHasReported()) {
        notifyFailed();
        return;
    }
    // The constructor already attaches the receiver; only a repeated execution has to attach it by
    // hand.
    if (mReceiver == nullptr)
        mReceiver = std::make_unique<CStateReceiver>(*this);
    else
        mReceiver->attachToChannel();
    send(mPositionSteps);
}

void CCmdTTAStepperMoveToPosition::onCancel() { stopWaiting(); }

void CCmdTTAStepperMoveToPosition::stopWaiting()
{
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
}

CCmdTTAStepperMoveToVariable::CStateReceiver::CStateReceiver(CCmdTTAStepperMoveToVariable& command)
    : mCommand(command)
{
}

void CCmdTTAStepperMoveToVariable::CStateReceiver::onMessage(const CMsgTTAStepperStateChanged& message)
{
    if (!message.hasPositionSteps() || !mCommand.isRunning())
        return;
    CMDI::CCmdSession* session = mCommand.getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    // Serves only to ask whether the variable exists. A literal such as "250.7" names no variable,
    // and none is created for it.
    double known = 0.0;
    if (variables != nullptr && variables->getVariable(mCommand.mPositionSteps, known))
        variables->setVariable(mCommand.mPositionSteps, static_cast<double>(*message.getPositionSteps()));
    mCommand.stopWaiting();
    mCommand.notifySuccessful();
}

CCmdTTAStepperMoveToVariable::CCmdTTAStepperMoveToVariable() = default;

CCmdTTAStepperMoveToVariable::~CCmdTTAStepperMoveToVariable() = default;

void CCmdTTAStepperMoveToVariable::doExecute()
{
    if (!stepperHasReported()) {
        notifyFailed();
        return;
    }
    double target = 0.0;
    CMDI::CCmdSession* session = getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    // A session variable of that name wins; the text is read as a number only when there is none.
    if (variables == nullptr || !variables->getVariable(mPositionSteps, target)) {
        float number = 0.0F;
        int used = 0;
        // Reads a leading number, so "300steps" gives 300. %n does not count in the return value,
        // hence the comparison with 1.
        if (std::sscanf(mPositionSteps.c_str(), "%f%n", &number, &used) != 1) {
            fail(*this, "Position-Variable: " + mPositionSteps + " not defined!");
            return;
        }
        target = number;
    }
    // Covers both sources, a variable and the text "nan". NaN would pass through the clamp, and
    // converting it to an integer is undefined.
    if (std::isnan(target)) {
        fail(*this, "Position-Variable: " + mPositionSteps + " not defined!");
        return;
    }
    if (mReceiver == nullptr)
        mReceiver = std::make_unique<CStateReceiver>(*this);
    else
        mReceiver->attachToChannel();
    // A target beyond what a position holds is taken as the nearest end;
    // the handler limits it to its range.
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    // A double holds both ends exactly, so the clamped value fits the cast, which drops the
    // fraction: 250.7 is sent as 250.
    send(static_cast<std::int32_t>(std::clamp(target, kLowest, kHighest)));
}

void CCmdTTAStepperMoveToVariable::onCancel() { stopWaiting(); }

void CCmdTTAStepperMoveToVariable::stopWaiting()
{
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
}

void CCmdTTAStepperPushPosition::doExecute()
{
    const auto state = CMsgTTAStepperStateChanged::getLastStepperState();
    if (state.get() == nullptr) {
        notifyFailed();
        return;
    }
    CMDI::CCmdSession* session = getSession();
    if (!state->hasPositionSteps() || session == nullptr) {
        fail(*this, "Current Position is not available");
        return;
    }
    // The first push of a session creates the list; later pushes and pops find the same one.
    auto* context = session->findContext<CTTAPositionContext>();
    if (context == nullptr) {
        context = new CTTAPositionContext();
        session->addContext(context);
    }
    context->mPositions.push_back(*state->getPositionSteps());
    notifySuccessful();
}

CCmdTTAStepperPopPosition::CCmdTTAStepperPopPosition() = default;

CCmdTTAStepperPopPosition::~CCmdTTAStepperPopPosition() = default;

OMThread* CCmdTTAStepperPopPosition::getThread() const
{
    return getSession() != nullptr ? getSession()->getThread() : nullptr;
}

void CCmdTTAStepperPopPosition::doExecute()
{
    if (!stepperHasReported()) {
        notifyFailed();
        return;
    }
    CMDI::CCmdSession* session = getSession();
    auto* context
        = session != nullptr ? session->findContext<CCmdTTAStepperPushPosition::CTTAPositionContext>() : nullptr;
    // No context means that nothing was ever pushed in this session; an empty list, checked next,
    // means that everything pushed was already taken.
    if (context == nullptr) {
        fail(*this, "No Position-Context available. Missing CCmdTTAStepperPushPosition");
        return;
    }
    if (context->mPositions.empty()) {
        fail(*this, "No Position on Stack");
        return;
    }
    const std::int32_t position = context->mPositions.front();
    // Removed before the move starts, so a move that fails or is cancelled does not bring the
    // position back.
    context->mPositions.pop_front();
    // One inner move at a time: onCancel and onInnerDone clear mInner before another pop may run.
    ZEL_ASSERT(mInner == nullptr);
    mInner = std::make_unique<CCmdTTAStepperMoveToPosition>(position);
    mInner->prepare();
    mInner->setSession(session);
    // Passing this as the callback brings the inner move's end back through onSuccessful or
    // onFailed.
    mInner->execute(this);
}

void CCmdTTAStepperPopPosition::onCancel()
{
    if (mInner != nullptr) {
        mInner->cancel();
        mInner.reset();
    }
}

void CCmdTTAStepperPopPosition::onInnerDone()
{
    if (mInner != nullptr) {
        mInner->cancel();
        mInner.reset();
    }
    if (isRunning())
        notifySuccessful();
}

} // namespace TTAI
