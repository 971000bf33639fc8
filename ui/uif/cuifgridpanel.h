#pragma once

#include <vector>

#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifpooledallocation.h"
#include "ui/uif/iuifactioncb.h"

namespace UIF {

class CUIFScrollablePanel;

// Lays its visible children out in rows and columns, again whenever one of
// them, or a widget inside one, is shown or hidden. Cells are fixed, taken
// from the first child, or shared out by the children's numeric tags as
// weights. A scrollable grid keeps its children in a scrollable panel that
// it places beside itself in its parent when it is first shown.
class CUIFGridPanel : public CUIFPanel, public CUIFPooledAllocation<CUIFGridPanel, 40> {
public:
    using CUIFPooledAllocation<CUIFGridPanel, 40>::operator new;
    using CUIFPooledAllocation<CUIFGridPanel, 40>::operator delete;
    static constexpr const char* kClassName = "CUIFGridPanel";
    static constexpr const char* kPoolFile = "cuifgridpanel";
    static constexpr std::int32_t kPoolLine = 95;

    // Lays its grid out; it outlives the grid in the callback lists of
    // widgets the grid no longer owns, so the grid detaches it.
    class CItemVisibilityChanged : public IUIFActionCB {
    public:
        explicit CItemVisibilityChanged(CUIFGridPanel* grid)
            : mGrid(grid)
        {
        }
        void execute(CUIFWidget* widget) override;
        void detach() { mGrid = nullptr; }

    private:
        CUIFGridPanel* mGrid;
    };

    CUIFGridPanel(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    ~CUIFGridPanel() override;
    CUIFGridPanel(const CUIFGridPanel&) = delete;
    CUIFGridPanel& operator=(const CUIFGridPanel&) = delete;

    int message(const PegMessage& msg) override;
    void addChild(PegThing* child, bool draw = true) override;

    void setColumns(std::int32_t columns) { mColumns = columns; }
    // -1: from the first child; 0: shared out by weight; above 0: fixed.
    void setCellSize(std::int32_t width, std::int32_t height);
    void setMargins(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom);
    void setGaps(std::int32_t column, std::int32_t row);
    void makeScrollable();
    void layout();

    CUIFScrollablePanel* getScrollPanel() const { return mScrollPanel; }
    bool isScrollPanelPlaced() const { return mScrollPanelPlaced; }
    const std::vector<PegThing*>& getItems() const { return mItems; }

private:
    void watch(PegThing* thing);
    void insertSorted(PegThing* thing);

    std::vector<PegThing*> mItems;
    std::int32_t mCellWidth = -1;
    std::int32_t mCellHeight = -1;
    std::int32_t mColumnGap = 0;
    std::int32_t mRowGap = 0;
    std::int32_t mColumns = 1;
    std::int32_t mLeftMargin = 0;
    std::int32_t mRightMargin = 0;
    std::int32_t mTopMargin = 0;
    std::int32_t mBottomMargin = 0;
    bool mScrollPanelPlaced = false;
    CItemVisibilityChanged* mVisibilityAction = nullptr;
    CUIFScrollablePanel* mScrollPanel = nullptr;
};

} // namespace UIF
