/*
 * Arranges the visible widgets of a panel in rows and columns. Added children are kept in a list
 * ordered by their place, and one shared callback is hooked to the show and hide events of each
 * widget and the widgets inside it. That callback runs the layout, which drops items that have
 * left the container, works out cell sizes, moves the items and then fits the container to fixed
 * cells. The container is the grid itself or, once made scrollable, a separate scroll panel that a
 * show message places in the grid's parent. Columns, gaps and sizes are merely stored when set and
 * count from the next layout.
 */
#include "ui/uif/cuifgridpanel.h"

#include <algorithm>
#include <cmath>

#include "ui/uif/cuifscrollablepanel.h"

namespace UIF {

namespace {

    // Null for anything that is not a widget. Such things are still kept and ordered as items, but
    // layout passes over them.
    CUIFWidget* widgetOf(PegThing* thing)
    {
        return thing != nullptr && thing->getType() == PegThing::typeWidget ? static_cast<CUIFWidget*>(thing) : nullptr;
    }

    // Position relative to the parent's client area.
    PegPoint positionOf(PegThing* thing)
    {
        if (CUIFWidget* widget = widgetOf(thing))
            return widget->getPosition();
        const PegThing* up = thing->parent();
        const PegRect& outer = thing->outerRect();
        return up != nullptr ? PegPoint { outer.left - up->clientRect().left, outer.top - up->clientRect().top }
                             : PegPoint { outer.left, outer.top };
    }

    PegPoint sizeOf(PegThing* thing)
    {
        if (CUIFWidget* widget = widgetOf(thing))
            return PegPoint { widget->getWidth(), widget->getHeight() };
        return PegPoint { thing->outerRect().width(), thing->outerRect().height() };
    }

    // a before b: b lies clearly below a, or, not clearly above it, clearly
    // to its right.
    bool before(PegThing* a, PegThing* b)
    {
        const PegPoint pa = positionOf(a);
        const PegPoint pb = positionOf(b);
        const PegPoint size = sizeOf(a);
        // Half of a's height is the tolerance for one row. With a 20 high at y 0, b at y 11 is
        // below it, while b at y 10 is in the same row and x decides.
        if (pb.y - pa.y > size.y / 2)
            return true;
        if (pa.y - pb.y > size.y / 2)
            return false;
        return pb.x - pa.x > size.x / 2;
    }

    // Weighted shares of avail: an item with a tag above 0 gets that part
    // of the base, the others share what is left.
    std::vector<int> share(const std::vector<CUIFWidget*>& items, int avail, int parts)
    {
        std::vector<int> sizes(items.size(), 0);
        // The base is fixed before any share is taken off, so the order of the items does not
        // change a weighted size. parts must be above 0; layout passes at least 1.
        const int base = avail / parts;
        int unweighted = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const float weight = items[i]->getTag();
            if (weight > 0.0F) {
                sizes[i] = static_cast<int>(std::trunc(weight * static_cast<float>(base)));
                avail -= sizes[i];
            } else {
                ++unweighted;
            }
        }
        if (unweighted > 0) {
            // With 140 to share, one part and the weights 0.25, 0, 0, the first item gets 35 and
            // the others (140 - 35) / 2 = 52 each; the odd pixel stays unused. The condition
            // negates the one above, so both loops pick the same items even for a tag that is not
            // a number.
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (!(items[i]->getTag() > 0.0F))
                    sizes[i] = avail / unweighted;
            }
        }
        return sizes;
    }

} // namespace

void CUIFGridPanel::CItemVisibilityChanged::execute(CUIFWidget*)
{
    if (mGrid != nullptr)
        mGrid->layout();
}

CUIFGridPanel::CUIFGridPanel(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : CUIFPanel(x, y, width, height, id, style)
{
    assignReference(mVisibilityAction, new CItemVisibilityChanged(this));
}

CUIFGridPanel::~CUIFGridPanel()
{
    // Widgets may still have the action in their callback lists, so it is cut off from the grid
    // before the reference is dropped. A scroll panel that was placed belongs to the parent and is
    // left alone.
    mVisibilityAction->detach();
    dropReference(mVisibilityAction);
    if (!mScrollPanelPlaced)
        delete mScrollPanel;
}

void CUIFGridPanel::setCellSize(std::int32_t width, std::int32_t height)
{
    // A negative size is replaced by that of the next child added. If no child follows, layout
    // shares the space out as it does for 0.
    mCellWidth = width;
    mCellHeight = height;
}

void CUIFGridPanel::setMargins(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom)
{
    mLeftMargin = left;
    mRightMargin = right;
    mTopMargin = top;
    mBottomMargin = bottom;
}

void CUIFGridPanel::setGaps(std::int32_t column, std::int32_t row)
{
    mColumnGap = column;
    mRowGap = row;
}

void CUIFGridPanel::makeScrollable()
{
    // Has to come before the first addChild: from here on layout looks at the scroll panel's
    // children and forgets items that sit in the grid itself. A second call changes nothing.
    if (mScrollPanel != nullptr)
        return;
    const PegPoint at = getPosition();
    mScrollPanel = new CUIFScrollablePanel(
        static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y), getWidth(), getHeight());
}

void CUIFGridPanel::watch(PegThing* thing)
{
    CUIFWidget* widget = widgetOf(thing);
    if (widget == nullptr)
        return;
    widget->addShowCB(mVisibilityAction);
    widget->addHideCB(mVisibilityAction);
    // Widgets deeper down are hooked too, but only those present now; what is put into an item
    // later is not watched.
    for (PegThing* child = thing->first(); child != nullptr; child = child->next())
        watch(child);
}

