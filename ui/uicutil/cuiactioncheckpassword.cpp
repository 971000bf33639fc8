#include "ui/uicutil/cuiactioncheckpassword.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/uicutilvalues.h"

#include <string>

namespace UICUtil {

namespace {
    constexpr std::int32_t kNoCodeLine = 14;

    PARI::CParameterPtr textParameter(const char* text)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_FEATURE_STRING_VALUE, new PARI::CVariant(std::string(text))));
    }

    bool sameText(const PARI::CParameterPtr& a, const PARI::CParameterPtr& b)
    {
        const PARI::CVariant* left = currentValue(a);
        const PARI::CVariant* right = currentValue(b);
        return left != nullptr && right != nullptr && left->isString() && right->isString()
            && left->getString() == right->getString();
    }
} // namespace

CUIActionCheckPassword::CUIActionCheckPassword(
    const char* code, UIF::IUIFActionCB* matchAction, UIF::IUIFActionCB* mismatchAction)
    : mCode(textParameter(code != nullptr ? code : ""))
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
    const bool match = result == IUIWinMsgBox::kResultConfirmed && sameText(entry, mCode);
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
