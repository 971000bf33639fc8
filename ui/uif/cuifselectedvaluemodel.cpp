/*
 * Turns the state of a presentation model into a number and passes all other questions on to that
 * model. Nothing is cached, so each call gives the source's present state.
 */
#include "ui/uif/cuifselectedvaluemodel.h"

namespace UIF {

CUIFSelectedValueModel::CUIFSelectedValueModel(CUIFPresentationModel* source, bool activeCounts)
    : mSource(source, this)
    , mActiveCounts(activeCounts)
{
}

float CUIFSelectedValueModel::getValue()
{
    // The source is asked for active only if it isn't selected and the flag is set: active but not
    // selected gives 1 with the flag and 0 without.
    return truth(mSource && (mSource->isSelected() || (mActiveCounts && mSource->isActive())));
}

IUIFTextProvider* CUIFSelectedValueModel::getTextProvider() { return mSource ? mSource->getTextProvider() : nullptr; }

IUIFBitmapProvider* CUIFSelectedValueModel::getBitmapProvider()
{
    return mSource ? mSource->getBitmapProvider() : nullptr;
}

bool CUIFSelectedValueModel::isEnabled() { return mSource && mSource->isEnabled(); }

bool CUIFSelectedValueModel::isSelected() { return mSource && mSource->isSelected(); }

bool CUIFSelectedValueModel::isVisible() { return mSource && mSource->isVisible(); }

} // namespace UIF
