#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifmodelregistrar.h"

namespace UIF {

class CUIFSimpleTextPresentationModel;
class CUIFValueModel;

// A window onto the range of a value model as item buttons: item i stands
// for the value scroll position + trunc(min) + i, a press sets the model to
// it, the item of the current value shows selected, and two optional
// buttons move the window by the scroll step. In template mode the list
// makes one clone of its template button per value, lays them out in a
// grid that grows its parent, and asks the parent (a scrollable panel) to
// bring the row of the current value into view.
class CUIFList : public CUIFWidget, public IUIFModelRegistrar {
public:
    // Per list, or for every list.
    static constexpr std::uint32_t kOptionKeepScrollButtons = 1;
    static constexpr std::uint32_t kOptionStepOnLastItem = 2;
    static constexpr std::uint32_t kOptionKeepItemModelFromChildren = 4;
    static constexpr std::size_t kPositionTextSize = 20;

    // The action of one item button.
    class CListItem : public IUIFActionCB {
    public:
        CListItem(CUIFList* list, CUIFWidget* button, std::int32_t index);
        void execute(CUIFWidget* widget) override;
        CUIFWidget* getButton() const { return mButton; }
        std::int32_t getIndex() const { return mIndex; }
        void detach() { mList = nullptr; }

    private:
        CUIFList* mList;
        CUIFWidget* mButton;
        std::int32_t mIndex;
    };

    // The action of a scroll button; back or forward.
    class CScrollItem : public IUIFActionCB {
    public:
        CScrollItem(CUIFList* list, CUIFWidget* button, bool back);
        void execute(CUIFWidget* widget) override;
        // Visible while the list can scroll (or with option 1), enabled
        // while it can scroll this way.
        void update();
        CUIFWidget* getButton() const { return mButton; }
        // The list is gone or has another button; the button may still run it.
        void detach() { mList = nullptr; }

    private:
        CUIFList* mList;
        CUIFWidget* mButton;
        bool mBack;
    };

    // With a new default value model.
    CUIFList(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    CUIFList(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, CUIFValueModel* model,
        std::uint16_t id = 0, std::uint16_t style = 0);
    ~CUIFList() override;

    // The widget's properties and the same value model; nothing of the list.
    CUIFWidget* clone() override;
    CUIFPresentationModel* getPresentationModel() override;
    std::int32_t getWidgetType() override { return 5; }
    int message(const PegMessage& msg) override;
    void modelChanged() override;

    void setValueModel(CUIFValueModel* model) override;
    void setPresentationModel(CUIFPresentationModel*) override {}

    void addItem(CUIFWidget* button);
    void setScrollForwardButton(CUIFWidget* button);
    void setScrollBackButton(CUIFWidget* button);
    // The bound scroll buttons; none before a binding.
    CUIFWidget* getScrollForwardButton() const { return mForward != nullptr ? mForward->getButton() : nullptr; }
    CUIFWidget* getScrollBackButton() const { return mBack != nullptr ? mBack->getButton() : nullptr; }
    void setScrollStep(std::int32_t step) { mScrollStep = step; }
    void setLeftMargin(std::int32_t margin) { mLeftMargin = margin; }
    void setTopMargin(std::int32_t margin) { mTopMargin = margin; }
    void setColumnGap(std::int32_t gap) { mColumnGap = gap; }
    void setRowGap(std::int32_t gap) { mRowGap = gap; }
    void setTemplateMode(bool on) { mTemplateMode = on; }
    void setOption(std::uint32_t bit, bool on);
    static void setGlobalOption(std::uint32_t bit, bool on);
    static bool hasGlobalOption(std::uint32_t bit);
    // Made on first request.
    CUIFSimpleTextPresentationModel* getPositionTextModel();

    bool canScrollBack();
    bool canScrollForward();
    void scroll(bool back);

    CUIFValueModel* getValueModel() const { return mModel; }
    std::int32_t getItemCount() const { return static_cast<std::int32_t>(mItems.size()); }
    CUIFWidget* getItemButton(std::int32_t index) const;
    std::int32_t getScrollPosition() const { return mScrollPosition; }
    std::int32_t getRows() const { return mRows; }
    std::int32_t getColumns() const { return mColumns; }

protected:
    CUIFList(const CUIFList& other);

private:
    bool hasOption(std::uint32_t bit) const;
    std::int32_t itemValue(std::int32_t index) const;
    void addItemButton(CUIFWidget* button);
    void updateItem(CListItem* item);
    void updateAll();
    void updatePositionText();
    void removeAllItems();
    void rebuild();
    void setScrollButton(CScrollItem*& held, CUIFWidget* button, bool back);

    CUIFValueModel* mModel = nullptr;
    std::vector<CListItem*> mItems;
    std::int32_t mScrollPosition = 0;
    std::int32_t mScrollStep = 1;
    std::uint32_t mOptions = 0;
    bool mTemplateMode = false;
    bool mRefreshPending = true;
    bool mBuilt = false;
    CUIFWidget* mTemplate = nullptr;
    std::int32_t mLeftMargin = 0;
    std::int32_t mTopMargin = 0;
    std::int32_t mColumnGap = 0;
    std::int32_t mRowGap = 0;
    std::int32_t mRows = -1;
    std::int32_t mColumns = -1;
    CScrollItem* mForward = nullptr;
    CScrollItem* mBack = nullptr;
    std::array<char, kPositionTextSize> mPositionText {};
    CUIFSimpleTextPresentationModel* mPositionTextModel = nullptr;
};

} // namespace UIF
