/*
 * Answers presentation questions by passing each one to the model of the list's current item. The
 * item is looked up afresh on every call, so no pointer to it is kept that a changed selection
 * could leave stale. The lookup and the fallback sit in ask: without a list or a current item the
 * answer is nullptr for the providers and false for the flags.
 */
#include "ui/uicutil/cuiselectedpresentationmodel.h"

namespace UICUtil {

CUISelectedPresentationModel::CUISelectedPresentationModel(UIF::CUIFValueModel* list)
{
    // The destructor gives this reference back. A null list is accepted and leaves the getters
    // with their fallbacks.
    UIF::assignReference(mList, list);
}

CUISelectedPresentationModel::~CUISelectedPresentationModel() { UIF::dropReference(mList); }

UIF::CUIFPresentationModel* CUISelectedPresentationModel::selected()
{
    return mList != nullptr ? mList->getCurrentItemModel() : nullptr;
}

UIF::IUIFBitmapProvider* CUISelectedPresentationModel::getBitmapProvider()
{
    return ask<UIF::IUIFBitmapProvider*>(&UIF::CUIFPresentationModel::getBitmapProvider, nullptr);
}

UIF::IUIFTextProvider* CUISelectedPresentationModel::getLabelProvider()
{
    return ask<UIF::IUIFTextProvider*>(&UIF::CUIFPresentationModel::getLabelProvider, nullptr);
}

UIF::IUIFNumericValueProvider* CUISelectedPresentationModel::getNumericValueProvider()
{
    return ask<UIF::IUIFNumericValueProvider*>(&UIF::CUIFPresentationModel::getNumericValueProvider, nullptr);
}

UIF::IUIFTextProvider* CUISelectedPresentationModel::getTextProvider()
{
    return ask<UIF::IUIFTextProvider*>(&UIF::CUIFPresentationModel::getTextProvider, nullptr);
}

bool CUISelectedPresentationModel::isActive() { return ask(&UIF::CUIFPresentationModel::isActive, false); }

bool CUISelectedPresentationModel::isEnabled() { return ask(&UIF::CUIFPresentationModel::isEnabled, false); }

bool CUISelectedPresentationModel::isSelected() { return ask(&UIF::CUIFPresentationModel::isSelected, false); }

bool CUISelectedPresentationModel::isVisible() { return ask(&UIF::CUIFPresentationModel::isVisible, false); }

} // namespace UICUtil
