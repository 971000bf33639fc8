#pragma once

#include "messaging/cmdi/ccalculationfactory.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/cvariableobserver.h"

#include <string>

namespace CMDI {

// NameResult = Name1 <Calculation> Name2; each operand is a variable or a
// number.
class CCmdCalculateVariable : public CTypedCmd<CCmdCalculateVariable> {
public:
    ZEL_COMMAND(CCmdCalculateVariable)

    static auto attributes()
    {
        return std::make_tuple(attribute("NameResult", &CCmdCalculateVariable::mNameResult),
            attribute("Name1", &CCmdCalculateVariable::mName1),
            attribute("Calculation", &CCmdCalculateVariable::mCalculation),
            attribute("Name2", &CCmdCalculateVariable::mName2));
    }

    // Looks the operator up once the symbol is known.
    void readFrom(SERI::IInputStreamer& streamer) override;
    void doExecute() override;

    std::string mNameResult;
    std::string mName1;
    std::string mCalculation;
    std::string mName2;

private:
    const CCalculationFactory::ICalculation* mCalculationOperator = nullptr;
};

// The same calculation, repeated on every later change of an operand
// variable for the rest of the session; a change of the result itself never
// triggers it.
class CCmdCalculateVariablePermanent : public CTypedCmd<CCmdCalculateVariablePermanent>, public CVariableObserver {
public:
    ZEL_COMMAND(CCmdCalculateVariablePermanent)

    static auto attributes()
    {
        return std::make_tuple(attribute("NameResult", &CCmdCalculateVariablePermanent::mNameResult),
            attribute("Name1", &CCmdCalculateVariablePermanent::mName1),
            attribute("Calculation", &CCmdCalculateVariablePermanent::mCalculation),
            attribute("Name2", &CCmdCalculateVariablePermanent::mName2));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void prepare() override;
    void doExecute() override;
    void onVariableChanged(const std::string& name, double value) override;

    std::string mNameResult;
    std::string mName1;
    std::string mCalculation;
    std::string mName2;

private:
    void noteOperands();
    bool calculate(CCmdSession::CVariableContext& variables);

    const CCalculationFactory::ICalculation* mCalculationOperator = nullptr;
    bool mFirstIsNotResult = true;
    bool mSecondIsNotResult = true;
};

} // namespace CMDI
