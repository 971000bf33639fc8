/*
 * Shows a window of a value model's range on a row or grid of buttons, each bound to the item
 * model of one value. A press writes the button's value into the model; a model change comes back
 * through modelChanged(), which moves the scroll position to the value and rebinds the buttons.
 * Work for a hidden list is put off until the show message. In template mode the list clones its
 * buttons from the first one added, lays them out in columns and resizes itself and its parent,
 * leaving it to the parent to bring the selected row into view.
 */
#include "ui/uif/cuiflist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frame/bti/numerichelpers.h"
#include "frame/ossi/ossiassert.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UIF {

namespace {

    // Shared by all lists and or-ed with a list's own bits in hasOption(), so a bit set here
    // cannot be switched off for a single list.
    std::uint32_t gGlobalOptions = 0;

    // A model's value may come from outside: its whole part held to the range.
    int whole(float value) { return BTI::saturatedInt32(value); }

    IUIFModelRegistrar* registrarOf(PegThing* thing) { return dynamic_cast<IUIFModelRegistrar*>(thing); }

    // The card decks among the button's direct children.
    template <class F> void forEachDeck(CUIFWidget* button, F f)
    {
        for (PegThing* child = button->first(); child != nullptr; child = child->next()) {
            if (auto* deck = dynamic_cast<CUIFCardDeck*>(child))
                f(deck);
        }
    }

} // namespace

CUIFList::CListItem::CListItem(CUIFList* list, CUIFWidget* button, std::int32_t index)
    : mList(list)
    , mButton(button)
    , mIndex(index)
{
}

void CUIFList::CListItem::execute(CUIFWidget*)
{
    if (mList == nullptr || mList->mModel == nullptr || mButton == nullptr
        || mButton->getPresentationModel() == nullptr)
        return;
    CUIFValueModel* model = mList->mModel;
    // The value is worked out at the press, not when the item is made, because the same button
    // stands for another value after scrolling.
    const auto value = static_cast<float>(mList->itemValue(mIndex));
    // Buttons beyond the end of the range, as on a partly filled last page, change nothing.
    if (model->getMin() <= value && value <= model->getMax())
        model->setValue(value);
}

CUIFList::CScrollItem::CScrollItem(CUIFList* list, CUIFWidget* button, bool back)
    : mList(list)
    , mButton(button)
    , mBack(back)
{
    if (list == nullptr)
        ::OSSI::assertFailed("cuiflist", 245);
    if (button == nullptr)
        ::OSSI::assertFailed("cuiflist", 246);
}

void CUIFList::CScrollItem::execute(CUIFWidget*)
{
    if (mList != nullptr)
        mList->scroll(mBack);
}

void CUIFList::CScrollItem::update()
{
    if (mList == nullptr || mList->mModel == nullptr || mButton == nullptr)
        return;
    CUIFPresentationModel* model = mButton->getPresentationModel();
    if (model == nullptr)
        return;
    const bool back = mList->canScrollBack();
    const bool forward = mList->canScrollForward();
    // If neither direction can scroll, the button is hidden unless the option keeps it. Otherwise
    // it stays visible and is merely disabled when its own direction is exhausted, so the pair
    // does not flicker in and out at the ends.
    if (back || forward || mList->hasOption(kOptionKeepScrollButtons)) {
        model->setVisible(true);
        model->setEnabled(mBack ? back : forward);
    } else {
        model->setVisible(false);
    }
}

