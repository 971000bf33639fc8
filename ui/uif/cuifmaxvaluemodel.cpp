/*
 * Presents the upper end of another value model's range, shifted by a fixed offset, as a value,
 * and answers the other queries from that source. With a maximum of 9 and an offset of 1 it reads
 * 10, beyond its own getMax() of 9.
 */
#include "ui/uif/cuifmaxvaluemodel.h"

namespace UIF {

CUIFMaxValueModel::CUIFMaxValueModel(CUIFValueModel* source, float offset)
    : mSource(source, this)
    , mOffset(offset)
{
}

float CUIFMaxValueModel::getValue() { return mSource ? mSource->getMax() + mOffset : 0.0F; }

float CUIFMaxValueModel::getMax() { return mSource ? mSource->getMax() : 0.0F; }

float CUIFMaxValueModel::getMin() { return mSource ? mSource->getMin() : 0.0F; }

IUIFBitmapProvider* CUIFMaxValueModel::getBitmapProvider() { return mSource ? mSource->getBitmapProvider() : nullptr; }

bool CUIFMaxValueModel::isEnabled() { return mSource && mSource->isEnabled(); }

bool CUIFMaxValueModel::isVisible() { return mSource && mSource->isVisible(); }

} // namespace UIF
