#include "ui/uif/cuifdefaultvaluemodel.h"

namespace UIF {

void CUIFDefaultValueModel::change(float& stored, float value)
{
    // A NaN on either side compares unequal: always a change.
    if (stored == value)
        return;
    stored = value;
    notifyListeners();
}

void CUIFDefaultValueModel::setValue(float value)
{
    change(mValue, value);
}

void CUIFDefaultValueModel::setDefault(float value)
{
    change(mDefault, value);
}

void CUIFDefaultValueModel::setMax(float value)
{
    change(mMax, value);
}

void CUIFDefaultValueModel::setMin(float value)
{
    change(mMin, value);
}

bool CUIFDefaultValueModel::isSelected()
{
    return mValue != mDefault;
}

void CUIFDefaultValueModel::setEnabled(bool enabled)
{
    if (mEnabled == enabled)
        return;
    mEnabled = enabled;
    notifyListeners();
}

void CUIFDefaultValueModel::setVisible(bool visible)
{
    if (mVisible == visible)
        return;
    mVisible = visible;
    notifyListeners();
}

} // namespace UIF
