#pragma once

#include "parameters/pari/cparameter.h"
#include "ui/uif/iuifactioncb.h"

namespace UICUtil {

// Asks for the access code on the digit pad and runs the match action only
// when the typed entry is exactly the code, else the mismatch action. The
// code and the entry are never traced, sent or published.
class CUIActionCheckPassword : public UIF::IUIFActionCB {
public:
    static constexpr std::int32_t kBoxType = 6;
    static constexpr const char* kBoxText = "PIN";

    // The code must be given (reported); each given action is held.
    CUIActionCheckPassword(const char* code, UIF::IUIFActionCB* matchAction, UIF::IUIFActionCB* mismatchAction);
    ~CUIActionCheckPassword() override;

    void execute(UIF::CUIFWidget* widget) override;

private:
    PARI::CParameterPtr mCode;
    UIF::IUIFActionCB* mMatch = nullptr;
    UIF::IUIFActionCB* mMismatch = nullptr;
};

} // namespace UICUtil
