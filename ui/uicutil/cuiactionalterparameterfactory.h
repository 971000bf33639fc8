#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

#include <cstdint>

namespace UICUtil {

// Makes the change and increment actions the service and setup screens
// bind; the actions live by the references of their buttons.
class CUIActionAlterParameterFactory : public UICI::IUIThing {
public:
    // Sends the value as the parameter's declared type: bool (above 0), int
    // (truncated toward zero), float otherwise.
    class CActionChangeParameter : public UICI::IUIAction,
                                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
    public:
        CActionChangeParameter(std::int32_t parameterId, float value);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        std::int32_t mParameterId;
        float mValue;
    };

    // Increments up to two parameters, the first, then the second; id -1
    // is none. An int parameter gets the step truncated toward zero.
    class CActionIncrementParameter : public UICI::IUIAction,
                                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
    public:
        static constexpr std::int32_t kNone = -1;

        CActionIncrementParameter(std::int32_t firstId, float firstStep, std::int32_t secondId, float secondStep);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        void increment(std::int32_t id, float step);

        std::int32_t mFirstId;
        std::int32_t mSecondId;
        float mFirstStep;
        float mSecondStep;
    };

    CActionChangeParameter* createChangeParameter(std::int32_t parameterId, float value);
    CActionIncrementParameter* createIncrementParameter(
        std::int32_t firstId, float firstStep, std::int32_t secondId, float secondStep);
};

} // namespace UICUtil
