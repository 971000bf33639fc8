#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

#include <cstdint>

namespace UICUtil {

// An action on one parameter that is part of the thing tree: usable from
// construction when never created; once created, only between initialize
// and deinitialize. As a thing, create takes a reference to the action and
// terminate lets it go.
class CUIActionAlterParameter : public UICI::IUIAction, public UICI::IUIThing {
public:
    CUIActionAlterParameter(std::int32_t parameterId, float value);

    bool create() override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminate() override;

    std::int32_t getParameterId() const { return mParameterId; }
    float getValue() const { return mValue; }
    // The increment's name for the value.
    float getStep() const { return mValue; }
    bool isEnabled() const { return mEnabled; }

    // The value truncated toward zero, held within 32 bits (NaN gives 0).
    static std::int32_t truncated(float value);

protected:
    std::int32_t mParameterId;
    float mValue;
    bool mEnabled = true;

private:
    bool mCreated = false;
};

// Asks the parameter's owner for the value, made of the parameter's
// declared type: bool (above 0), int (truncated) or float. Any other type is
// a fault of the screen and is reported.
class CUIActionChangeParameter : public CUIActionAlterParameter,
                                 public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    using CUIActionAlterParameter::CUIActionAlterParameter;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

// Asks the parameter's owner for its latest value plus the step.
class CUIActionIncrementParameter : public CUIActionAlterParameter,
                                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    using CUIActionAlterParameter::CUIActionAlterParameter;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICUtil
