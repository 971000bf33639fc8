#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "ui/uici/iuiaction.h"

#include <cstdint>

namespace UICUtil {

// Edits a copy of a parameter's latest value in a modal message box and
// asks the owner for it when the box is confirmed.
class CUIActionEditParameter : public UICI::IUIAction,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr std::int32_t kNone = -1;

    CUIActionEditParameter(std::int32_t parameterId, std::int32_t boxType);
    void doAction(UICI::CUIConfirmationTokenPtr token) override;

    std::int32_t getParameterId() const { return mParameterId; }
    std::int32_t getBoxType() const { return mBoxType; }

private:
    std::int32_t mParameterId;
    std::int32_t mBoxType;
};

} // namespace UICUtil
