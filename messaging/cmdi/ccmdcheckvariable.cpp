#include "messaging/cmdi/ccmdcheckvariable.h"

#include "trace/tcsi/tracetypes.h"

namespace CMDI {

namespace {

    // Observe and, with a positive limit, arm the timeout.
    template <class C> void waitFor(C& command, CCmdSession::CVariableContext& variables)
    {
        command.startObserving(variables);
        if (command.mTimeoutMs > 0)
            command.startTimeout(command.mTimeoutMs);
    }

    template <class C> void succeed(C& command)
    {
        command.stopObserving();
        command.notifySuccessful();
    }

} // namespace

// ---- CCmdCheckVariable ----------------------------------------------------------

void CCmdCheckVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr) {
        trace("No Variable-Context available. Missing CCmdSetVariable", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    if (variables->isVariableEqual(mName, mValue)) {
        notifySuccessful();
        return;
    }
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    waitFor(*this, *variables);
}

void CCmdCheckVariable::onVariableChanged(const std::string& name, double value)
{
    if (isRunning() && name == mName && value == mValue)
        succeed(*this);
}

void CCmdCheckVariable::onTimeout()
{
    stopObserving();
    notifyFailed();
}

// ---- CCmdCompareVariable ----------------------------------------------------------

void CCmdCompareVariable::readFrom(SERI::IInputStreamer& streamer)
{
    ICmd::readFrom(streamer);
    mComparisonOperator = &CCalculationFactory::createCalculation(mComparison);
}

bool CCmdCompareVariable::check(CCmdSession::CVariableContext& variables)
{
    if (mComparisonOperator == nullptr)
        mComparisonOperator = &CCalculationFactory::createCalculation(mComparison);
    double first = 0.0;
    double second = 0.0;
    if (!CCalculationFactory::resolveOperand(&variables, mName1, first)
        || !CCalculationFactory::resolveOperand(&variables, mName2, second)) {
        trace("Variable1: " + mName1 + " or Variable2: " + mName2 + " not found", TCSI::eTraceError);
        return false;
    }
    double result = 0.0;
    if (!mComparisonOperator->calculate(first, second, result)) {
        trace("Invalid Comparison: " + mComparison, TCSI::eTraceError);
        return false;
    }
    return result != 0.0;
}

void CCmdCompareVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr) {
        trace("Missing Variable Context", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    if (check(*variables)) {
        notifySuccessful();
        return;
    }
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    waitFor(*this, *variables);
}

void CCmdCompareVariable::onVariableChanged(const std::string& name, double)
{
    if (!isRunning() || (name != mName1 && name != mName2))
        return;
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables != nullptr && check(*variables))
        succeed(*this);
}

void CCmdCompareVariable::onTimeout()
{
    stopObserving();
    notifyFailed();
}

// ---- CCmdCompareVariableIsInRange ---------------------------------------------------

bool CCmdCompareVariableIsInRange::check()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr) {
        trace("No Variable-Context available. Missing CCmdSetVariable", TCSI::eTraceError);
        return false;
    }
    double a = 0.0;
    double b = 0.0;
    if (!variables->getVariable(mNameA, a) || !variables->getVariable(mNameB, b))
        return false;
    return b - mDelta <= a && a <= b + mDelta;
}

void CCmdCompareVariableIsInRange::doExecute()
{
    if (check()) {
        notifySuccessful();
        return;
    }
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (mTimeoutMs == 0 || variables == nullptr) {
        notifyFailed();
        return;
    }
    waitFor(*this, *variables);
}

void CCmdCompareVariableIsInRange::onVariableChanged(const std::string& name, double)
{
    if (isRunning() && (name == mNameA || name == mNameB) && check())
        succeed(*this);
}

void CCmdCompareVariableIsInRange::onTimeout()
{
    stopObserving();
    notifyFailed();
}

} // namespace CMDI
