#pragma once

#include "messaging/cmdi/ccalculationfactory.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/cvariableobserver.h"

#include <cstdint>
#include <string>

namespace CMDI {

// The commands that wait until variables satisfy a condition. TimeoutMs 0
// checks once, a positive value waits at most that long, a negative one
// waits without limit. While a command waits it observes the variable
// context; it leaves it when it ends.

// Waits until the variable Name equals Value.
class CCmdCheckVariable : public CTypedCmd<CCmdCheckVariable>, public CVariableObserver {
public:
    ZEL_COMMAND(CCmdCheckVariable)

    static auto attributes()
    {
        return std::make_tuple(attribute("TimeoutMs", &CCmdCheckVariable::mTimeoutMs),
            attribute("Name", &CCmdCheckVariable::mName), attribute("Value", &CCmdCheckVariable::mValue));
    }

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override { stopObserving(); }
    void onVariableChanged(const std::string& name, double value) override;

    std::int32_t mTimeoutMs = 0;
    std::string mName;
    double mValue = 0.0;
};

// Waits until Name1 <Comparison> Name2 gives a result other than 0; each
// operand is a variable or a number.
class CCmdCompareVariable : public CTypedCmd<CCmdCompareVariable>, public CVariableObserver {
public:
    ZEL_COMMAND(CCmdCompareVariable)

    static auto attributes()
    {
        return std::make_tuple(attribute("TimeoutMs", &CCmdCompareVariable::mTimeoutMs),
            attribute("Name1", &CCmdCompareVariable::mName1),
            attribute("Comparison", &CCmdCompareVariable::mComparison),
            attribute("Name2", &CCmdCompareVariable::mName2));
    }

    // Looks the operator up once the symbol is known.
    void readFrom(SERI::IInputStreamer& streamer) override;
    void doExecute() override;
    void onTimeout() override;
    void onCancel() override { stopObserving(); }
    void onVariableChanged(const std::string& name, double value) override;

    std::int32_t mTimeoutMs = 0;
    std::string mName1;
    std::string mComparison;
    std::string mName2;

private:
    bool check(CCmdSession::CVariableContext& variables);

    const CCalculationFactory::ICalculation* mComparisonOperator = nullptr;
};

// Waits until NameB - Delta <= NameA <= NameB + Delta.
class CCmdCompareVariableIsInRange : public CTypedCmd<CCmdCompareVariableIsInRange>, public CVariableObserver {
public:
    ZEL_COMMAND(CCmdCompareVariableIsInRange)

    static auto attributes()
    {
        return std::make_tuple(attribute("TimeoutMs", &CCmdCompareVariableIsInRange::mTimeoutMs),
            attribute("NameA", &CCmdCompareVariableIsInRange::mNameA),
            attribute("NameB", &CCmdCompareVariableIsInRange::mNameB),
            attribute("Delta", &CCmdCompareVariableIsInRange::mDelta));
    }

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override { stopObserving(); }
    void onVariableChanged(const std::string& name, double value) override;

    std::int32_t mTimeoutMs = 0;
    std::string mNameA;
    std::string mNameB;
    double mDelta = 0.0;

private:
    bool check();
};

} // namespace CMDI
