/*
 * Offers a presentation model's visibility as a numeric value. A null source is reported at
 * construction and reads as neither visible nor enabled.
 */
#include "ui/uif/cuifvaluevisiblemodel.h"

#include "frame/ossi/ossiassert.h"

namespace UIF {

CUIFValueVisibleModel::CUIFValueVisibleModel(CUIFPresentationModel* source)
    : mSource(source, this)
{
    if (source == nullptr)
        ::OSSI::assertFailed("cuifvaluevisiblemodel", 38);
}

float CUIFValueVisibleModel::getValue() { return truth(mSource && mSource->isVisible()); }

bool CUIFValueVisibleModel::isEnabled() { return mSource && mSource->isEnabled(); }

} // namespace UIF
