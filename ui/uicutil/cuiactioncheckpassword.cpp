/*
 * Asks for a code in a message box and runs one of two follow-up actions, depending on whether the
 * entry equals the stored code. Wrong entries are counted in a tries record that several actions
 * may share, and after some free attempts each further one sets a growing delay before the next
 * entry is compared.
 */
#include "ui/uicutil/cuiactioncheckpassword.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "platform/os/Clock.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uicutil/uicutilvalues.h"

#include <algorithm>
#include <string>

namespace UICUtil {

namespace {
    constexpr std::int32_t kNoCodeLine = 14;

    PARI::CParameterPtr textParameter(const char* text)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_FEATURE_STRING_VALUE, new PARI::CVariant(std::string(text))));
    }

    // A missing value or one that is not a string never counts as equal, not even to another of
    // its kind.
    bool sameText(const PARI::CParameterPtr& a, const PARI::CParameterPtr& b)
    {
        const PARI::CVariant* left = currentValue(a);
        const PARI::CVariant* right = currentValue(b);
        return left != nullptr && right != nullptr && left->isString() && right->isString()
            && left->getString() == right->getString();
    }

    // The first counted delay is kFirstDelayMs and each further wrong code doubles it: two past
    // the free limit gives four times that. The cap of 16 doublings bounds the shift, and
    // kLongestDelayMs bounds the result.
    std::int64_t delayAfter(std::uint32_t wrong)
    {
        if (wrong < CUIActionCheckPassword::kFreeWrongCodes)
            return 0;
        const std::uint32_t doublings = std::min<std::uint32_t>(wrong - CUIActionCheckPassword::kFreeWrongCodes, 16);
        return std::min(CUIActionCheckPassword::kFirstDelayMs << doublings, CUIActionCheckPassword::kLongestDelayMs);
    }
} // namespace

CUIActionCheckPassword::CUIActionCheckPassword(const char* code, UIF::IUIFActionCB* matchAction,
    UIF::IUIFActionCB* mismatchAction, std::shared_ptr<STries> tries)
    : mCode(textParameter(code != nullptr ? code : ""))
    , mTries(tries != nullptr ? std::move(tries) : std::make_shared<STries>())
{
    if (code == nullptr)
        TCSI::assertFailed("cuiactioncheckpassword", kNoCodeLine);
    UIF::assignReference(mMatch, matchAction);
    UIF::assignReference(mMismatch, mismatchAction);
}

CUIActionCheckPassword::~CUIActionCheckPassword()
{
    UIF::dropReference(mMatch);
    UIF::dropReference(mMismatch);
    mCode.reset();
}

void CUIActionCheckPassword::execute(UIF::CUIFWidget* /*widget*/)
{
    PARI::CParameterPtr entry = textParameter("");
    const std::int32_t result = IUIWinMsgBox::showMsgBox(kBoxType, kBoxText, entry, nullptr, "");
    bool match = false;
    // Any other result is not counted as a wrong code, but match stays false, so the mismatch
    // action runs.
    if (result == IUIWinMsgBox::kResultConfirmed) {
        const std::int64_t now = platform::os::Clock::nowMs();
        // An entry made too early is neither compared nor counted, and it does not extend the
        // delay. It also ends in the mismatch action.
        if (now < mTries->nextTryMs) {
            // Rounds up to whole seconds: 1 ms left reads as 1 s and 1001 ms as 2 s.
            const std::int64_t waitS = (mTries->nextTryMs - now + 999) / 1000;
            traceText(TCSI::eTraceInfo,
                "CUIActionCheckPassword: entry refused after " + std::to_string(mTries->wrong)
                    + " wrong codes, next try in " + std::to_string(waitS) + " s");
        } else {
            match = sameText(entry, mCode);
            // A match clears the count, which also makes the delay 0.
            mTries->wrong = match ? 0 : mTries->wrong + 1;
            mTries->nextTryMs = now + delayAfter(mTries->wrong);
        }
    }
    entry.reset();
    // The action may let go of this one: hold it while it runs.
    UIF::IUIFActionCB* next = match ? mMatch : mMismatch;
    if (next == nullptr)
        return;
    next->addRef();
    next->execute(nullptr);
    next->release();
}

} // namespace UICUtil
