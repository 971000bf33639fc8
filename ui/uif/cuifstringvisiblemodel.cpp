/*
 * Derives a 1 or 0 value from whether the source has text, asking the source anew each time.
 */
#include "ui/uif/cuifstringvisiblemodel.h"

#include "frame/ossi/ossiassert.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {

const char* textOf(CUIFModel* model)
{
    // A missing model, provider or text all end as "", so callers can dereference the result
    // unchecked.
    IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
    const char* text = provider != nullptr ? provider->getText() : nullptr;
    return text != nullptr ? text : "";
}

CUIFStringVisibleModel::CUIFStringVisibleModel(CUIFPresentationModel* source)
    : mSource(source, this)
{
    if (source == nullptr)
        ::OSSI::assertFailed("cuifstringvisiblemodel", 38);
}

float CUIFStringVisibleModel::getValue() { return truth(*textOf(mSource.get()) != '\0'); }

bool CUIFStringVisibleModel::isEnabled() { return mSource && mSource->isEnabled(); }

} // namespace UIF
