/*
 * Visibility is read afresh at each getValue(), and a missing source counts as not visible.
 */
#include "ui/uif/cuifpresentationtovaluemodel.h"

namespace UIF {

CUIFPresentationToValueModel::CUIFPresentationToValueModel(CUIFPresentationModel* source)
    : mSource(source, this, false)
{
}

float CUIFPresentationToValueModel::getValue() { return truth(mSource && mSource->isVisible()); }

} // namespace UIF
