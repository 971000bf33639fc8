#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "peg/PegTypes.h"

class PegThing;

namespace UIF {

// One node of a parsed help page: an element or a text run with its place
// (relative to the parent; the root's is the panel's screen corner), its
// size from the last layout and its children, which it owns.
class CUIFHTMLItem {
public:
    CUIFHTMLItem() = default;
    CUIFHTMLItem(const CUIFHTMLItem&) = delete;
    CUIFHTMLItem& operator=(const CUIFHTMLItem&) = delete;
    // Deletes the children.
    virtual ~CUIFHTMLItem();

    // Flow layout at position within the available width; answers where
    // the next item goes.
    virtual PegPoint layout(const PegPoint& position, std::int32_t availableWidth);
    // Draws the children when the item's rectangle at origin + position
    // overlaps the thing's clip rectangle.
    virtual void draw(const PegPoint& origin, PegThing* thing);
    // The text colour word (0xRRGGBB) and the font, from the item upwards.
    virtual const PegFont* getStyle(std::uint32_t& colour, bool bold);
    virtual std::int32_t getHeight() { return mHeight; }
    // The text between tag name and ">" of the opening tag; none for text.
    virtual const char* getAttributes() { return nullptr; }
    virtual PegPoint getPosition() { return mPosition; }
    virtual std::int32_t getWidth() { return mWidth; }
    // point relative to the parent; the deepest item there, or none.
    virtual CUIFHTMLItem* hitTest(const PegPoint& point);
    virtual bool onClick(const PegPoint& point);
    virtual bool onDrag(std::int32_t flag, const PegPoint& point, std::int32_t dx, std::int32_t dy);
    virtual void resolve();
    // An item of the same class and tag name, without content.
    virtual CUIFHTMLItem* clone() = 0;
    // Characters consumed; 0 when the text does not start with this item.
    virtual std::int32_t parse(char* text, std::int32_t length) = 0;

    void appendChild(CUIFHTMLItem* child);
    CUIFHTMLItem* getParent() const { return mParent; }
    const std::vector<CUIFHTMLItem*>& getChildren() const { return mChildren; }
    void setPosition(const PegPoint& position) { mPosition = position; }
    void setHeight(std::int32_t height) { mHeight = height; }
    std::int32_t getAvailableWidth() const { return mAvailableWidth; }
    // The first item from here upwards with that attribute, or none.
    CUIFHTMLItem* findWithAttribute(const char* name);
    // The value of name in this item's attributes (empty when absent).
    std::string getAttribute(const char* name);
    // A plain substring search for name, then "=", then the value up to a
    // blank or quotation mark; quotation marks before it are skipped.
    static std::string getAttribute(const char* attributes, const char* name);

protected:
    std::int32_t mHeight = 0;
    std::int32_t mAvailableWidth = 0;
    PegPoint mPosition { 0, 0 };
    std::int32_t mWidth = 0;
    std::vector<CUIFHTMLItem*> mChildren;
    CUIFHTMLItem* mParent = nullptr;
};

} // namespace UIF
