/*
 * Paints a pointer whose angle follows another model. CUIModelPointer listens to that model and
 * passes its changes on, while the drawer it hands out reads the value afresh at each painting.
 * The drawer holds its own reference to the angle model, so it does not depend on the pointer
 * model's lifetime.
 */
#include "ui/uicutil/cuimodelpointer.h"

#include "peg/PegScreen.h"
#include "peg/PegSine.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>

namespace UICUtil {

namespace {

    constexpr const char* kSource = "cuimodelpointer";

    // The look's own colour, when it gives one: its border colour, else its
    // fill colour.
    bool lookColour(PegThing* thing, std::uint32_t& colour)
    {
        // A thing that is no CUIFWidget, or has no current look, leaves colour untouched, so the
        // caller's default stays in force.
        auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
        UIF::CUIFVisualAspect* aspect = widget != nullptr ? widget->getCurrentVisualAspect() : nullptr;
        if (aspect == nullptr)
            return false;
        for (const UIF::CUIFColor* given : { &aspect->getBorderColor(), &aspect->getFillColor() }) {
            if (given->isSet() && given->hasRGB()) {
                colour = given->getWord();
                return true;
            }
        }
        return false;
    }

} // namespace

CUIModelPointer::CAngleDrawer::CAngleDrawer(float baseAngle, UIF::CUIFValueModel* model)
    : mBaseAngle(baseAngle)
{
    if (model == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    UIF::assignReference(mModel, model);
}

CUIModelPointer::CAngleDrawer::~CAngleDrawer() { UIF::dropReference(mModel); }

void CUIModelPointer::CAngleDrawer::drawDirect(PegThing* thing)
{
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr || thing == nullptr || mModel == nullptr)
        return;
    const PegRect& r = thing->outerRect();
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    // With base angle 0, a value of 0 gives 90 degrees, straight up, and a value of 90 gives 0, to
    // the right: growing values turn clockwise.
    const int degrees = foldedDegrees(mBaseAngle - mModel->getValue() + 90.0F);
    // The edges are inclusive, hence the + 1. A 100 by 60 rectangle gives 60 / 2 - 4 = 26 pixels.
    const int length = std::min(r.right - r.left + 1, r.bottom - r.top + 1) / 2 - 4;
    std::uint32_t line = kLineColour;
    std::uint32_t centre = kCentreColour;
    if (lookColour(thing, line))
        centre = line;
    // Screen y grows downwards, so the sine part is subtracted; dividing by 1024 undoes the scale
    // of the sine and cosine.
    screen->line(cx, cy, cx + pegCos(degrees) * length / 1024, cy - pegSin(degrees) * length / 1024,
        PegColor(line, line, PegColor::noFill), 2);
    // Drawn after the line, so that the 7 by 7 square covers its start.
    screen->rectangle(PegRect(cx - 3, cy - 3, cx + 3, cy + 3), PegColor(centre, centre, PegColor::fill), 0);
}

CUIModelPointer::CUIModelPointer(UIF::CUIFValueModel* model, float baseAngle)
    : mBaseAngle(baseAngle)
{
    if (model == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    UIF::listenTo(mModel, model, this);
}

CUIModelPointer::~CUIModelPointer()
{
    UIF::stopListening(mModel, this);
    UIF::dropReference(mDrawer);
}

UIF::IUIFBitmapProvider* CUIModelPointer::getBitmapProvider()
{
    // One drawer serves for every angle, since it reads the model when it paints.
    if (mDrawer == nullptr)
        UIF::assignReference(mDrawer, new CAngleDrawer(mBaseAngle, mModel));
    return mDrawer;
}

bool CUIModelPointer::isVisible() { return mModel != nullptr && mModel->isVisible(); }

} // namespace UICUtil
