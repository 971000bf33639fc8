/*
 * Both flags and visibility are asked of the two sources at call time. A null source counts as
 * false, so one source alone decides the answer, and with neither all three are false.
 */
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"

namespace UIF {

CUIFMultipleSelectedPresentationModel::CUIFMultipleSelectedPresentationModel(
    CUIFPresentationModel* first, CUIFPresentationModel* second)
    : mFirst(first, this)
    , mSecond(second, this)
{
}

bool CUIFMultipleSelectedPresentationModel::isEnabled()
{
    return (mFirst && mFirst->isEnabled()) || (mSecond && mSecond->isEnabled());
}

bool CUIFMultipleSelectedPresentationModel::isSelected()
{
    return (mFirst && mFirst->isSelected()) || (mSecond && mSecond->isSelected());
}

bool CUIFMultipleSelectedPresentationModel::isVisible()
{
    return (mFirst && mFirst->isVisible()) || (mSecond && mSecond->isVisible());
}

} // namespace UIF
