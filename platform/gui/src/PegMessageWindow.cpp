#include "peg/PegMessageWindow.h"

#include <algorithm>

#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "peg/PegTextButton.h"

PegMessageWindow::PegMessageWindow(
    const char* title, const char* text, std::uint16_t style, const PegBitmap* icon, PegThing* owner)
    : PegDialog(PegRect(0, 0, minimumWidth - 1, 99), title, style)
    , mText(text ? text : "")
    , mIcon(icon)
    , mOwner(owner)
{
    setType(typeMessageWindow);
    for (std::size_t from = 0; from < mText.size();) {
        const std::size_t end = std::min(mText.find('\n', from), mText.size());
        mLines.push_back(mText.substr(from, end - from));
        from = end + 1;
    }
    if (style & styleOkButton) {
        mOk = new PegTextButton(PegRect(0, 0, buttonWidth - 1, buttonHeight - 1), "OK", okId);
        addChild(mOk, false);
    }
    layout();
}

PegMessageWindow::~PegMessageWindow() = default;

void PegMessageWindow::layout()
{
    PegScreen* s = screen();
    const PegFont* font = defaultFont();
    int textWidth = 0;
    int titleWidth = 0;
    mLineHeight = 0;
    if (s && font) {
        for (const std::string& line : mLines) {
            textWidth = std::max(textWidth, s->textWidth(line.c_str(), font));
            mLineHeight = std::max(mLineHeight, s->textHeight(line.c_str(), font));
        }
        if (!getTitle().empty())
            titleWidth = s->textWidth(getTitle().c_str(), font) + 8;
    }
    const int fw = frameWidth();
    const int bar = getTitle().empty() ? 0 : titleHeight;
    const int inner
        = std::max({ minimumWidth - 2 * fw, textWidth + 2 * padding, titleWidth, mOk ? buttonWidth + 2 * padding : 0 });
    const int textBlock = static_cast<int>(mLines.size()) * mLineHeight;
    const int height = 2 * fw + bar + padding + textBlock + padding + (mOk ? buttonHeight + padding : 0);
    const PegRect& r = outerRect();
    resize(PegRect(r.left, r.top, r.left + inner + 2 * fw - 1, r.top + height - 1));
    if (mOk) {
        const PegRect& c = clientRect();
        const int x = c.left + (c.width() - buttonWidth) / 2;
        const int y = c.bottom - padding - buttonHeight + 1;
        mOk->resize(PegRect(x, y, x + buttonWidth - 1, y + buttonHeight - 1));
    }
}

void PegMessageWindow::drawDecoration()
{
    PegDecoratedWindow::drawDecoration();
    PegScreen* s = screen();
    if (const PegFont* font = defaultFont(); s && font) {
        const PegRect& c = clientRect();
        const PegColor pen(getColor(colorText), getColor(colorFill), PegColor::noFill);
        int y = c.top + padding;
        for (const std::string& line : mLines) {
            s->drawText(PegPoint { c.left + padding, y }, line.c_str(), pen, font);
            y += mLineHeight;
        }
    }
}

void PegMessageWindow::placeForExecute()
{
    PegPresentationManager* pm = presentationManager();
    const PegRect over = mOwner ? mOwner->outerRect() : pm ? pm->outerRect() : outerRect();
    const PegRect& r = outerRect();
    int dx = over.left + (over.width() - r.width()) / 2 - r.left;
    int dy = over.top + (over.height() - r.height()) / 2 - r.top;
    if (pm) {
        // Over an owner near an edge the box still opens on the screen.
        const PegRect& screenRect = pm->outerRect();
        dx = std::clamp(
            dx, screenRect.left - r.left, std::max(screenRect.left, screenRect.right - r.width() + 1) - r.left);
        dy = std::clamp(
            dy, screenRect.top - r.top, std::max(screenRect.top, screenRect.bottom - r.height() + 1) - r.top);
    }
    shift(dx, dy, false);
}
