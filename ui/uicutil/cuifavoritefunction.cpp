/*
 * Keeps a list of widgets, each with a kind, and makes the actions that add and remove entries.
 * The first instance built is the one getInstance returns; the create functions bind it into each
 * action, and running the action calls back into registerWidget or unregisterWidget.
 */
#include "ui/uicutil/cuifavoritefunction.h"

#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace UICUtil {

namespace {
    constexpr const char* kSource = "cuifavoritefunction";
    constexpr std::int32_t kSecondLine = 20;
    constexpr std::int32_t kNoWidgetLine = 40;

    CUIFavoriteFunction* gInstance = nullptr;

    bool hasWidget(UIF::CUIFWidget* widget)
    {
        if (widget != nullptr)
            return true;
        TCSI::assertFailed(kSource, kNoWidgetLine);
        return false;
    }
} // namespace

using CFavorites = CUIFavoriteFunction;

CFavorites::CActionRegisterWidget::CActionRegisterWidget(
    std::uint32_t kind, UIF::CUIFWidget* widget, CUIFavoriteFunction* registry)
    : mKind(kind)
    , mWidget(widget)
    , mRegistry(registry)
{
}

void CFavorites::CActionRegisterWidget::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    // The create functions pass a live instance, but an action constructed directly may have none
    // and then does nothing.
    if (mRegistry != nullptr)
        mRegistry->registerWidget(mKind, mWidget);
}

CFavorites::CActionUnregisterWidget::CActionUnregisterWidget(UIF::CUIFWidget* widget, CUIFavoriteFunction* registry)
    : mWidget(widget)
    , mRegistry(registry)
{
}

void CFavorites::CActionUnregisterWidget::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mRegistry != nullptr)
        mRegistry->unregisterWidget(mWidget);
}

CFavorites::CUIFavoriteFunction()
{
    if (gInstance != nullptr)
        TCSI::assertFailed(kSource, kSecondLine);
    else
        gInstance = this;
}

CFavorites::~CUIFavoriteFunction()
{
    // A second instance never took the slot, so its destruction must leave the first one
    // registered.
    if (gInstance == this)
        gInstance = nullptr;
}

CFavorites* CFavorites::getInstance() { return gInstance; }

UICI::IUIAction* CFavorites::createRegisterAction(std::uint32_t kind, UIF::CUIFWidget* widget)
{
    // A null widget is also reported as an assertion; a missing instance just gives null, so
    // callers must check the result.
    if (!hasWidget(widget) || gInstance == nullptr)
        return nullptr;
    return new CActionRegisterWidget(kind, widget, gInstance);
}

UICI::IUIAction* CFavorites::createUnregisterAction(UIF::CUIFWidget* widget)
{
    if (!hasWidget(widget) || gInstance == nullptr)
        return nullptr;
    return new CActionUnregisterWidget(widget, gInstance);
}

// Duplicates aren't filtered: a widget added twice has two entries, find returns the earlier one,
// and unregisterWidget removes both.
void CFavorites::registerWidget(std::uint32_t kind, UIF::CUIFWidget* widget) { mEntries.push_back({ kind, widget }); }

void CFavorites::unregisterWidget(UIF::CUIFWidget* widget)
{
    std::erase_if(mEntries, [widget](const CEntry& entry) { return entry.mWidget == widget; });
}

// The result points into the list, so use it before the next registration or removal.
const CFavorites::CEntry* CFavorites::find(const UIF::CUIFWidget* widget) const
{
    auto it = std::find_if(
        mEntries.begin(), mEntries.end(), [widget](const CEntry& entry) { return entry.mWidget == widget; });
    return it != mEntries.end() ? &*it : nullptr;
}

} // namespace UICUtil