void CUIFGridPanel::insertSorted(PegThing* thing)
{
    // The new item goes in front of the first one it comes before, or to the end if there is none.
    auto at = std::find_if(mItems.begin(), mItems.end(), [thing](PegThing* item) { return before(thing, item); });
    mItems.insert(at, thing);
}

void CUIFGridPanel::addChild(PegThing* child, bool draw)
{
    if (child == nullptr)
        return;
    if (mScrollPanel != nullptr)
        mScrollPanel->addChild(child, draw);
    else
        CUIFPanel::addChild(child, draw);
    watch(child);
    // A child added again is taken out first, so it moves to its new place in the order and is not
    // listed twice.
    mItems.erase(std::remove(mItems.begin(), mItems.end(), child), mItems.end());
    const PegPoint size = sizeOf(child);
    // Only the first child sees a negative size here; the value it sets then holds for the ones
    // after it.
    if (mCellWidth < 0)
        mCellWidth = size.x;
    if (mCellHeight < 0)
        mCellHeight = size.y;
    insertSorted(child);
}

int CUIFGridPanel::message(const PegMessage& msg)
{
    const int result = CUIFPanel::message(msg);
    if (msg.type == PegMessage::show && mScrollPanel != nullptr && !mScrollPanelPlaced) {
        if (PegThing* up = parent()) {
            // The flag is set before the panel is added, so a show message arriving during
            // addChild cannot place it twice. Without a parent the placing waits for a later show.
            mScrollPanelPlaced = true;
            up->addChild(mScrollPanel, true);
        }
    }
    return result;
}

void CUIFGridPanel::layout()
{
    if (!isShown() || !isVisible())
        return;
    CUIFWidget* container = mScrollPanel != nullptr ? static_cast<CUIFWidget*>(mScrollPanel) : this;
    const int width = container->getWidth();
    const int height = container->getHeight();
    // Items taken out of the container or deleted since they were added
    // are forgotten; their pointers are only compared.
    std::vector<PegThing*> children;
    for (PegThing* child = container->first(); child != nullptr; child = child->next())
        children.push_back(child);
    std::erase_if(mItems,
        [&children](PegThing* item) { return std::find(children.begin(), children.end(), item) == children.end(); });
    std::vector<CUIFWidget*> shown;
    for (PegThing* item : mItems) {
        CUIFWidget* widget = widgetOf(item);
        if (widget != nullptr && widget->isVisible())
            shown.push_back(widget);
    }
    const int n = static_cast<int>(shown.size());
    if (n == 0)
        return;
    // A layout without columns still has one.
    const int columns = std::max(1, mColumns);
    // Rounds up, so 5 items in 2 columns take (5 + 1) / 2 = 3 rows.
    const int rows = (n + columns - 1) / columns;
    std::vector<int> widths(shown.size(), mCellWidth);
    std::vector<int> heights(shown.size(), mCellHeight);
    if (mCellWidth <= 0)
        widths = share(shown, width - (columns - 1) * mColumnGap - mRightMargin - mLeftMargin, columns);
    if (mCellHeight <= 0)
        heights = share(shown, height - (rows - 1) * mRowGap - mTopMargin - mBottomMargin, rows);

    const PegRect client = container->clientRect();
    int y = client.top + mTopMargin;
    for (int row = 0; row < rows; ++row) {
        const std::size_t first = static_cast<std::size_t>(row * columns);
        // The first item of a row sets the width and height of all cells in that row.
        const int cw = widths[first];
        const int ch = heights[first];
        int x = client.left + mLeftMargin;
        for (std::size_t i = first; i < shown.size() && i < first + static_cast<std::size_t>(columns); ++i) {
            CUIFWidget* item = shown[i];
            const PegRect cell(x, y, x + cw - 1, y + ch - 1);
            const PegRect old = item->outerRect();
            // An item already in its cell is left alone and causes no redraw. Otherwise both the
            // old and the new area are marked dirty, so that nothing of the old picture stays
            // behind.
            if (cell != old) {
                // setPosition takes coordinates relative to the client area, while cell and resize
                // use absolute ones.
                item->setPosition(PegPoint { x - client.left, y - client.top });
                item->setWidth(static_cast<std::int16_t>(cw));
                item->setHeight(static_cast<std::int16_t>(ch));
                // The item's own children move with it.
                item->shift(cell.left - old.left, cell.top - old.top, false);
                item->resize(cell);
                addDirtyRect(old);
                addDirtyRect(item->clipRect());
            }
            x += cw + mColumnGap;
        }
        y += ch + mRowGap;
    }

    // Only a fixed cell size changes the container: three rows of 40 without gaps or margins make
    // it 120 high. Shared cells were cut from its present size, which therefore stays.
    const int newWidth
        = mCellWidth > 0 ? mCellWidth * columns + (columns - 1) * mColumnGap + mRightMargin + mLeftMargin : width;
    const int newHeight
        = mCellHeight > 0 ? mCellHeight * rows + (rows - 1) * mRowGap + mBottomMargin + mTopMargin : height;
    const PegRect& outer = container->outerRect();
    const PegRect wanted(outer.left, outer.top, outer.left + newWidth - 1, outer.top + newHeight - 1);
    if (wanted != outer) {
        // Copied before the message is sent, because the resize changes the clip rectangle.
        const PegRect old = container->clipRect();
        PegMessage resize(PegMessage::resize, container);
        resize.rect = wanted;
        container->message(resize);
        addDirtyRect(old);
        addDirtyRect(container->clipRect());
    }
}

} // namespace UIF
