#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/mmu/cpagedallocation.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifmodelregistrar.h"

namespace UIF {

class CUIFButton;
class CUIFValueModel;

// Shows one of its cards (each card one widget) chosen by its value model:
// by index, by the widgets' numeric tags or in proportion to the value. On
// a timer it can advance through the cards, moving the children that two
// neighbouring cards share (same kit id) from their place on one card to
// their place on the next.
class CUIFCardDeck : public CUIFWidget, public IUIFModelRegistrar, public MMU::CPagedAllocation<CUIFCardDeck> {
public:
    using MMU::CPagedAllocation<CUIFCardDeck>::operator new;
    using MMU::CPagedAllocation<CUIFCardDeck>::operator delete;

    enum ESelectionMode : std::int32_t { eByIndex = 0, eByTag = 1, eByTagOrLast = 2, eProportional = 3 };
    static constexpr std::uint16_t kAdvanceTimer = 1;
    static constexpr std::uint16_t kAnimationTimer = 2;

    // One child moving from its place on a card to its place on the next.
    struct CAnimationItem {
        std::int32_t count = 0;
        std::int32_t steps = 0;
        PegRect home;
        CUIFWidget* widget = nullptr;
        std::int16_t totalX = 0;
        std::int16_t totalY = 0;
    };

    class CCard {
    public:
        // Owns the widget.
        explicit CCard(CUIFWidget* widget)
            : mWidget(widget)
        {
        }
        CCard(const CCard&) = delete;
        CCard& operator=(const CCard&) = delete;
        virtual ~CCard();
        // A card holding a clone of the widget.
        virtual CCard* clone();

        CUIFWidget* getWidget() const { return mWidget; }
        bool isPrepared() const { return mPrepared; }
        void setPrepared(bool prepared) { mPrepared = prepared; }
        std::vector<CAnimationItem>& getItems() { return mItems; }

    private:
        CUIFWidget* mWidget;
        bool mPrepared = false;
        std::vector<CAnimationItem> mItems;
    };

    // A button's action: the next or the previous card.
    class CScrollItem : public IUIFActionCB {
    public:
        enum EDirection : std::int32_t { eNext = 0, ePrevious = 1 };
        CScrollItem(CUIFCardDeck* deck, CUIFButton* button, EDirection direction);
        void execute(CUIFWidget* widget) override;
        // The button's enabled flag from the deck.
        void update();
        void detach() { mDeck = nullptr; }
        CUIFButton* getButton() const { return mButton; }

    private:
        CUIFCardDeck* mDeck;
        CUIFButton* mButton;
        EDirection mDirection;
    };

    // With a new default value model.
    CUIFCardDeck(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    CUIFCardDeck(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, CUIFValueModel* model,
        std::uint16_t id = 0, std::uint16_t style = 0);
    ~CUIFCardDeck() override;

    CUIFWidget* clone() override;
    CUIFPresentationModel* getPresentationModel() override;
    std::int32_t getWidgetType() override { return 1; }
    int message(const PegMessage& msg) override;
    void drawFrame() override;
    // The value a deck's look could write would stand under its cards.
    bool drawsTexts() const override { return false; }
    bool isVisible() override;
    void modelChanged() override;
    void removeChild(PegThing* child, bool draw = true) override;

    void setValueModel(CUIFValueModel* model) override;
    void setPresentationModel(CUIFPresentationModel*) override {}

    void addCard(CUIFWidget* widget);
    void setAutoAdvance(std::int32_t ticks);
    void setAutoAdvanceNoWrap(std::int32_t ticks);
    void setSelectionMode(std::int32_t mode) { mMode = mode; }
    std::int32_t getSelectionMode() const { return mMode; }
    void setNextButton(CUIFButton* button);
    void setPreviousButton(CUIFButton* button);
    bool canGoNext();
    bool canGoPrevious();
    void next();
    void previous();

    CUIFValueModel* getValueModel() const { return mModel; }
    std::size_t getCardCount() const { return mCards.size(); }
    CCard* getCard(std::size_t index) const { return mCards.at(index).get(); }
    // The card shown, or none.
    CCard* getCurrentCard() const { return mCurrent; }
    std::int32_t getCurrentIndex() const;

protected:
    CUIFCardDeck(const CUIFCardDeck& other);

private:
    CCard* chooseCard();
    // Takes off the cards not chosen and adds the chosen one.
    void selectCard();
    void takeOff(CCard* card);
    void showAutoAdvance();
    void onAdvanceTimer();
    void onAnimationTimer();
    void prepare();
    void resetItems();
    void killTimers();
    void moveTo(CAnimationItem& item, const PegRect& to);

    std::vector<std::unique_ptr<CCard>> mCards;
    CCard* mCurrent = nullptr;
    CUIFValueModel* mModel = nullptr;
    std::int32_t mMode = eByIndex;
    // A pointer move handed down to the card, which passes it up again.
    bool mForwardingMove = false;
    bool mAutoAdvance = false;
    bool mNoWrap = false;
    std::int32_t mInterval = 0;
    CScrollItem* mNext = nullptr;
    CScrollItem* mPrevious = nullptr;
    // Set while cards are switched (and while the deck goes): a model
    // change then only asks for another choice.
    bool mSelecting = false;
    bool mChooseAgain = false;
    // A model set while the deck was hidden: the card is chosen as it shows.
    bool mChooseOnShow = false;
    static constexpr int kMaxSelectPasses = 8;
};

} // namespace UIF
