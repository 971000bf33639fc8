#include "ui/uif/cuiftextdescriptor.h"

#include "peg/PegFont.h"
#include "ui/uif/iuiffontprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {

const PegFont* CUIFTextDescriptor::getFont(std::int32_t index)
{
    if (IUIFFontProvider* provider = IUIFFontProvider::getInstalled())
        return provider->getFont(index);
    // While no provider is installed: 0 to 2 the kit's 13-pixel font, 3 to
    // 5 its 16-pixel font; any other index the default text font.
    if (index >= 0 && index <= 2)
        return peg::builtinFont13();
    return peg::builtinFont16();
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
