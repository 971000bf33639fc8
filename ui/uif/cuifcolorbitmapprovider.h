#pragma once

#include <cstdint>

#include "ui/uif/cuifalignment.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/iuifbitmapprovider.h"

namespace UIF {

// A plain coloured rectangle in place of a picture (the colour swatches). A
// size of 0 takes the thing's client area less 6 pixels, once.
class CUIFColorBitmapProvider : public IUIFBitmapProvider {
public:
    CUIFColorBitmapProvider() = default;
    CUIFColorBitmapProvider(const CUIFColor& first, const CUIFColor& second, const CUIFAlignment& alignment);

    void setAlignment(const CUIFAlignment& alignment) { mAlignment = alignment; }
    void setFirstColor(const CUIFColor& color) { mFirst = color; }
    void setSecondColor(const CUIFColor& color) { mSecond = color; }
    void setSize(std::int16_t width, std::int16_t height);
    std::int16_t getWidth() const { return mWidth; }
    std::int16_t getHeight() const { return mHeight; }

    PegBitmap* getBitmap() override { return nullptr; }
    void drawDirect(PegThing* thing) override;

private:
    CUIFAlignment mAlignment;
    CUIFColor mFirst;
    CUIFColor mSecond;
    std::int16_t mWidth = 0;
    std::int16_t mHeight = 0;
};

} // namespace UIF
