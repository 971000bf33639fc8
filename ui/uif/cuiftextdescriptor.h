#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // The font of the index just below the first of 0 to 8 that gives font;
    // font itself when index 0 gives it; index 8's when none does.
    static const PegFont* getSmallerFont(const PegFont* font);
    // The kit's screen exists and is wider than 500 pixels.
    static bool isWideScreen();
    // Breaks text into lines no wider than width where it can (after
    // spaces, before "-", "/" and "\", before "&#"); a line feed always
    // breaks. On return width is the widest line, height the block's; lines
    // are appended. A text that fits one line unchanged appends nothing.
    // Answers whether lines is not empty.
    static bool wrapText(const char* text, const PegFont* font, std::int32_t& width, std::int32_t& height,
        std::vector<std::string>& lines);

    void setText(
        IUIFTextProvider* provider, const CUIFAlignment& placement, const CUIFColor& color, const PegFont* font);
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
