/*
 * Presents a value model's default, shifted by a fixed offset, as a value of its own. Each reading
 * asks the source anew, so a changed default shows at the next call.
 */
#include "ui/uif/cuifvaluedefaultmodel.h"

namespace UIF {

CUIFValueDefaultModel::CUIFValueDefaultModel(CUIFValueModel* source, float offset)
    : mSource(source, this)
    , mOffset(offset)
{
}

// The sum is not clamped: a default of 9 with offset 3 reads 12 even where the maximum is 10.
float CUIFValueDefaultModel::getValue() { return mSource ? mSource->getDefault() + mOffset : 0.0F; }

float CUIFValueDefaultModel::getMax() { return mSource ? mSource->getMax() : 0.0F; }

float CUIFValueDefaultModel::getMin() { return mSource ? mSource->getMin() : 0.0F; }

IUIFBitmapProvider* CUIFValueDefaultModel::getBitmapProvider()
{
    return mSource ? mSource->getBitmapProvider() : nullptr;
}

bool CUIFValueDefaultModel::isEnabled() { return mSource && mSource->isEnabled(); }

bool CUIFValueDefaultModel::isSelected() { return mSource && mSource->isSelected(); }

bool CUIFValueDefaultModel::isVisible() { return mSource && mSource->isVisible(); }

} // namespace UIF
