#include "ui/uif/cuiftextdescriptor.h"

#include "ui/uif/iuiffontprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {

const PegFont* CUIFTextDescriptor::getFont(std::int32_t index)
{
    if (IUIFFontProvider* provider = IUIFFontProvider::getInstalled())
        return provider->getFont(index);
    return nullptr;
}

CUIFTextDescriptor::CUIFTextDescriptor()
    : mFont(getFont(kDefaultFont))
{
}

CUIFTextDescriptor::CUIFTextDescriptor(const CUIFTextDescriptor& other)
    : IUIFReferenceCounted(other)
    , mAlignment(other.mAlignment)
    , mColor(other.mColor)
    , mFont(other.mFont)
{
    assignReference(mTextProvider, other.mTextProvider);
}

CUIFTextDescriptor::~CUIFTextDescriptor()
{
    dropReference(mTextProvider);
}

void CUIFTextDescriptor::setText(IUIFTextProvider* provider, const CUIFAlignment& placement, const CUIFColor& color,
                                 const PegFont* font)
{
    assignReference(mTextProvider, provider);
    mAlignment = placement;
    mColor = color;
    mFont = font;
}

void CUIFTextDescriptor::setTextProvider(IUIFTextProvider* provider)
{
    assignReference(mTextProvider, provider);
}

} // namespace UIF
