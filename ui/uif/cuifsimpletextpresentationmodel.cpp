/*
 * Keeps one text provider for the model's whole life: the constructor takes the reference, the
 * destructor drops it, and the getter lends the pointer.
 */
#include "ui/uif/cuifsimpletextpresentationmodel.h"

#include "ui/uif/cuifsimpletextprovider.h"

namespace UIF {

CUIFSimpleTextPresentationModel::CUIFSimpleTextPresentationModel(const char* text, bool copy)
{
    assignReference(mProvider, new CUIFSimpleTextProvider(text, copy));
}

CUIFSimpleTextPresentationModel::~CUIFSimpleTextPresentationModel() { dropReference(mProvider); }

IUIFTextProvider* CUIFSimpleTextPresentationModel::getTextProvider() { return mProvider; }

} // namespace UIF
