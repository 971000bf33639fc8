/*
 * Implements the tree node of a parsed help page: child ownership, attribute lookup, flow layout,
 * drawing, hit testing and style lookup. Layout runs down the tree, handing each child the cursor
 * its predecessor answered, and stores places relative to the parent. draw adds those places and
 * hitTest subtracts them on the way down, so both depend on an earlier layout. getStyle and
 * findWithAttribute go upwards along the parent pointers instead.
 */
#include "ui/uif/cuifhtmlitem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "peg/PegThing.h"
#include "ui/uif/cuiftextdescriptor.h"

namespace UIF {

namespace {

    bool isValueEnd(char c) { return c == '\0' || c == '\t' || c == ' ' || c == '"' || c == '\''; }

    // A whole decimal number, as the width attributes give it.
    bool readNumber(const std::string& text, std::int32_t& value)
    {
        if (text.empty())
            return false;
        char* end = nullptr;
        const long read = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str())
            return false;
        // Negative numbers become 0 and large ones 32767. strtol stops at the first character that
        // is no digit, so "12px" reads as 12.
        value = static_cast<std::int32_t>(std::clamp<long>(read, 0, 0x7FFF));
        return true;
    }

} // namespace

CUIFHTMLItem::~CUIFHTMLItem()
{
    for (CUIFHTMLItem* child : mChildren)
        delete child;
}

void CUIFHTMLItem::appendChild(CUIFHTMLItem* child)
{
    if (child == nullptr)
        return;
    // The item deletes its children, so a child must not be appended to a second parent.
    child->mParent = this;
    mChildren.push_back(child);
}

std::string CUIFHTMLItem::getAttribute(const char* attributes, const char* name)
{
    if (attributes == nullptr || name == nullptr || *name == '\0')
        return {};
    const char* at = std::strstr(attributes, name);
    if (at == nullptr)
        return {};
    at = std::strchr(at, '=');
    if (at == nullptr)
        return {};
    ++at;
    while (*at == '\t' || *at == ' ' || *at == '"' || *at == '\'')
        ++at;
    const char* end = at;
    while (!isValueEnd(*end))
        ++end;
    return std::string(at, end);
}

std::string CUIFHTMLItem::getAttribute(const char* name) { return getAttribute(getAttributes(), name); }

CUIFHTMLItem* CUIFHTMLItem::findWithAttribute(const char* name)
{
    for (CUIFHTMLItem* item = this; item != nullptr; item = item->mParent) {
        if (!item->getAttribute(name).empty())
            return item;
    }
    return nullptr;
}

PegPoint CUIFHTMLItem::layout(const PegPoint& position, std::int32_t availableWidth)
{
    mAvailableWidth = availableWidth;
    std::int32_t width = availableWidth;
    const std::string limit = getAttribute("width");
    std::int32_t number = 0;
    if (!limit.empty() && limit.back() == '%') {
        // With width="50%" inside an ancestor of width="400" and 300 available, the result is
        // min(300, 400 * 50 / 100) = 200. Without a readable width further up, the available width
        // stays.
        if (readNumber(limit.substr(0, limit.size() - 1), number)) {
            for (CUIFHTMLItem* up = mParent; up != nullptr; up = up->mParent) {
                std::int32_t outer = 0;
                if (readNumber(up->getAttribute("width"), outer)) {
                    width = std::min(width, outer * number / 100);
                    break;
                }
            }
        }
    } else if (readNumber(limit, number)) {
        width = std::min(width, number);
    }
    mPosition = position;
    if (mChildren.empty())
        return PegPoint { position.x + mWidth, position.y };
    PegPoint cursor { mWidth, 0 };
    for (CUIFHTMLItem* child : mChildren) {
        // Children are placed relative to this item, so its own offset comes off their space: a
        // width of 200 at x = 30 leaves 170.
        cursor = child->layout(cursor, width - position.x);
        const PegPoint at = child->getPosition();
        mHeight = std::max(mHeight, at.y + child->getHeight());
        mWidth = std::max(mWidth, at.x + child->getWidth());
    }
    // The children's last cursor goes back in the parent's coordinates, so the next sibling
    // continues right behind the content.
    return PegPoint { position.x + cursor.x, position.y + cursor.y };
}

void CUIFHTMLItem::draw(const PegPoint& origin, PegThing* thing)
{
    if (thing == nullptr)
        return;
    const PegPoint at { origin.x + mPosition.x, origin.y + mPosition.y };
    const PegRect area(at.x, at.y, at.x + mWidth - 1, at.y + mHeight - 1);
    if ((area & thing->clipRect()).isEmpty())
        return;
    for (CUIFHTMLItem* child : mChildren)
        child->draw(at, thing);
}

const PegFont* CUIFHTMLItem::getStyle(std::uint32_t& colour, bool bold)
{
    // The request climbs to the root, which supplies the defaults; an override on the way can
    // change the answer.
    if (mParent != nullptr)
        return mParent->getStyle(colour, bold);
    colour = 0x000000u;
    return CUIFTextDescriptor::getFont(bold ? 6 : 5);
}

CUIFHTMLItem* CUIFHTMLItem::hitTest(const PegPoint& point)
{
    // Children compare against places relative to this item, so the point is shifted first. A
    // child reaching outside this item's box is not found there.
    const PegPoint local { point.x - mPosition.x, point.y - mPosition.y };
    if (local.x < 0 || local.y < 0 || local.x >= mWidth || local.y >= mHeight)
        return nullptr;
    for (CUIFHTMLItem* child : mChildren) {
        if (CUIFHTMLItem* hit = child->hitTest(local))
            return hit;
    }
    return this;
}

// False means the click was not used; the panel then looks for a link.
bool CUIFHTMLItem::onClick(const PegPoint&) { return false; }

bool CUIFHTMLItem::onDrag(std::int32_t, const PegPoint&, std::int32_t, std::int32_t) { return false; }

void CUIFHTMLItem::resolve()
{
    for (CUIFHTMLItem* child : mChildren)
        child->resolve();
}

} // namespace UIF
