#include "ui/uicutil/cuiselectedpresentationmodel.h"

namespace UICUtil {

CUISelectedPresentationModel::CUISelectedPresentationModel(UIF::CUIFValueModel* list)
{
    UIF::assignReference(mList, list);
}

CUISelectedPresentationModel::~CUISelectedPresentationModel() { UIF::dropReference(mList); }

UIF::CUIFPresentationModel* CUISelectedPresentationModel::selected()
{
    return mList != nullptr ? mList->getCurrentItemModel() : nullptr;
}

UIF::IUIFBitmapProvider* CUISelectedPresentationModel::getBitmapProvider()
{
    UIF::CUIFPresentationModel* entry = selected();
    return entry != nullptr ? entry->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUISelectedPresentationModel::getLabelProvider()
{
    UIF::CUIFPresentationModel* entry = selected();
    return entry != nullptr ? entry->getLabelProvider() : nullptr;
}

UIF::IUIFNumericValueProvider* CUISelectedPresentationModel::getNumericValueProvider()
{
    UIF::CUIFPresentationModel* entry = selected();
    return entry != nullptr ? entry->getNumericValueProvider() : nullptr;
}

UIF::IUIFTextProvider* CUISelectedPresentationModel::getTextProvider()
{
    UIF::CUIFPresentationModel* entry = selected();
    return entry != nullptr ? entry->getTextProvider() : nullptr;
}

bool CUISelectedPresentationModel::isActive()
{
    UIF::CUIFPresentationModel* entry = selected();
    return entry != nullptr && entry->isActive();
}

bool CUISelectedPresentationModel::isEnabled()
{
    UIF::CUIFPresentationModel* entry = selected();
    return entry != nullptr && entry->isEnabled();
}

bool CUISelectedPresentationModel::isSelected()
{
    UIF::CUIFPresentationModel* entry = selected();
    return entry != nullptr && entry->isSelected();
}

bool CUISelectedPresentationModel::isVisible()
{
    UIF::CUIFPresentationModel* entry = selected();
    return entry != nullptr && entry->isVisible();
}

} // namespace UICUtil
