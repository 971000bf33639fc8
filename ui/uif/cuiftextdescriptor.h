#pragma once

#include <cstdint>

#include "ui/uif/cuifalignment.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/iuifreferencecounted.h"

struct PegFont;

namespace UIF {

class IUIFTextProvider;

// One text of a visual aspect: its placement, colour, font and provider.
class CUIFTextDescriptor : public IUIFReferenceCounted {
public:
    // The default text font of descriptors.
    static constexpr std::int32_t kDefaultFont = 5;

    // Default placement, cleared colour, font 5, no provider.
    CUIFTextDescriptor();
    // The same provider (one more reference), placement, colour and font.
    CUIFTextDescriptor(const CUIFTextDescriptor& other);
    CUIFTextDescriptor& operator=(const CUIFTextDescriptor&) = delete;
    ~CUIFTextDescriptor() override;

    // The installed font provider's font of that index; without one the
    // kit's built-in font of the index (0 to 2 13 pixels, 3 to 5 16 pixels;
    // any other index the default text font).
    static const PegFont* getFont(std::int32_t index);

    void setText(IUIFTextProvider* provider, const CUIFAlignment& placement, const CUIFColor& color, const PegFont* font);
    void setTextProvider(IUIFTextProvider* provider);

    IUIFTextProvider* getTextProvider() const { return mTextProvider; }
    const CUIFAlignment& getAlignment() const { return mAlignment; }
    void setAlignment(const CUIFAlignment& alignment) { mAlignment = alignment; }
    CUIFColor& getColor() { return mColor; }
    const CUIFColor& getColor() const { return mColor; }
    const PegFont* getFontRecord() const { return mFont; }
    void setFont(const PegFont* font) { mFont = font; }

private:
    CUIFAlignment mAlignment;
    CUIFColor mColor;
    const PegFont* mFont;
    IUIFTextProvider* mTextProvider = nullptr;
};

} // namespace UIF
