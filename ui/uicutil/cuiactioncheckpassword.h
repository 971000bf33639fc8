#pragma once

#include "parameters/pari/cparameter.h"
#include "ui/uif/iuifactioncb.h"

#include <cstdint>
#include <memory>

namespace UICUtil {

// Asks for the access code on the digit pad and runs the match action only
// when the typed entry is exactly the code, else the mismatch action. The
// code and the entry are never traced, sent or published. After a few wrong
// codes in a row each further entry waits out a growing delay (framework
// clock); one confirmed before it is not compared.
class CUIActionCheckPassword : public UIF::IUIFActionCB {
public:
    static constexpr std::int32_t kBoxType = 6;
    static constexpr const char* kBoxText = "PIN";
    // Wrong codes in a row taken without a delay; each further one doubles
    // it, up to the longest.
    static constexpr std::uint32_t kFreeWrongCodes = 5;
    static constexpr std::int64_t kFirstDelayMs = 1000;
    static constexpr std::int64_t kLongestDelayMs = 60000;

    // Wrong codes in a row and the earliest time (ms) an entry is compared;
    // shared so that a page built anew keeps them.
    struct STries {
        std::uint32_t wrong = 0;
        std::int64_t nextTryMs = 0;
    };

    // The code must be given (reported); each given action is held. Without
    // tries the action keeps its own.
    CUIActionCheckPassword(const char* code, UIF::IUIFActionCB* matchAction, UIF::IUIFActionCB* mismatchAction,
        std::shared_ptr<STries> tries = nullptr);
    ~CUIActionCheckPassword() override;

    void execute(UIF::CUIFWidget* widget) override;

private:
    PARI::CParameterPtr mCode;
    UIF::IUIFActionCB* mMatch = nullptr;
    UIF::IUIFActionCB* mMismatch = nullptr;
    std::shared_ptr<STries> mTries;
};

} // namespace UICUtil
