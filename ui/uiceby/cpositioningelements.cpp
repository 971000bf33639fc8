#include "ui/uiceby/cpositioningelements.h"

#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifwidget.h"

namespace UICEby {

namespace {

    std::int16_t narrow(std::int32_t value) { return static_cast<std::int16_t>(value); }

    // The loadable bitmap of the name; none when it cannot be had.
    PegBitmap* bitmapOf(const char* name)
    {
        UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getByName(name);
        return provider != nullptr ? provider->getBitmap() : nullptr;
    }

} // namespace

PositioningBullet::PositioningBullet(CDesignPositioningDrawer* owner, std::int16_t x, std::int16_t y, std::int16_t halfSize)
    : drawer(owner)
{
    setCentre(x, y, halfSize);
}

void PositioningBullet::setCentre(std::int16_t x, std::int16_t y, std::int16_t halfSize)
{
    rect.left = narrow(x - halfSize);
    rect.top = narrow(y - halfSize);
    rect.right = narrow(x + halfSize);
    rect.bottom = narrow(y + halfSize);
}

void PositioningBullet::getCentre(std::int16_t& x, std::int16_t& y) const
{
    x = narrow((rect.left + rect.right) / 2);
    y = narrow((rect.top + rect.bottom) / 2);
}

bool PositioningBullet::hitTest(std::int16_t x, std::int16_t y)
{
    if (state == eChanged)
        return false;
    if (x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom) {
        state = ePressed;
        return true;
    }
    if (state == ePressed)
        state = eNormal;
    return false;
}

void PositioningBullet::draw(UIF::CUIFWidget* widget) const
{
    static const char* const names[] = { "ButtonSAABoundingboxHandle_Normal", "ButtonSAABoundingboxHandle_Pressed",
        "ButtonSAABoundingboxHandle_Changed" };
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr || state < eNormal || state > eChanged)
        return;
    const PegBitmap* bitmap = bitmapOf(names[state]);
    if (bitmap == nullptr)
        return;
    const int x = rect.left + ((rect.right - rect.left + 1) - bitmap->width) / 2;
    const int y = rect.top + ((rect.bottom - rect.top + 1) - bitmap->height) / 2;
    screen->bitmap(PegPoint { x, y }, bitmap);
}

PositioningLine::PositioningLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
    : startX(x1)
    , startY(y1)
    , endX(x2)
    , endY(y2)
{
}

void PositioningLine::setEnds(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
{
    startX = x1;
    startY = y1;
    endX = x2;
    endY = y2;
}

void PositioningLine::draw(UIF::CUIFWidget* widget) const
{
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr)
        return;
    screen->line(startX, startY, endX, endY, PegColor(colour.colour, colour.second, PegColor::noFill), 1);
}

PositioningCrossLine::PositioningCrossLine(std::int16_t px, std::int16_t py)
    : x(px)
    , y(py)
{
}

void PositioningCrossLine::setPosition(std::int16_t px, std::int16_t py, bool upwards)
{
    x = px;
    y = py;
    up = upwards;
}

void PositioningCrossLine::draw(UIF::CUIFWidget* widget) const
{
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr)
        return;
    const char* name = nullptr;
    if (state == 2)
        name = up ? "ButtonSAACrosslinesUp_Changed" : "ButtonSAACrosslinesDown_Changed";
    else if (state == 1)
        name = up ? "ButtonSAACrosslinesUp_Pressed" : "ButtonSAACrosslinesDown_Pressed";
    if (name == nullptr)
        return;
    const PegBitmap* bitmap = bitmapOf(name);
    if (bitmap == nullptr)
        return;
    const int left = x - bitmap->width / 2;
    const int top = up ? y - (bitmap->height - 10) : y - 10;
    screen->bitmap(PegPoint { left, top }, bitmap);
}

} // namespace UICEby
