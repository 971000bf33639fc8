/*
 * Picks the pressed state of a held button and draws border styles 4 to 6 line by line, leaving
 * other styles to CUIFWidget. The inside is filled first and the frame lines go over it, later
 * lines winning where they meet. While drawing, the pressed colour sits in the aspect's own fill
 * colour, so both ways out after that point must put the saved colour back.
 */
#include "ui/uif/cuifbutton.h"

#include "peg/PegScreen.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"

namespace UIF {

namespace {

    // Each channel times (100 - percent) / 100.
    std::uint32_t darkened(std::uint32_t colour, std::uint32_t percent)
    {
        // Channel 0xA0 darkened by 28 percent: 160 x 72 / 100 = 115, 0x73.
        auto ch = [&](int shift) { return (((colour >> shift) & 0xFFu) * (100 - percent) / 100) << shift; };
        return ch(16) | ch(8) | ch(0);
    }

    // Each channel 153 + 0.4 x channel.
    std::uint32_t tinted(std::uint32_t colour)
    {
        // 0 gives 153 and 255 gives 153 + 102 = 255, so a channel cannot spill into the next.
        auto ch = [&](int shift) { return (153 + ((colour >> shift) & 0xFFu) * 2 / 5) << shift; };
        return ch(16) | ch(8) | ch(0);
    }

} // namespace

std::int32_t CUIFButton::getState()
{
    if (isPressed() && isEnabled())
        return findVisualAspect(6) != nullptr ? 6 : 2;
    return CUIFWidget::getState();
}

void CUIFButton::drawFrame()
{
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    PegScreen* screen = PegThing::screen();
    if (aspect == nullptr || screen == nullptr)
        return;
    const std::int32_t style = aspect->getBorderStyle();
    // A reference into the aspect, not a copy: what is set here stays in the aspect until it is
    // restored.
    CUIFColor& fill = aspect->getFillColor();
    const CUIFColor saved = fill;
    // Style 6 turns blue even without a fill colour; other styles change only a fill they already
    // have.
    if (isPressed() && isEnabled() && (fill.hasRGB() || style == 6)) {
        fill.setRGB(0x22, 0x99, 0xFF);
    }
    if (style < 4 || style > 6) {
        CUIFWidget::drawFrame();
        fill = saved;
        return;
    }
    const PegRect& r = outerRect();
    const int L = r.left;
    const int T = r.top;
    const int R = r.right;
    const int B = r.bottom;
    if (fill.hasRGB()) {
        const std::uint8_t flags = fill.getKitFillFlags();
        // One pixel in on each side, which leaves the outermost line to the frame.
        screen->rectangle(PegRect(L + 1, T + 1, R - 1, B - 1), PegColor(fill.getWord(), fill.getWord(), flags), 0);
    }
    if (style == 4) {
        drawPixelLine(R - 3, T, L + 2, T, kWhite);
        drawPixelLine(L + 2, T, L, T + 2, kWhite);
        drawPixelLine(L, T + 2, L, B - 3, kWhite);
        drawPixelLine(L, T + 3, L + 3, T, kWhite);
        drawPixelLine(R - 2, T, R, T + 2, kDarkGrey);
        drawPixelLine(R, T + 2, R, B - 2, kDarkGrey);
        drawPixelLine(R, B - 2, R - 2, B, kDarkGrey);
        drawPixelLine(R - 2, B, L + 2, B, kDarkGrey);
        drawPixelLine(L + 2, B, L, B - 2, kDarkGrey);
    } else if (style == 5) {
        drawCutCornerFrame(r, kDarkGrey);
    } else {
        // The shades derive from the fill colour in fill mode 0 only; otherwise the fixed greys
        // are used.
        const bool own = fill.hasRGB() && fill.getFillMode() == 0;
        const std::uint32_t base = fill.getWord() & 0xFFFFFFu;
        const bool wide = CUIFTextDescriptor::isWideScreen();
        // The wide screen gets a second line inside the frame: dark at the top and left here,
        // tinted at the bottom and right after the outer lines.
        if (wide) {
            const std::uint32_t dark28 = own ? darkened(base, 28) : darkened(kMidGrey, 28);
            const std::uint32_t dark12 = own ? darkened(base, 12) : darkened(kMidGrey, 12);
            drawPixelLine(R - 2, T + 1, L + 2, T + 1, dark28);
            drawPixelLine(L + 2, T + 1, L + 2, T + 2, dark28);
            drawPixelLine(L + 1, T + 2, L + 1, B - 2, dark28);
            drawPixelLine(R - 1, T + 2, L + 3, T + 2, dark12);
            drawPixelLine(L + 2, T + 3, L + 2, B - 1, dark12);
        }
        // Black above and left, white below and right make the button look sunken.
        drawPixelLine(R, T + 2, R - 2, T, kBlack);
        drawPixelLine(R - 2, T, L + 2, T, kBlack);
        drawPixelLine(L + 2, T, L, T + 2, kBlack);
        drawPixelLine(L, T + 2, L, B - 2, kBlack);
        drawPixelLine(L, B - 2, L + 2, B, kBlack);
        drawPixelLine(R, T + 3, R, B - 2, kWhite);
        drawPixelLine(R, B - 2, R - 2, B, kWhite);
        drawPixelLine(R - 2, B, L + 3, B, kWhite);
        drawPixelLine(R, B - 3, R - 3, B, kWhite);
        if (wide) {
            const std::uint32_t tint = tinted(own ? base : kLightGrey);
            drawPixelLine(R - 1, T + 3, R - 1, B - 3, tint);
            drawPixelLine(R - 1, B - 3, R - 3, B - 1, tint);
            drawPixelLine(R - 3, B - 1, L + 3, B - 1, tint);
        }
    }
    fill = saved;
}

} // namespace UIF
