#include "peg/PegTextButton.h"

#include "PegBevel.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"

namespace {

bool isPressKey(std::int32_t code) { return code == 13 || code == 32; }

} // namespace

PegTextButton::PegTextButton(const PegRect& rect, const char* text, std::uint16_t id)
    : PegThing(rect, id, 0)
    , mText(text ? text : "")
{
    setType(typeTextButton);
    addStatus(statusTakesFocus);
    setSignals(static_cast<std::uint16_t>(1u << clicked));
    setColor(colorFill, peg_detail::lightGrey);
}

PegTextButton::~PegTextButton() = default;

int PegTextButton::message(const PegMessage& msg)
{
    PegPresentationManager* pm = presentationManager();
    switch (msg.type) {
    case PegMessage::pointerDown:
        setPressed(true);
        if (pm)
            pm->capturePointer(this);
        return 0;
    case PegMessage::pointerUp:
        if (pm && hasStatus(statusHasCapture))
            pm->releasePointer(this);
        if (mPressed) {
            setPressed(false);
            if (clipRect().contains(msg.point))
                sendSignal(clicked);
        }
        return 0;
    case PegMessage::pointerMove:
        return 0;
    case PegMessage::keyDown:
        if (isPressKey(msg.data))
            return 0;
        break;
    case PegMessage::keyUp:
        if (isPressKey(msg.data)) {
            sendSignal(clicked);
            return 0;
        }
        break;
    case PegMessage::hide:
        mPressed = false;
        break;
    default:
        break;
    }
    return PegThing::message(msg);
}

void PegTextButton::draw()
{
    PegScreen* s = screen();
    if (!s || !isShown())
        return;
    s->beginDraw(this);
    const PegRect& r = outerRect();
    peg_detail::drawBevel(*s, r, getColor(colorFill), !mPressed);
    if (const PegFont* font = defaultFont(); font && !mText.empty()) {
        const int w = s->textWidth(mText.c_str(), font);
        const int h = s->textHeight(mText.c_str(), font);
        const int press = mPressed ? 1 : 0;
        s->drawText(PegPoint { r.left + (r.width() - w) / 2 + press, r.top + (r.height() - h) / 2 + press },
            mText.c_str(), PegColor(getColor(colorText), getColor(colorFill), PegColor::noFill), font);
    }
    s->endDraw();
}

void PegTextButton::setPressed(bool pressed)
{
    if (mPressed == pressed)
        return;
    mPressed = pressed;
    if (isShown())
        repaint(this, clipRect());
}
