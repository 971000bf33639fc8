/*
 * Gives windows a shared close action, parameters made on demand and a model that shows widgets
 * while one parameter holds a given text. The action points back to its window until the
 * destructor detaches it.
 */
#include "ui/uici/iuiwinadapter.h"

#include "ui/uici/uiciparamreads.h"

#include <utility>

namespace UICI {

namespace {
    constexpr std::int32_t kWelcomeText = 259;
} // namespace

void IUIWinAdapter::CUIActionClose::execute(UIF::CUIFWidget*)
{
    // Null after detach(), when a click no longer has a window to close.
    if (mAdapter != nullptr)
        mAdapter->close();
}

IUIWinAdapter::CUIModelCheatVisible::CUIModelCheatVisible(std::string text)
    : mText(std::move(text))
{
    listenToParameter(kWelcomeText, true);
}

bool IUIWinAdapter::CUIModelCheatVisible::isVisible()
{
    const PARI::CParameterPtr latest = PARI::getParameter(kWelcomeText);
    if (!ParamReads::hasValue(latest))
        return false;
    const PARI::CVariant* value = ParamReads::value(latest);
    // With "DEBUG" as the model's text, "debug" does not match. An empty value never matches, even
    // if the model's text is empty.
    return value->isString() && !value->getString().empty() && value->getString() == mText;
}

// The message content is not used, since isVisible() reads the latest value itself.
void IUIWinAdapter::CUIModelCheatVisible::onMessage(const PARI::CMsgPARParameterChanged&) { notifyListeners(); }

IUIWinAdapter::IUIWinAdapter() { UIF::assignReference(mCloseAction, new CUIActionClose(this)); }

IUIWinAdapter::~IUIWinAdapter()
{
    // Must come before the reference is dropped, while the pointer is still good.
    mCloseAction->detach();
    UIF::dropReference(mCloseAction);
    delete mParameters;
}

CUIParamAdapter* IUIWinAdapter::getParamAdapter(std::int32_t id) { return getParameters()->getParamAdapter(id); }

IUIWinAdapter::CUIModelCheatVisible* IUIWinAdapter::createDebugVisibleModel()
{
    return new CUIModelCheatVisible("DEBUG");
}

CUIParameters* IUIWinAdapter::getParameters()
{
    if (mParameters == nullptr)
        mParameters = new CUIParameters();
    return mParameters;
}

} // namespace UICI
