#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"
#include "swc/swc/cswcinoutoperation.h"

#include <cstdint>

namespace SWC {

// An output operation: carries the processor's state of a key (a control
// link or a state output) out as a machine parameter of the same id. This
// base, the plain output operation, mirrors the processor's value.
class COutOperation : public CSwcInOutOperation {
public:
    explicit COutOperation(ISewingController& controller);
    ~COutOperation() override = default;

    virtual void adjustParameter(PARI::CParameterPtr&) {}

    virtual void onCLChangeRange(PARI::PARAM_ID key);
    virtual void onCLChangeScope(PARI::PARAM_ID key);
    virtual void onCLChangeValue(PARI::PARAM_ID key);
    virtual void onCLEnterScope(PARI::PARAM_ID key);
    virtual void onCLExitScope(PARI::PARAM_ID key);
    virtual void onSOChangeRange(PARI::PARAM_ID key);
    virtual void onSOChangeScope(PARI::PARAM_ID key);
    virtual void onSOChangeValue(PARI::PARAM_ID key);
    virtual void onSOEnterScope(PARI::PARAM_ID key);
    virtual void onSOExitScope(PARI::PARAM_ID key);
    // Just before an exit publishes the key without a value.
    virtual void onScopeLeft() {}

    const PARI::CParameterPtr& getCurrentParameter() const { return mCurrent; }

    // The processor's control link (of the combination unless an element
    // is named) and state output of the key; none without a processor.
    static PARI::CParameterPtr controlLinkOf(
        PARI::PARAM_ID key, std::int32_t pattern = -1, std::int32_t segment = -1, std::int32_t action = -1);
    static PARI::CParameterPtr stateOutputOf(PARI::PARAM_ID key);

protected:
    // The processor's parameter of the key becomes the current one; false
    // when it has none.
    bool fetchControlLink(PARI::PARAM_ID key);
    bool fetchStateOutput(PARI::PARAM_ID key);
    void publishCurrentParameter();
    // Corrects a control link of the processor (Temp layer, not forced).
    static void sendToProcessor(const PARI::CParameterPtr& parameter);
    void setCurrentParameter(PARI::CParameterPtr parameter) { mCurrent = std::move(parameter); }
    // Publishes the parameter of the id: with the value, or without one.
    void publish(PARI::PARAM_ID id, PARI::CVariant* value);
    void refreshCurrentStitch(PARI::PARAM_ID key, bool immediately, std::int32_t pattern);

private:
    bool fetched(PARI::PARAM_ID key, PARI::CParameterPtr parameter);
    void leaveScope(PARI::PARAM_ID key);

    PARI::CParameterPtr mCurrent;
};

// An output operation with a step of its own before the base behaviour of
// the control-link scope and value changes, the entry and the exit; a step
// that answers false drops the notice.
class COutOpWithStep : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeScope(PARI::PARAM_ID key) override
    {
        if (step(key))
            COutOperation::onCLChangeScope(key);
    }
    void onCLChangeValue(PARI::PARAM_ID key) override
    {
        if (step(key))
            COutOperation::onCLChangeValue(key);
    }
    void onCLEnterScope(PARI::PARAM_ID key) override
    {
        if (step(key))
            COutOperation::onCLEnterScope(key);
    }
    void onCLExitScope(PARI::PARAM_ID key) override
    {
        if (step(key))
            COutOperation::onCLExitScope(key);
    }

protected:
    virtual bool step(PARI::PARAM_ID key) = 0;
};

} // namespace SWC
