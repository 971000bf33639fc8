#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

#include <cstdint>

namespace UICUtil {

// An action on one parameter that is part of the thing tree: usable from
// construction, off between deinitialize (or terminate) and the next
// initialize.
class CUIActionAlterParameter : public UICI::IUIAction, public UICI::IUIThing {
public:
    CUIActionAlterParameter(std::int32_t parameterId, float step);

    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminate() override;

    std::int32_t getParameterId() const { return mParameterId; }
    float getStep() const { return mStep; }
    bool isEnabled() const { return mEnabled; }

protected:
    std::int32_t mParameterId;
    float mStep;
    bool mEnabled = true;
};

// Asks the parameter's owner for its latest value plus the step.
class CUIActionIncrementParameter : public CUIActionAlterParameter,
                                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    using CUIActionAlterParameter::CUIActionAlterParameter;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICUtil
