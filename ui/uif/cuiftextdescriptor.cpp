/*
 * Bundles a shared text provider with alignment, colour and font, and offers static helpers to
 * pick fonts and break text into lines. The helpers measure with the kit's current screen, and
 * fonts come from the installed font provider or else the built-in ones. The descriptor holds a
 * reference to its text provider until it is replaced or the descriptor ends.
 */
#include "ui/uif/cuiftextdescriptor.h"

#include <algorithm>
#include <cstring>

#include "peg/PegFont.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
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

const PegFont* CUIFTextDescriptor::getSmallerFont(const PegFont* font)
{
    // The lowest index holding the font counts. With the built-in fonts the 16-pixel one is first
    // met at 3, so index 2 gives the 13-pixel one, which is met at 0 and stays itself.
    for (std::int32_t index = 0; index <= 8; ++index) {
        if (getFont(index) == font)
            return index == 0 ? font : getFont(index - 1);
    }
    return getFont(8);
}

bool CUIFTextDescriptor::isWideScreen()
{
    PegScreen* screen = PegThing::screen();
    return screen != nullptr && screen->width() > 500;
}

// width goes in as the limit and comes out as the width used. Text that fits on one line is only
// measured and not added to lines.
bool CUIFTextDescriptor::wrapText(
    const char* text, const PegFont* font, std::int32_t& width, std::int32_t& height, std::vector<std::string>& lines)
{
    PegScreen* screen = PegThing::screen();
    if (text == nullptr || screen == nullptr) {
        width = 0;
        height = 0;
        return !lines.empty();
    }
    const std::string whole(text);
    const auto measure = [&](const std::string& s, std::size_t count) {
        return screen->textWidth(s.c_str(), font, static_cast<int>(count));
    };
    const std::int32_t lineHeight = screen->textHeight(text, font);
    const std::int32_t full = measure(whole, whole.size());
    if (full <= width && whole.find('\n') == std::string::npos) {
        width = full;
        height = lineHeight;
        return !lines.empty();
    }
    std::int32_t widest = 0;
    auto append = [&](const std::string& line) {
        widest = std::max(widest, measure(line, line.size()));
        lines.push_back(line);
    };
    std::size_t start = 0;
    while (start < whole.size()) {
        const std::string rest = whole.substr(start);
        const std::size_t feed = rest.find('\n');
        if (feed != std::string::npos && measure(rest, feed) <= width) {
            append(rest.substr(0, feed));
            start += feed + 1;
            continue;
        }
        // The tail fits whole and is appended after the loop.
        if (start != 0 && measure(rest, rest.size()) <= width)
            break;
        // The characters that fit, by bisection.
        std::size_t lo = 0;
        std::size_t hi = rest.size();
        // lo characters are known to fit. With 6 of 10 fitting, lo and hi go 0/10, 5/10, 5/7, 6/7
        // and stop at 6.
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (measure(rest, mid) > width) {
                if (hi == mid)
                    break;
                hi = mid;
            } else {
                if (lo == mid)
                    break;
                lo = mid;
            }
        }
        const std::size_t n = lo;
        std::size_t cut = 0;
        // Starts at n itself, as the character at the cut is not part of the line: if 3 fit, "abc
        // def" breaks at its space. Stopping at 1 keeps lines from being empty.
        for (std::size_t k = std::min(n, rest.size() - 1); k >= 1; --k) {
            const char c = rest[k];
            if (c == ' ' || c == '-' || c == '/' || c == '\\') {
                cut = k;
                break;
            }
        }
        if (cut == 0) {
            if (n >= rest.size())
                break;
            // A word wider than the limit is not split; the line runs on to the next break.
            for (std::size_t k = std::max<std::size_t>(n, 1); k < rest.size(); ++k) {
                const char c = rest[k];
                if (c == ' ' || c == '-' || c == '/' || (c == '&' && k + 1 < rest.size() && rest[k + 1] == '#')) {
                    cut = k;
                    break;
                }
            }
            if (cut == 0)
                break;
        }
        append(rest.substr(0, cut));
        // A space at the cut is swallowed; other break characters open the next line.
        start += cut + (rest[cut] == ' ' ? 1 : 0);
    }
    if (start < whole.size())
        append(whole.substr(start));
    width = widest;
    height = static_cast<std::int32_t>(lines.size()) * lineHeight;
    return true;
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
    // The copy takes its own reference, matching the drop in its destructor.
    assignReference(mTextProvider, other.mTextProvider);
}

CUIFTextDescriptor::~CUIFTextDescriptor() { dropReference(mTextProvider); }

void CUIFTextDescriptor::setText(
    IUIFTextProvider* provider, const CUIFAlignment& placement, const CUIFColor& color, const PegFont* font)
{
    assignReference(mTextProvider, provider);
    mAlignment = placement;
    mColor = color;
    mFont = font;
}

void CUIFTextDescriptor::setTextProvider(IUIFTextProvider* provider) { assignReference(mTextProvider, provider); }

} // namespace UIF
