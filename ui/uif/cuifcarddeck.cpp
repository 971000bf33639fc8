/*
 * Shows one of its cards at a time, chosen from the value of its model. next, previous, the
 * advance timer and the closing of a popup write the model; modelChanged then has selectCard take
 * the old card off and put the new one on, and refreshes the scroll buttons. With auto-advance,
 * one timer steps the model while another slides widgets of the current card towards their
 * counterparts on the following one. mSelecting and mForwardingMove stop re-entry, so each must be
 * cleared once its work ends.
 */
#include "ui/uif/cuifcarddeck.h"

#include <cmath>

#include "frame/bti/numerichelpers.h"
#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "ui/uif/cuifbutton.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpopuppanel.h"
#include "ui/uif/cuifpresentationmodel.h"

namespace UIF {

namespace {

    std::int32_t floorOf(float value) { return static_cast<std::int32_t>(std::floor(value)); }

} // namespace

// ---- cards and scroll items

CUIFCardDeck::CCard::~CCard() { delete mWidget; }

// A card without a widget clones to another empty one, which keeps the indexes of the cards after
// it. Animation items are not handed on, since they point at this card's widgets.
CUIFCardDeck::CCard* CUIFCardDeck::CCard::clone() { return new CCard(mWidget != nullptr ? mWidget->clone() : nullptr); }

CUIFCardDeck::CScrollItem::CScrollItem(CUIFCardDeck* deck, CUIFButton* button, EDirection direction)
    : mDeck(deck)
    , mButton(button)
    , mDirection(direction)
{
    if (mButton != nullptr)
        mButton->addActionCB(this);
    // The model may already stand at one of its ends, so the button's enabled state is set at
    // once.
    update();
}

void CUIFCardDeck::CScrollItem::execute(CUIFWidget*)
{
    if (mDeck == nullptr)
        return;
    if (mDirection == eNext)
        mDeck->next();
    else
        mDeck->previous();
}

void CUIFCardDeck::CScrollItem::update()
{
    // Without a model the button keeps the enabled state it had.
    if (mDeck == nullptr || mButton == nullptr || mDeck->getValueModel() == nullptr)
        return;
    if (CUIFPresentationModel* model = mButton->getPresentationModel())
        model->setEnabled(mDirection == eNext ? mDeck->canGoNext() : mDeck->canGoPrevious());
}

// ---- the deck

CUIFCardDeck::CUIFCardDeck(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : CUIFCardDeck(x, y, width, height, new CUIFDefaultValueModel(), id, style)
{
}

CUIFCardDeck::CUIFCardDeck(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
    CUIFValueModel* model, std::uint16_t id, std::uint16_t style)
    : CUIFWidget(x, y, width, height, id, style)
{
    addStatus(statusContainer);
    setValueModel(model);
}

// The copy shares the model and clones the cards. Scroll items are not copied, because each is
// tied to one deck and one button.
CUIFCardDeck::CUIFCardDeck(const CUIFCardDeck& other)
    : CUIFWidget(other)
    , IUIFModelRegistrar(other)
    , MMU::CPagedAllocation<CUIFCardDeck>()
    , mMode(other.mMode)
    , mAutoAdvance(other.mAutoAdvance)
    , mNoWrap(other.mNoWrap)
    , mInterval(other.mInterval)
{
    // The widget copy cloned the card shown: the cards bring their own.
    while (PegThing* child = first()) {
        // The qualified call passes by the deck's own removeChild, which reacts to popups.
        PegThing::removeChild(child, false);
        delete child;
    }
    for (const auto& card : other.mCards)
        mCards.emplace_back(card->clone());
    assignReference(mModel, other.mModel);
    if (mModel != nullptr)
        mModel->addListener(this);
    // Last, because the choice needs both the cards and the model in place.
    modelChanged();
}

CUIFCardDeck::~CUIFCardDeck()
{
    // An item may outlive the reference dropped below, so it is first cut off from the deck.
    for (CScrollItem* item : { mNext, mPrevious }) {
        if (item != nullptr)
            item->detach();
    }
    dropReference(mNext);
    dropReference(mPrevious);
    // From here a model change only sets mChooseAgain in modelChanged, so no card is put back on
    // while the deck is taken apart.
    mSelecting = true;
    // The widgets leave the child list before mCards.clear() deletes them; otherwise the deck
    // would keep dangling children.
    for (const auto& card : mCards)
        takeOff(card.get());
    mCurrent = nullptr;
    mCards.clear();
    stopListening(mModel, this);
}

CUIFWidget* CUIFCardDeck::clone() { return new CUIFCardDeck(*this); }

CUIFPresentationModel* CUIFCardDeck::getPresentationModel() { return mModel; }

void CUIFCardDeck::setValueModel(CUIFValueModel* model)
{
    if (!listenTo(mModel, model, this))
        return;
    // A hidden deck puts the choice off to its show message, which makes it before the cards are
    // shown.
    if (isShown())
        modelChanged();
    else
        mChooseOnShow = true;
}

void CUIFCardDeck::addCard(CUIFWidget* widget)
{
    // The deck owns the widget from here on, as ~CCard deletes it. A null widget still takes up an
    // index.
    mCards.emplace_back(new CCard(widget));
    // The new card may be the one the model's value already asks for.
    modelChanged();
}

// Starts no timer itself: showAutoAdvance does so at the next show message. The interval serves
// twice, as the time between cards and as the number of animation steps.
void CUIFCardDeck::setAutoAdvance(std::int32_t ticks)
{
    mAutoAdvance = true;
    mNoWrap = false;
    mInterval = ticks;
}

void CUIFCardDeck::setAutoAdvanceNoWrap(std::int32_t ticks)
{
    mAutoAdvance = true;
    mNoWrap = true;
    mInterval = ticks;
}

void CUIFCardDeck::setNextButton(CUIFButton* button)
{
    if (mNext != nullptr)
        mNext->detach();
    // A null button ends here, leaving the deck without a next button.
    dropReference(mNext);
    if (button != nullptr)
        assignReference(mNext, new CScrollItem(this, button, CScrollItem::eNext));
}

void CUIFCardDeck::setPreviousButton(CUIFButton* button)
{
    if (mPrevious != nullptr)
        mPrevious->detach();
    dropReference(mPrevious);
    if (button != nullptr)
        assignReference(mPrevious, new CScrollItem(this, button, CScrollItem::ePrevious));
}

bool CUIFCardDeck::canGoNext()
{
    // The limit is the model's maximum, not the number of cards. In modes other than eByIndex the
    // answer is false, so next does nothing and the button is disabled.
    return mModel != nullptr && mMode == eByIndex && mModel->getValue() < mModel->getMax();
}

bool CUIFCardDeck::canGoPrevious()
{
    return mModel != nullptr && mMode == eByIndex && mModel->getValue() > mModel->getMin();
}

void CUIFCardDeck::next()
{
    // The card is not switched here; that follows from the model's notice to its listener.
    if (canGoNext())
        mModel->setValue(mModel->getValue() + 1.0F);
}

void CUIFCardDeck::previous()
{
    if (canGoPrevious())
        mModel->setValue(mModel->getValue() - 1.0F);
}

std::int32_t CUIFCardDeck::getCurrentIndex() const
{
    for (std::size_t i = 0; i < mCards.size(); ++i) {
        if (mCards[i].get() == mCurrent)
            return static_cast<std::int32_t>(i);
    }
    // No card is shown.
    return -1;
}

bool CUIFCardDeck::isVisible()
{
    if (!CUIFWidget::isVisible() || mCurrent == nullptr || mCurrent->getWidget() == nullptr)
        return false;
    // A button that draws nothing until held still takes the touches there.
    auto* clickable = dynamic_cast<CUIFClickable*>(mCurrent->getWidget());
    return !mCurrent->getWidget()->isEmpty() || (clickable != nullptr && clickable->isVisible());
}

void CUIFCardDeck::drawFrame()
{
    // An opaque card hides the deck's frame, so it is drawn only behind a transparent one.
    if (mCurrent != nullptr && mCurrent->getWidget() != nullptr && mCurrent->getWidget()->isTransparent())
        CUIFWidget::drawFrame();
}

CUIFCardDeck::CCard* CUIFCardDeck::chooseCard()
{
    if (mCards.empty())
        return nullptr;
    const std::int32_t count = static_cast<std::int32_t>(mCards.size());
    const float value = mModel->getValue();
    const float min = mModel->getMin();
    const float max = mModel->getMax();
    std::int32_t index = -1;
    switch (mMode) {
    case eByIndex:
        // The model's numbers may come from outside: held to the 32-bit
        // range, and counted in 64 bits.
        if (value >= min) {
            const std::int64_t low = BTI::saturatedInt32(min);
            // With min 1, three cards and value 9 this is min(9, 1 + 3 - 1) - 1 = 2: values past
            // the last card stay on it, while a value below min leaves the index at -1.
            index = static_cast<std::int32_t>(std::min<std::int64_t>(BTI::saturatedInt32(value), low + count - 1) - low);
        }
        break;
    case eProportional:
        if (max - min > 0.0F) {
            // With range 0 to 100 and four cards, 50 gives 50 x 4 / 100 = 2. The maximum itself
            // gives 4, one too many, and is drawn back to the last card.
            index = BTI::saturatedInt32(static_cast<double>(value - min) * count / (max - min));
            if (index == count)
                --index;
        } else {
            // An empty or reversed range cannot be divided by; the first card is shown.
            index = 0;
        }
        break;
    case eByTag:
    case eByTagOrLast:
        for (std::int32_t i = 0; i < count; ++i) {
            CUIFWidget* widget = mCards[static_cast<std::size_t>(i)]->getWidget();
            // The tag must equal the value exactly, so a fractional value finds no whole-numbered
            // tag. Among equal tags the first card wins.
            if (widget != nullptr && widget->getTag() == value) {
                index = i;
                break;
            }
        }
        if (index < 0 && mMode == eByTagOrLast)
            index = count - 1;
        break;
    default:
        break;
    }
    // A value beyond the range shows no card.
    if (index < 0 || index >= count)
        return nullptr;
    return mCards[static_cast<std::size_t>(index)].get();
}

void CUIFCardDeck::takeOff(CCard* card)
{
    if (card == nullptr || card->getWidget() == nullptr)
        return;
    // The parent test lets this be called for cards that are not on. Calling PegThing directly
    // avoids the deck's removeChild, which could write the model in the middle of a switch.
    if (card->getWidget()->parent() == this)
        PegThing::removeChild(card->getWidget(), false);
}

void CUIFCardDeck::modelChanged()
{
    if (mModel != nullptr) {
        if (mSelecting) {
            // A card's hide or show callbacks changed the model while it was
            // being switched: the choice is made again once that switch ends.
            mChooseAgain = true;
            return;
        }
        mSelecting = true;
        // Bounded, so that two cards writing each other's value back cannot
        // keep the deck switching.
        for (int pass = 0; pass < kMaxSelectPasses; ++pass) {
            mChooseAgain = false;
            selectCard();
            if (!mChooseAgain)
                break;
        }
        // Still set if the passes ran out with a request pending; that request is dropped.
        mChooseAgain = false;
        mSelecting = false;
        // Updated after the last pass, so the buttons follow the value the model settled on.
        for (CScrollItem* item : { mNext, mPrevious }) {
            if (item != nullptr)
                item->update();
        }
    }
    CUIFWidget::modelChanged();
}

void CUIFCardDeck::selectCard()
{
    CCard* chosen = chooseCard();
    const bool popup = chosen != nullptr && dynamic_cast<CUIFPopupPanel*>(chosen->getWidget()) != nullptr;
    // A popup chosen by index is laid over the card already on, which stays beneath it.
    // removeChild relies on that card to set the model back once the popup closes.
    if (mCurrent != chosen && !(mMode == eByIndex && popup)) {
        // The cards beneath a popup card go too.
        for (const auto& card : mCards) {
            if (card.get() != chosen)
                takeOff(card.get());
        }
    }
    if (chosen != nullptr && chosen->getWidget() != nullptr && chosen->getWidget()->parent() != this)
        addChild(chosen->getWidget(), false);
    // isVisible looks at mCurrent, so the choice is recorded before the test. A card that cannot
    // be seen is taken off again, and the deck is left with none.
    mCurrent = chosen;
    if (mCurrent == nullptr || !isVisible()) {
        takeOff(mCurrent);
        mCurrent = nullptr;
    }
}

void CUIFCardDeck::removeChild(PegThing* child, bool draw)
{
    CUIFWidget::removeChild(child, draw);
    // During a switch selectCard decides what is on, so only a popup closing by itself goes
    // further.
    if (mSelecting || mModel == nullptr || dynamic_cast<CUIFPopupPanel*>(child) == nullptr)
        return;
    // With the popup gone, the first child left is the card it covered.
    PegThing* beneath = first();
    if (beneath == nullptr)
        return;
    for (std::size_t i = 0; i < mCards.size(); ++i) {
        if (mCards[i]->getWidget() == beneath) {
            // The reverse of the eByIndex choice: with min 1, the third card (i = 2) gives value
            // 3, which chooseCard turns back into index 2.
            mModel->setValue(static_cast<float>(floorOf(mModel->getMin()) + static_cast<std::int32_t>(i)));
            return;
        }
    }
}

// ---- auto-advance

void CUIFCardDeck::killTimers()
{
    if (PegMessageQueue* queue = messageQueue()) {
        queue->killTimer(this, kAdvanceTimer);
        queue->killTimer(this, kAnimationTimer);
    }
}

void CUIFCardDeck::moveTo(CAnimationItem& item, const PegRect& to)
{
    if (item.widget == nullptr || item.widget->outerRect() == to)
        return;
    // Read before the resize, since both the area left and the area entered need redrawing.
    const PegRect old = item.widget->clipRect();
    item.widget->resize(to);
    addDirtyRect(old);
    addDirtyRect(item.widget->clipRect());
}

void CUIFCardDeck::resetItems()
{
    for (const auto& card : mCards) {
        for (CAnimationItem& item : card->getItems()) {
            item.count = 0;
            moveTo(item, item.home);
        }
    }
}

void CUIFCardDeck::showAutoAdvance()
{
    if (mModel == nullptr || !mAutoAdvance)
        return;
    PegMessageQueue* queue = messageQueue();
    if (queue != nullptr)
        queue->setTimer(this, kAdvanceTimer, mInterval, mInterval);
    resetItems();
    // A wrapping deck starts from its first value at each show; with mNoWrap it goes on from where
    // the model stands.
    if (!mNoWrap)
        mModel->setValue(mModel->getMin());
    // After the value is set, so that the travel is worked out for the card now showing.
    prepare();
    bool animated = false;
    for (const auto& card : mCards)
        animated = animated || !card->getItems().empty();
    if (animated && queue != nullptr)
        queue->setTimer(this, kAnimationTimer, 1, 1);
}

void CUIFCardDeck::prepare()
{
    // Each card is worked out once and keeps its items for later rounds.
    if (mCurrent == nullptr || !mAutoAdvance || !isShown() || mCurrent->isPrepared())
        return;
    const std::int32_t index = getCurrentIndex();
    CCard* following = nullptr;
    // The last card leads to the first one if the deck wraps; with mNoWrap nothing follows it and
    // its widgets stay still.
    if (index + 1 < static_cast<std::int32_t>(mCards.size()))
        following = mCards[static_cast<std::size_t>(index + 1)].get();
    else if (!mNoWrap)
        following = mCards.front().get();
    if (following != nullptr && following != mCurrent && mCurrent->getWidget() != nullptr
        && following->getWidget() != nullptr) {
        CUIFWidget* from = mCurrent->getWidget();
        CUIFWidget* to = following->getWidget();
        // Carries positions on the following card over to the current one. With the current card
        // at x 10 and the following at 200 the shift is -190: a target at 230 counts as 40, and a
        // widget at 25 has 15 to travel.
        const PegPoint shift { from->getPosition().x - to->getPosition().x,
            from->getPosition().y - to->getPosition().y };
        for (PegThing* child = from->first(); child != nullptr; child = child->next()) {
            auto* moving = dynamic_cast<CUIFWidget*>(child);
            // Widgets are paired by id, and id 0 takes no part.
            if (moving == nullptr || moving->getId() == 0)
                continue;
            for (PegThing* other = to->first(); other != nullptr; other = other->next()) {
                auto* target = dynamic_cast<CUIFWidget*>(other);
                if (target == nullptr || target->getId() != moving->getId())
                    continue;
                CAnimationItem item;
                // One step per tick of the animation timer, so the travel takes as long as the
                // card stays up.
                item.steps = mInterval;
                item.home = moving->outerRect();
                item.widget = moving;
                item.totalX = static_cast<std::int16_t>(target->getPosition().x + shift.x - moving->getPosition().x);
                item.totalY = static_cast<std::int16_t>(target->getPosition().y + shift.y - moving->getPosition().y);
                mCurrent->getItems().push_back(item);
                break;
            }
        }
    }
    // Marked even if no pair was found, which saves searching again.
    mCurrent->setPrepared(true);
}

void CUIFCardDeck::onAdvanceTimer()
{
    if (mModel == nullptr)
        return;
    if (mNoWrap) {
        if (canGoNext()) {
            next();
            prepare();
        } else {
            // The last value is reached: both timers stop until the next show message starts them
            // again.
            killTimers();
        }
    } else if (canGoNext()) {
        next();
        if (canGoNext())
            prepare();
    } else {
        mModel->setValue(mModel->getMin());
        prepare();
    }
    // The card now current begins its travel from the first step.
    if (mCurrent != nullptr) {
        for (CAnimationItem& item : mCurrent->getItems())
            item.count = 0;
    }
}

void CUIFCardDeck::onAnimationTimer()
{
    if (mCurrent == nullptr)
        return;
    for (CAnimationItem& item : mCurrent->getItems()) {
        if (item.count >= item.steps)
            item.count = 0;
        // An interval of zero or less would make the division below fail.
        if (item.steps <= 0)
            continue;
        ++item.count;
        // Worked out from home each time, so rounding does not add up: 20 pixels in 8 steps give
        // 2, 5, 7, 10 and so on, ending on exactly 20. The product is taken in 64 bits against
        // overflow.
        const int dx = static_cast<int>(static_cast<std::int64_t>(item.count) * item.totalX / item.steps);
        const int dy = static_cast<int>(static_cast<std::int64_t>(item.count) * item.totalY / item.steps);
        if (dx == 0 && dy == 0)
            continue;
        PegRect to = item.home;
        to.shift(dx, dy);
        moveTo(item, to);
    }
}

int CUIFCardDeck::message(const PegMessage& msg)
{
    switch (msg.type) {
    case PegMessage::show: {
        // The card of a model set while hidden, before the cards show.
        if (mChooseOnShow) {
            mChooseOnShow = false;
            modelChanged();
        }
        // The base class goes first, because prepare, called within showAutoAdvance, does nothing
        // unless the deck counts as shown.
        const int result = CUIFWidget::message(msg);
        showAutoAdvance();
        return result;
    }
    case PegMessage::hide: {
        const int result = CUIFWidget::message(msg);
        killTimers();
        return result;
    }
    case PegMessage::timer:
        // The deck's two timers end here; other timer messages go on to the base class.
        if (msg.data == kAdvanceTimer) {
            onAdvanceTimer();
            return 0;
        }
        if (msg.data == kAnimationTimer) {
            onAnimationTimer();
            return 0;
        }
        return CUIFWidget::message(msg);
    case PegMessage::pointerMove: {
        // Back up from the card it was handed to: it has been up once.
        if (mForwardingMove)
            return 0;
        const int result = CUIFWidget::message(msg);
        // A move that came up from inside the card goes no way back down.
        CUIFWidget* card = mCurrent != nullptr ? mCurrent->getWidget() : nullptr;
        bool fromCard = false;
        // Climbs from the target through its parents; meeting the card means the move began inside
        // it.
        for (PegThing* t = msg.target; card != nullptr && t != nullptr && !fromCard; t = t->parent())
            fromCard = t == card;
        if (card != nullptr && !fromCard) {
            // The card may pass the move up to the deck during this call; without the mark the two
            // would hand it back and forth without end.
            mForwardingMove = true;
            card->message(msg);
            mForwardingMove = false;
        }
        return result;
    }
    default:
        return CUIFWidget::message(msg);
    }
}

} // namespace UIF
