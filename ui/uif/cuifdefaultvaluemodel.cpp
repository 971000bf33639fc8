/*
 * Sends each setter through the inherited change and works out the selected state on demand
 * instead of storing it.
 */
#include "ui/uif/cuifdefaultvaluemodel.h"

namespace UIF {

void CUIFDefaultValueModel::setValue(float value) { change(mValue, value); }

void CUIFDefaultValueModel::setDefault(float value) { change(mDefault, value); }

void CUIFDefaultValueModel::setMax(float value) { change(mMax, value); }

void CUIFDefaultValueModel::setMin(float value) { change(mMin, value); }

// The comparison is exact, so setDefault can flip the result as well as setValue, and a NaN value
// always counts as selected.
bool CUIFDefaultValueModel::isSelected() { return mValue != mDefault; }

void CUIFDefaultValueModel::setEnabled(bool enabled) { change(mEnabled, enabled); }

void CUIFDefaultValueModel::setVisible(bool visible) { change(mVisible, visible); }

} // namespace UIF
