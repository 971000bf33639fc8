/*
 * Runs the presser-foot script commands: one copies the last kept stepper position into a session
 * variable, the others send a move message and wait. A waiting command puts its receiver on the
 * state channel before sending; a state then reaches onState, which asks the command's isDone and
 * reports success. The step move compares the position with its target, while the mm and variable
 * moves accept any standing state. Positions given as text go through the leading-number helpers
 * when no variable of that name can be read.
 */
#include "axes/pfpi/ccmdpfpstepper.h"

#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace PFPI {

namespace {

    bool stands(const CMsgPFPStepperStateChanged& message) { return message.getPositionSteps().has_value(); }

    // The leading number of the text; none when it does not start with one.
    std::optional<double> leadingDouble(const std::string& text)
    {
        const char* begin = text.c_str();
        char* end = nullptr;
        const double value = std::strtod(begin, &end);
        // Besides text without a number this turns away "inf", "nan" and an overflow such as
        // "1e999"; "-0.75mm" gives -0.75.
        if (end == begin || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // Parsing stops at the first character that is no digit, so "7.9" gives 7. Text beyond the
    // 32-bit range is clamped: "3000000000" gives 2147483647, and the limits strtoll returns on
    // its own overflow end at the same bounds.
    std::optional<std::int32_t> leadingInteger(const std::string& text)
    {
        const char* begin = text.c_str();
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(begin, &end, 10);
        if (end == begin)
            return std::nullopt;
        constexpr long long lo = std::numeric_limits<std::int32_t>::min();
        constexpr long long hi = std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(value < lo ? lo : value > hi ? hi : value);
    }

} // namespace

// ---- CPFPMoveCmd ----------------------------------------------------------------

void CPFPMoveCmd::listen()
{
    if (mReceiver == nullptr)
        mReceiver = std::make_unique<CStateReceiver>(*this);
    else
        mReceiver->attachToChannel();
}

void CPFPMoveCmd::stopListening()
{
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
}

void CPFPMoveCmd::onState(const CMsgPFPStepperStateChanged& message)
{
    // A receiver left on the channel by detachWhenDone() still gets states after its command has
    // ended; they stop here.
    if (!mCommand.isRunning() || !isDone(message))
        return;
    if (detachWhenDone())
        stopListening();
    mCommand.notifySuccessful();
}

// ---- CCmdPFPCurrentPositionToVariable -------------------------------------------

void CCmdPFPCurrentPositionToVariable::doExecute()
{
    CMDI::CCmdSession* session = getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    const auto state = CMsgPFPStepperStateChanged::getLastState();
    const auto steps = state.get() != nullptr ? state->getPositionSteps() : std::nullopt;
    if (variables == nullptr || !steps) {
        notifyFailed();
        return;
    }
    variables->setVariable(mVariable, *steps);
    notifySuccessful();
}

// ---- the moves ------------------------------------------------------------------

void CCmdPFPStepperMoveToPosition::doExecute()
{
    const auto state = CMsgPFPStepperStateChanged::getLastState();
    // An empty position equals no number, so a moving stepper is sent the message even when it is
    // already heading for the target.
    if (state.get() != nullptr && state->getPositionSteps() == mPositionSteps) {
        notifySuccessful();
        return;
    }
    // Listening comes first so that a state set off by the send cannot be missed.
    listen();
    send(mPositionSteps);
}

bool CCmdPFPStepperMoveToPosition::isDone(const CMsgPFPStepperStateChanged& message) const
{
    return message.getPositionSteps() == mPositionSteps;
}

void CCmdPFPStepperMoveToPositionMm::doExecute()
{
    startTimeout(kTimeoutMs);
    listen();
    send(mPositionMm);
}

void CCmdPFPStepperMoveToPositionMm::onTimeout()
{
    stopListening();
    notifySuccessful();
}

bool CCmdPFPStepperMoveToPositionMm::isDone(const CMsgPFPStepperStateChanged& message) const { return stands(message); }

std::optional<double> CPFPVariableMoveCmd::variableOf(const std::string& name) const
{
    CMDI::CCmdSession* session = mCommand.getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    double value = 0.0;
    if (variables == nullptr || !variables->getVariable(name, value))
        return std::nullopt;
    return value;
}

void CPFPVariableMoveCmd::failUndefined(const std::string& name)
{
    mCommand.trace("Position-Variable: " + name + " not defined!", TCSI::eTraceError);
    mCommand.notifyFailed();
}

bool CPFPVariableMoveCmd::isDone(const CMsgPFPStepperStateChanged& message) const { return stands(message); }

void CCmdPFPStepperMoveToVariableMm::doExecute()
{
    std::optional<double> mm = variableOf(mPositionMm);
    if (!mm)
        mm = leadingDouble(mPositionMm);
    if (!mm) {
        failUndefined(mPositionMm);
        return;
    }
    listen();
    send(*mm);
}

void CCmdPFPStepperMoveToVariablePosition::doExecute()
{
    // A variable that exists but is infinite or not a number leaves steps empty and fails the
    // command; the text is not tried then.
    std::optional<std::int32_t> steps;
    if (const auto value = variableOf(mPosition)) {
        // Truncated toward zero; beyond the 32-bit range it is clamped.
        constexpr double lo = std::numeric_limits<std::int32_t>::min();
        constexpr double hi = std::numeric_limits<std::int32_t>::max();
        // The clamp precedes the cast because converting a double outside the integer's range is
        // undefined. -2.7 becomes -2 and 3e9 becomes 2147483647.
        if (std::isfinite(*value))
            steps = static_cast<std::int32_t>(std::trunc(*value < lo ? lo : *value > hi ? hi : *value));
    } else {
        steps = leadingInteger(mPosition);
    }
    if (!steps) {
        failUndefined(mPosition);
        return;
    }
    listen();
    send(*steps);
}

} // namespace PFPI