CUIFList::CUIFList(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : CUIFList(x, y, width, height, new CUIFDefaultValueModel(), id, style)
{
}

CUIFList::CUIFList(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, CUIFValueModel* model,
    std::uint16_t id, std::uint16_t style)
    : CUIFWidget(x, y, width, height, id, style)
{
    addStatus(statusContainer);
    setValueModel(model);
}

CUIFList::CUIFList(const CUIFList& other)
    : CUIFWidget(other)
    , IUIFModelRegistrar(other)
{
    // The copied item buttons would run the source's items: a clone starts
    // without any.
    while (PegThing* child = first())
        delete child;
    addStatus(statusContainer);
    // The clone works on the same model object as its source; the template, the scroll buttons and
    // the scroll position are not taken over.
    setValueModel(other.mModel);
}

CUIFList::~CUIFList()
{
    // Detached before the references are dropped: the buttons were given the same items as
    // callbacks and may keep them alive longer than the list.
    for (CScrollItem* item : { mForward, mBack }) {
        if (item != nullptr)
            item->detach();
    }
    dropReference(mForward);
    dropReference(mBack);
    dropReference(mPositionTextModel);
    for (CListItem* item : mItems) {
        item->detach();
        item->release();
    }
    mItems.clear();
    // The template is a private clone that was never added as a child, so the list has to delete
    // it itself.
    delete mTemplate;
    stopListening(mModel, this);
}

CUIFWidget* CUIFList::clone() { return new CUIFList(*this); }

CUIFPresentationModel* CUIFList::getPresentationModel() { return mModel; }

CUIFWidget* CUIFList::getItemButton(std::int32_t index) const
{
    if (index < 0 || index >= getItemCount())
        return nullptr;
    return mItems[static_cast<std::size_t>(index)]->getButton();
}

void CUIFList::setValueModel(CUIFValueModel* model)
{
    if (!listenTo(mModel, model, this))
        return;
    if (isShown() && isVisible())
        modelChanged();
}

void CUIFList::setOption(std::uint32_t bit, bool on) { mOptions = on ? (mOptions | bit) : (mOptions & ~bit); }

void CUIFList::setGlobalOption(std::uint32_t bit, bool on)
{
    gGlobalOptions = on ? (gGlobalOptions | bit) : (gGlobalOptions & ~bit);
}

bool CUIFList::hasGlobalOption(std::uint32_t bit) { return (gGlobalOptions & bit) != 0; }

bool CUIFList::hasOption(std::uint32_t bit) const { return ((mOptions | gGlobalOptions) & bit) != 0; }

// The scroll position is an offset from the minimum, not a value: with minimum 2, position 4 and
// index 1 the button stands for 7.
std::int32_t CUIFList::itemValue(std::int32_t index) const
{
    return mScrollPosition + (mModel != nullptr ? whole(mModel->getMin()) : 0) + index;
}

bool CUIFList::canScrollBack()
{
    return mModel != nullptr && static_cast<float>(mScrollPosition + whole(mModel->getMin())) > mModel->getMin();
}

bool CUIFList::canScrollForward()
{
    // Tests the first value after the last button. With range 0 to 9 and 4 buttons, position 4
    // gives 8 and can scroll on; position 8 gives 12 and cannot.
    return mModel != nullptr
        && mModel->getMax() >= static_cast<float>(mScrollPosition + whole(mModel->getMin()) + getItemCount());
}

void CUIFList::addItemButton(CUIFWidget* button)
{
    // The index is the item count before the push, so it matches the item's place in mItems. The
    // reference taken here is the list's own, given back in removeAllItems() or the destructor.
    auto* item = new CListItem(this, button, getItemCount());
    item->addRef();
    button->addActionCB(item);
    mItems.push_back(item);
    addChild(button, false);
}

void CUIFList::addItem(CUIFWidget* button)
{
    if (button == nullptr) {
        ::OSSI::assertFailed("cuiflist", 81);
        return;
    }
    // Cloned before addItemButton() attaches the action, so that later clones do not carry the
    // callback of this first item. Further buttons leave the template as it is.
    if (mTemplateMode && mTemplate == nullptr)
        mTemplate = button->clone();
    addItemButton(button);
}

// Ties a button to scrolling in one direction. The button does not become a child of the list, so
// placing it is up to the caller.
void CUIFList::setScrollButton(CScrollItem*& held, CUIFWidget* button, bool back)
{
    // The previous button may still hold the old item, which must no longer reach this list.
    if (held != nullptr)
        held->detach();
    dropReference(held);
    assignReference(held, new CScrollItem(this, button, back));
    if (button != nullptr)
        button->addActionCB(held);
}

void CUIFList::setScrollForwardButton(CUIFWidget* button) { setScrollButton(mForward, button, false); }

void CUIFList::setScrollBackButton(CUIFWidget* button) { setScrollButton(mBack, button, true); }

CUIFSimpleTextPresentationModel* CUIFList::getPositionTextModel()
{
    if (mPositionTextModel == nullptr) {
        // updateAll() and scroll() skip the text until this model exists, so the buffer has to be
        // filled before the first use.
        updatePositionText();
        assignReference(mPositionTextModel, new CUIFSimpleTextPresentationModel(mPositionText.data(), false));
    }
    return mPositionTextModel;
}

void CUIFList::updatePositionText()
{
    const std::int32_t count = getItemCount();
    // An empty model has no page to tell ("1 / 0" otherwise).
    if (mModel == nullptr || count == 0 || whole(mModel->getMax()) < whole(mModel->getMin())) {
        mPositionText[0] = '\0';
    } else {
        // Both divisions round up to whole pages. Range 0 to 9 with 4 buttons at position 4 gives
        // (4 + 4) / 4 = 2 and (4 + 9) / 4 = 3, shown as "2 / 3".
        const int page = (mScrollPosition + count) / count;
        const int pages = (count + whole(mModel->getMax()) - whole(mModel->getMin())) / count;
        std::snprintf(mPositionText.data(), mPositionText.size(), "%d / %d", page, pages);
    }
    if (mPositionTextModel != nullptr)
        mPositionTextModel->notifyListeners();
}

// Binds one button, its children and its card decks to the model of the value it now stands for.
// It has to run again whenever the scroll position or the model changes.
void CUIFList::updateItem(CListItem* item)
{
    CUIFWidget* button = item->getButton();
    if (mModel == nullptr || button == nullptr)
        return;
    auto* registrar = registrarOf(button);
    const std::int32_t v = itemValue(item->getIndex());
    const auto value = static_cast<float>(v);
    // No value for this button: its model and those of its decks are replaced by empty ones, so
    // that nothing of the previous page remains.
    if (value > mModel->getMax() || value < mModel->getMin()) {
        if (registrar != nullptr)
            registrar->setPresentationModel(nullptr);
        forEachDeck(
            button, [](CUIFCardDeck* deck) { deck->setValueModel(new CUIFSelectedValueModel(nullptr, false)); });
        return;
    }
    CUIFPresentationModel* itemModel = mModel->getItemModel(value);
    auto* itemValueModel = dynamic_cast<CUIFValueModel*>(itemModel);
    if (itemModel != nullptr) {
        if (registrar != nullptr)
            registrar->setPresentationModel(itemModel);
        // The option protects the children's models only while there is an item model; the branch
        // without one clears them regardless, and the decks are bound below in either case.
        if (!hasOption(kOptionKeepItemModelFromChildren)) {
            for (PegThing* child = button->first(); child != nullptr; child = child->next()) {
                IUIFModelRegistrar* accepting = registrarOf(child);
                if (accepting == nullptr)
                    continue;
                if (itemValueModel != nullptr)
                    accepting->setValueModel(itemValueModel);
                else
                    accepting->setPresentationModel(itemModel);
            }
        }
    } else {
        // A fresh model gives the button something to carry the visible and selected flags set at
        // the end.
        if (registrar != nullptr)
            registrar->setPresentationModel(new CUIFDefaultPresentationModel());
        for (PegThing* child = button->first(); child != nullptr; child = child->next()) {
            if (IUIFModelRegistrar* accepting = registrarOf(child))
                accepting->setPresentationModel(nullptr);
        }
    }
    // Runs after the loops over the children, so a deck ends up with this value model even if a
    // loop has given it another. An item model that is no value model is wrapped to make it one.
    forEachDeck(button, [&](CUIFCardDeck* deck) {
        deck->setValueModel(itemValueModel != nullptr ? itemValueModel : new CUIFSelectedValueModel(itemModel, false));
    });
    if (CUIFPresentationModel* shown = button->getPresentationModel()) {
        shown->setVisible(true);
        // The button's value is a whole number and the comparison is exact, so a model value of
        // 2.5 selects no button.
        shown->setSelected(mModel->getValue() == value);
    }
}

void CUIFList::updateAll()
{
    for (CListItem* item : mItems)
        updateItem(item);
    if (mBack != nullptr)
        mBack->update();
    if (mForward != nullptr)
        mForward->update();
    if (mPositionTextModel != nullptr)
        updatePositionText();
}

// Moves the page by one step and rebinds the buttons. The model's value is left alone, so the
// selected item may scroll out of sight.
void CUIFList::scroll(bool back)
{
    if (mModel == nullptr)
        return;
    if (back) {
        if (!canScrollBack())
            return;
        mScrollPosition -= mScrollStep;
        // A step back may overshoot: position 2 with step 4 gives -2, which is held to the start
        // of the range.
        if (static_cast<float>(mScrollPosition + whole(mModel->getMin())) < mModel->getMin())
            mScrollPosition = 0;
    } else {
        if (!canScrollForward())
            return;
        mScrollPosition += mScrollStep;
    }
    for (CListItem* item : mItems)
        updateItem(item);
    if (mForward != nullptr)
        mForward->update();
    if (mBack != nullptr)
        mBack->update();
    if (mPositionTextModel != nullptr)
        updatePositionText();
}

int CUIFList::message(const PegMessage& msg)
{
    // The base class goes first, because modelChanged() tests isShown() and would only mark the
    // refresh as pending again for a list not yet shown.
    const int result = CUIFWidget::message(msg);
    if (msg.type == PegMessage::show) {
        if (mRefreshPending)
            modelChanged();
        else
            for (CListItem* item : mItems)
                updateItem(item);
    }
    return result;
}

void CUIFList::modelChanged()
{
    // However many changes arrive while hidden, they cost one refresh at the next show, which
    // starts at the first page and moves on to the value's page.
    if (!isShown() || !isVisible()) {
        mRefreshPending = true;
        mScrollPosition = 0;
        return;
    }
    mRefreshPending = false;
    CUIFWidget::modelChanged();
    // The buttons must exist before the scrolling below, which depends on their count.
    if (mTemplateMode) {
        rebuild();
        mBuilt = true;
    }
    if (mModel != nullptr) {
        const int min = whole(mModel->getMin());
        const int max = whole(mModel->getMax());
        // The range may have shrunk so far that the page would start beyond its end.
        if (mScrollPosition + min > max)
            mScrollPosition = 0;
        const std::int32_t count = getItemCount();
        if (!mTemplateMode && count < mScrollStep)
            ::OSSI::assertFailed("cuiflist", 788);
        const int value = whole(mModel->getValue());
        // A step of 0 would keep the loops below from ending, and a value outside the range leaves
        // the page where it is. With minimum 0, 4 buttons and step 4, value 9 moves position 0 to
        // 4 and then to 8.
        if (mScrollStep > 0 && count > 0 && min <= value && value <= max) {
            while (value < min + mScrollPosition)
                mScrollPosition -= mScrollStep;
            while (value > min + mScrollPosition + count - 1)
                mScrollPosition += mScrollStep;
            // Moves on once more when the value sits on the last button. With 4 buttons and step
            // 3, value 3 takes position 0 to 3 and so appears on the first button, with its
            // successors after it.
            if (hasOption(kOptionStepOnLastItem) && value == min + mScrollPosition + count - 1)
                mScrollPosition += mScrollStep;
        }
    }
    updateAll();
    PegThing* up = parent();
    if (mTemplateMode && up != nullptr && mModel != nullptr && mModel->getValue() >= 0.0F && mTemplate != nullptr) {
        PegMessage request(PegMessage::showRange, up);
        request.source = this;
        const int height = mTemplate->getHeight();
        // Offset of the value's row: value 7 in 3 columns is row 2, which with height 20 and gap 2
        // gives 44. The lower bound of 1 avoids a division by zero while no layout has set the
        // columns.
        request.extra[0] = whole(mModel->getValue()) / std::max(1, mColumns) * (height + mRowGap);
        request.extra[1] = height;
        up->message(request);
    }
}

// Takes each button out of the list, unbinds its models and detaches its item before deleting it.
// The button goes last because the steps before still use it.
void CUIFList::removeAllItems()
{
    while (!mItems.empty()) {
        CListItem* item = mItems.back();
        mItems.pop_back();
        CUIFWidget* button = item->getButton();
        removeChild(button, false);
        if (IUIFModelRegistrar* registrar = registrarOf(button))
            registrar->setPresentationModel(nullptr);
        forEachDeck(button, [](CUIFCardDeck* deck) { deck->setValueModel(nullptr); });
        item->detach();
        item->release();
        delete button;
    }
}

void CUIFList::rebuild()
{
    if (mModel == nullptr || mTemplate == nullptr)
        return;
    PegThing* up = parent();
    if (up == nullptr)
        return;
    PegThing* viewport = up->parent();
    // One button for each value from 0 to the maximum. A maximum of -1 means an empty list;
    // anything lower leaves the present layout untouched.
    const int n = whole(mModel->getMax()) + 1;
    int bottom = 0;
    if (n < 0)
        return;
    if (n == 0) {
        if (viewport == nullptr)
            return;
        removeAllItems();
        // An empty list still fills the height of the viewport.
        bottom = outerRect().top + viewport->clientRect().height() - 1;
    } else {
        // With an unchanged count the buttons are kept and updateAll() merely rebinds them. mBuilt
        // forces the first pass, since a button added by hand has not been laid out yet.
        if (mBuilt && getItemCount() == n)
            return;
        removeAllItems();
        const int tw = mTemplate->getWidth();
        const int th = mTemplate->getHeight();
        if (tw <= 0) {
            // A template without width lays out nothing.
            ::OSSI::assertFailed("cuiflist", __LINE__);
            return;
        }
        const int aw = up->outerRect().width() - mLeftMargin;
        const int g = mColumnGap;
        int c = aw / tw;
        // The plain division ignores the gaps, so the count is corrected by one. Width 100,
        // template 30 and gap 10 give 3, but two gaps need 20 and only 10 is left, so 2 fit. With
        // gap -10 the buttons overlap and a fourth fits, as 4 * 30 - 3 * 10 = 90.
        if (g > 0 && (c - 1) * g > aw - c * tw)
            c -= 1;
        else if (g < 0 && aw >= c * g + (c + 1) * tw)
            c += 1;
        // A parent narrower than one template still shows one column.
        c = std::max(1, c);
        for (int i = 0; i < n; ++i) {
            const int row = i / c;
            const int column = i % c;
            // The template itself is moved to the cell and then cloned, so the clone starts out in
            // place. Cells fill row by row: with 3 columns, button 7 lands in row 2, column 1.
            mTemplate->setPosition(PegPoint { column * (g + tw) + mLeftMargin, row * (mRowGap + th) + mTopMargin });
            mTemplate->setWidth(static_cast<std::int16_t>(tw));
            mTemplate->setHeight(static_cast<std::int16_t>(th));
            addItemButton(mTemplate->clone());
        }
        // A partly filled last row counts as a full one: 7 buttons in 3 columns take 3 rows.
        const int rows = n / c + (n % c != 0 ? 1 : 0);
        mColumns = c;
        mRows = rows;
        const int parentTop = up->outerRect().top;
        bottom = parentTop + rows * (th + mRowGap) + mTopMargin - 1;
        if (viewport != nullptr) {
            const int vh = viewport->clientRect().height();
            // Content shorter than the viewport is stretched to its height.
            if (bottom - parentTop < vh)
                bottom = outerRect().top + vh - 1;
        }
    }
    const PegRect parentRect = up->outerRect();
    PegMessage resizeParent(PegMessage::resize, up);
    resizeParent.rect = PegRect(parentRect.left, parentRect.top, parentRect.right, bottom);
    up->message(resizeParent);
    // Read after the parent's resize, which may have changed the list's own rectangle.
    const PegRect own = outerRect();
    PegMessage resizeList(PegMessage::resize, this);
    // Keeps the list's top and gives it the parent's new height: a parent from 10 to 109 and a
    // list starting at 15 make the list end at 114.
    resizeList.rect = PegRect(own.left, own.top, own.right, own.top - parentRect.top + bottom);
    message(resizeList);
}

} // namespace UIF
