#include "peg/PegWindow.h"

#include "PegBevel.h"
#include "oxf/OXF.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "peg/PegTextButton.h"

// ---- PegWindow

PegWindow::PegWindow(const PegRect& rect, std::uint16_t style)
    : PegThing(rect, 0, style)
{
    setType(typeWindow);
    initClient();
}

PegWindow::~PegWindow() = default;

int PegWindow::message(const PegMessage& msg)
{
    if (msg.type != PegMessage::close)
        return PegThing::message(msg);
    mClosed = true; // ends a running loop
    PegThing* from = parent();
    destroy(this);
    // What the window covered is painted again from its old parent; one
    // request however many windows close before it is handled.
    if (from && from->isShown()) {
        if (PegMessageQueue* q = messageQueue())
            q->fold(PegMessage(PegMessage::draw, from));
    }
    return 0;
}

void PegWindow::draw()
{
    PegScreen* s = screen();
    if (!s || !isShown())
        return;
    s->beginDraw(this);
    drawFrame();
    drawDecoration();
    drawChildren();
    s->endDraw();
}

void PegWindow::drawDecoration() {}

void PegWindow::initClient()
{
    const PegRect& r = outerRect();
    const int fw = frameWidth();
    setClientRect(PegRect(r.left + fw, r.top + fw, r.right - fw, r.bottom - fw));
}

int PegWindow::frameWidth() const
{
    const std::uint16_t style = getStyle();
    if (style & styleNoFrame)
        return 0;
    if (style & styleThickFrame)
        return 3;
    if (style & styleRaisedFrame)
        return 2;
    if (style & styleThinFrame)
        return 1;
    return 0;
}

int PegWindow::execute()
{
    checkThread();
    PegPresentationManager* pm = presentationManager();
    PegMessageQueue* q = messageQueue();
    if (!pm || !q) {
        oxf::reportAssertion(__FILE__, __LINE__, "PegWindow: execute with no presentation manager or queue installed");
        return mResult;
    }
    // A nested loop here would run every message while a picture is half
    // drawn: other things would draw inside the open pass, and a handler
    // could delete the thing whose draw is still on the stack.
    if (PegScreen* s = screen(); s && s->isDrawing()) {
        oxf::reportAssertion(__FILE__, __LINE__, "PegWindow: execute inside a drawing pass");
        return mResult;
    }
    if (pm->exitRequested())
        return mResult;
    if (!parent()) {
        placeForExecute();
        pm->addChild(this, !pm->windowLoopsClosed());
    }
    // The shutdown has closed the window loops: this one closes as they did.
    if (pm->windowLoopsClosed()) {
        message(PegMessage(PegMessage::close, this));
        return mResult;
    }
    mClosed = false;
    ++mExecuting;
    pm->enterLoop(this);
    PegMessage m;
    while (!mClosed && isInside(pm) && !pm->exitRequested()) {
        q->pop(m);
        pm->dispatch(m);
    }
    pm->leaveLoop(this);
    --mExecuting;
    return mResult;
}

void PegWindow::placeForExecute()
{
    if (PegPresentationManager* pm = presentationManager())
        pm->centerChild(this);
}

void PegWindow::drawFrame()
{
    PegScreen* s = screen();
    if (!s)
        return;
    const PegRect& r = outerRect();
    const std::uint32_t fill = getColor(colorFill);
    const int fw = frameWidth();
    if (fw == 0) {
        s->rectangle(r, PegColor(fill, fill, PegColor::fill), 0);
    } else if (fw == 2) {
        peg_detail::drawBevel(*s, r, fill, true);
    } else {
        s->rectangle(r, PegColor(getColor(colorFrame), fill, PegColor::fill), fw);
    }
}

// ---- PegDecoratedWindow

PegDecoratedWindow::PegDecoratedWindow(const PegRect& rect, const char* title, std::uint16_t style)
    : PegWindow(rect, style)
    , mTitle(title ? title : "")
{
    setType(typeDecoratedWindow);
    initClient();
}

PegDecoratedWindow::~PegDecoratedWindow() = default;

void PegDecoratedWindow::initClient()
{
    PegWindow::initClient();
    if (mTitle.empty())
        return;
    PegRect c = clientRect();
    c.top += titleHeight;
    setClientRect(c);
}

void PegDecoratedWindow::setTitle(const char* title)
{
    mTitle = title ? title : "";
    initClient();
    updateClip();
}

PegRect PegDecoratedWindow::titleRect() const
{
    if (mTitle.empty())
        return PegRect();
    const PegRect& r = outerRect();
    const int fw = frameWidth();
    return PegRect(r.left + fw, r.top + fw, r.right - fw, r.top + fw + titleHeight - 1);
}

void PegDecoratedWindow::drawDecoration()
{
    PegScreen* s = screen();
    if (!s || mTitle.empty())
        return;
    const PegRect bar = titleRect();
    const std::uint32_t back = getColor(colorTitle);
    s->rectangle(bar, PegColor(back, back, PegColor::fill), 0);
    if (const PegFont* font = defaultFont()) {
        const int h = s->textHeight(mTitle.c_str(), font);
        s->drawText(PegPoint { bar.left + 4, bar.top + (titleHeight - h) / 2 }, mTitle.c_str(),
            PegColor(getColor(colorTitleText), back, PegColor::noFill), font);
    }
}

// ---- PegDialog

PegDialog::PegDialog(const char* title, std::uint16_t style)
    : PegDialog(PegRect(), title, style)
{
}

PegDialog::PegDialog(const PegRect& rect, const char* title, std::uint16_t style)
    : PegDecoratedWindow(rect, title, style)
{
    setType(typeDialog);
}

PegDialog::~PegDialog() = default;

int PegDialog::message(const PegMessage& msg)
{
    if (msg.type >= PegMessage::firstSignal) {
        // Only the dialog's own kit buttons close it; the source is compared
        // before it is read, so a source deleted meanwhile is never touched.
        for (PegThing* c = first(); c; c = c->next()) {
            if (c != msg.source)
                continue;
            if (c->getType() == typeTextButton
                && msg.type == PegMessage::signalType(c->getId(), PegTextButton::clicked)) {
                setResult(c->getId());
                return message(PegMessage(PegMessage::close, this));
            }
            break;
        }
    }
    return PegDecoratedWindow::message(msg);
}
