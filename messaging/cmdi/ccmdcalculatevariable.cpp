#include "messaging/cmdi/ccmdcalculatevariable.h"

#include "trace/tcsi/tracetypes.h"

namespace CMDI {

namespace {

    // Both operands, then the operator; false tells which of the two failed.
    bool runCalculation(const CCalculationFactory::ICalculation& calculation, CCmdSession::CVariableContext& variables,
        const std::string& name1, const std::string& name2, double& result, bool& operandsFound)
    {
        double first = 0.0;
        double second = 0.0;
        operandsFound = CCalculationFactory::resolveOperand(&variables, name1, first)
            && CCalculationFactory::resolveOperand(&variables, name2, second);
        if (!operandsFound)
            return false;
        return calculation.calculate(first, second, result);
    }

} // namespace

void CCmdCalculateVariable::readFrom(SERI::IInputStreamer& streamer)
{
    ICmd::readFrom(streamer);
    mCalculationOperator = &CCalculationFactory::createCalculation(mCalculation);
}

void CCmdCalculateVariable::doExecute()
{
    if (mCalculationOperator == nullptr)
        mCalculationOperator = &CCalculationFactory::createCalculation(mCalculation);
    CCmdSession::CVariableContext& variables = *getSession()->getVariableContext(true);
    double result = 0.0;
    bool operandsFound = false;
    if (!runCalculation(*mCalculationOperator, variables, mName1, mName2, result, operandsFound)) {
        if (!operandsFound)
            trace("Variable1: " + mName1 + " or Variable2: " + mName2 + " not found", TCSI::eTraceError);
        else
            trace("Invalid Calculation: " + mCalculation, TCSI::eTraceError);
        notifyFailed();
        return;
    }
    variables.setVariable(mNameResult, result);
    notifySuccessful();
}

void CCmdCalculateVariablePermanent::readFrom(SERI::IInputStreamer& streamer)
{
    ICmd::readFrom(streamer);
    mCalculationOperator = &CCalculationFactory::createCalculation(mCalculation);
}

void CCmdCalculateVariablePermanent::noteOperands()
{
    mFirstIsNotResult = mNameResult != mName1;
    mSecondIsNotResult = mNameResult != mName2;
}

void CCmdCalculateVariablePermanent::prepare() { noteOperands(); }

bool CCmdCalculateVariablePermanent::calculate(CCmdSession::CVariableContext& variables)
{
    if (mCalculationOperator == nullptr)
        mCalculationOperator = &CCalculationFactory::createCalculation(mCalculation);
    double result = 0.0;
    bool operandsFound = false;
    if (!runCalculation(*mCalculationOperator, variables, mName1, mName2, result, operandsFound))
        return false;
    variables.setVariable(mNameResult, result);
    return true;
}

void CCmdCalculateVariablePermanent::doExecute()
{
    // The names cannot change between prepare and here; a command started
    // without prepare gets its flags now.
    noteOperands();
    if (!mFirstIsNotResult && !mSecondIsNotResult) {
        trace("Result and both Variables have the same name: " + mNameResult, TCSI::eTraceError);
        notifyFailed();
        return;
    }
    CCmdSession::CVariableContext& variables = *getSession()->getVariableContext(true);
    if (!calculate(variables)) {
        trace(
            "Variable1: " + mName1 + " or Variable2: " + mName2 + " not found or unknown Calculation: " + mCalculation,
            TCSI::eTraceError);
        notifyFailed();
        return;
    }
    startObserving(variables);
    notifySuccessful();
}

void CCmdCalculateVariablePermanent::onVariableChanged(const std::string& name, double)
{
    if ((mFirstIsNotResult && name == mName1) || (mSecondIsNotResult && name == mName2)) {
        if (CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false))
            calculate(*variables);
    }
}

} // namespace CMDI
