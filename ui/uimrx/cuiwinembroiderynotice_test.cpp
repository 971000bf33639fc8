// The notice cards of the embroidery view deck and the status column of the
// border screens, as the builder makes them over a binder that hands plain
// models, counts the wait action's runs and answers whether the fabric feed
// is there.
#include "ui/uimrx/uimrxscreens_gen.h"

#include "platform/testing/Screenshot.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/testing/touchreach.h"
#include "ui/uimrx/uimrxlooks_gen.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/iuifactioncb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // The counter belongs to the caller and is held by reference, so the action must not run after
    // that integer is gone. Here it is the binder's own count, which lets a test read the runs
    // without keeping a pointer to the action.
    class CCountingAction : public UIF::IUIFActionCB {
    public:
        explicit CCountingAction(int& runs)
            : mRuns(runs)
        {
        }
        void execute(UIF::CUIFWidget*) override { ++mRuns; }

    private:
        int& mRuns;
    };

    // Not visible: the fabric feed is not there.
    class CAbsent : public UIF::CUIFDefaultPresentationModel {
    public:
        bool isVisible() override { return false; }
    };

    // The tests' one source of models and actions for the built screens. It is more than a lookup:
    // it also records what the builder asked for by name and how often the wait action ran, and
    // the tests assert on both.
    class CBinder : public test::CRecordingScreenBinder {
    public:
        // The members' initialisers run before this body, so the counter is already 0 and mWait
        // already null when the reference is taken. The destructor gives that reference back.
        CBinder() { UIF::assignReference(mWait, static_cast<UIF::IUIFActionCB*>(new CCountingAction(waits))); }
        ~CBinder() override { UIF::dropReference(mWait); }
        UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override
        {
            // The same action object answers each request for this binding, so its runs add up in
            // one counter. Other bindings get null, which means no action.
            return binding == embroidery::eNoticeWait ? mWait : nullptr;
        }
        UIF::CUIFPresentationModel* getBoundRegisteredModel(const char* name) override
        {
            // The name is recorded but does not influence the answer. A test that expects a
            // particular name therefore has to check this list, since a wrong name would get the
            // same model.
            registeredAsked.emplace_back(name);
            // The choice is made at the moment of asking and a new model is made per call.
            // Changing the flag later does not alter models already handed out.
            if (feed)
                return new UIF::CUIFDefaultPresentationModel();
            return new CAbsent();
        }
        int waits = 0;
        bool feed = false;
        std::vector<std::string> registeredAsked;

    private:
        UIF::IUIFActionCB* mWait = nullptr;
    };

    // Builds the embroidery screens once per test over the fixture's own binder. The helpers below
    // find widgets by the names in that binder's index, drive them through its models and advance
    // time by hand.
    class UIMRXEmbroideryNotices : public test::CScreenTableFixture {
    protected:
        // Asked from SetUp, which runs after construction, so the derived fixture's override takes
        // effect.
        virtual bool withFeed() const { return false; }
        void SetUp() override
        {
            // Each row gives a bitmap's name, its size and one plain fill colour. The fills
            // differ, so a single pixel tells which bitmap was drawn: 0x8C, 0x3C, 0x8C is the
            // kEmbroideryOnly value below.
            setUpTree({ { "SWGBACKGROUND", 800, 480, 0xF0, 0xF0, 0xF0 },
                          { "BUTTONPANELHOMEEMBROIDERY", 217, 300, 0x3C, 0x8C, 0x3C },
                          { "PANELSTATUSBARBACKGROUNDEMBONLY", 80, 480, 0x8C, 0x3C, 0x8C },
                          { "PANELSTATUSBARBACKGROUND", 80, 480, 0x3C, 0x3C, 0x8C },
                          { "PROGRESSBARSTITCHOUTSMALLBACKGROUND", 338, 38, 0x50, 0x50, 0x50 },
                          { "PROGRESSBARSTITCHOUTBIG", 321, 24, 0x00, 0x78, 0xC8 } },
                [this](IScreenBinder&) {
                    // The flag has to be set before the build, because the builder asks for the
                    // registered models while it makes the columns. The binder passed in is
                    // ignored in favour of the fixture's own, which the helpers read.
                    cards.feed = withFeed();
                    return buildEmbroidery(cards);
                });
        }
        UIF::CUIFWidget* w(const std::string& name) const { return cards[name]; }
        UIF::CUIFCardDeck* deck(const std::string& name) const { return dynamic_cast<UIF::CUIFCardDeck*>(w(name)); }
        // Gives the model the binder handed out for a binding, so setting it drives the widgets
        // built over it without going through real application data.
        UIF::CUIFDefaultValueModel* model(embroidery::EBinding binding) { return cards.model(binding); }
        std::string shown(const std::string& name) const
        {
            // Two outcomes share the answer "none": the name is not a deck's, or the deck shows no
            // card. A misspelt deck name therefore looks like an empty deck, so a test that
            // expects "none" should also expect a named card of the same deck.
            UIF::CUIFCardDeck* d = deck(name);
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "none";
            // A reverse search by pointer, since the index runs from names to widgets. A current
            // card the index does not hold ends up as "unnamed", which stays distinct from an
            // empty deck.
            for (const auto& [key, widget] : cards.index)
                if (widget == d->getCurrentCard()->getWidget())
                    return key;
            return "unnamed";
        }
        void view(float number)
        {
            model(embroidery::eViewNumber)->setValue(number);
            drain();
        }
        void ticks(int count)
        {
            // Draining after each tick, not once at the end, lets the work one tick posts be
            // handled before the next tick. The tests count a tick as 50 ms: 2 ticks for 100 ms,
            // 15 for 750 ms, 60 for 3 s.
            for (int i = 0; i < count; ++i) {
                queue->timerTick();
                drain();
            }
        }
        // Whether a touch at the centre of the column's button reaches it
        // through the kit's hit test, on its border screen.
        bool reaches(const std::string& button)
        {
            auto* clickable = dynamic_cast<UIF::CUIFClickable*>(w(button));
            if (clickable == nullptr)
                return false;
            // The name's beginning picks the screen: "moveColumnFullHoop" is looked for on view
            // 25, other names on view 26. The view stays switched afterwards, which opens() relies
            // on for its tap.
            view(button.rfind("moveColumn", 0) == 0 ? 25 : 26);
            // Comparing with the button itself matters, because a widget lying over it would be
            // found in its place, and the touch would then not count as reaching the button.
            return test::clickableAt(root, centreOf(*clickable)) == clickable;
        }
        // The side panel such a touch opens; the view card shows again after.
        float opens(const std::string& button)
        {
            // Negative results mark failures and cannot be mistaken for a panel number: -1 when
            // the touch does not reach the button, -3 when the side panel does not return to its
            // minimum. A result of 1 thus also shows that the panel closed again.
            if (!reaches(button))
                return -1;
            tap(*dynamic_cast<UIF::CUIFClickable*>(w(button)));
            UIF::CUIFValueModel* side = deck("sidePanelDeck")->getValueModel();
            // Read before the next line resets the model, otherwise the panel that was opened
            // would be lost.
            const float opened = side->getValue();
            side->setValue(side->getMin());
            ticks(12); // the panel slides out
            return side->getValue() == side->getMin() ? opened : -3;
        }

        // The fills from SetUp packed as red, green, blue. Changing a fill there means changing
        // its constant here.
        static constexpr std::uint32_t kHome = 0x3C8C3Cu;
        static constexpr std::uint32_t kEmbroideryOnly = 0x8C3C8Cu;
        static constexpr std::uint32_t kFull = 0x3C3C8Cu;
        // None of the bitmaps in SetUp has this fill, so a red pixel comes from something else
        // that was drawn, such as the notice text.
        static constexpr std::uint32_t kRed = 0xFF0000u;
        // Shows a view on the screen, drawn.
        void draw(float number)
        {
            view(number);
            paint();
        }
        bool redOutside(int x, int y, int w, int h)
        {
            // Looks at every pixel of the 800 by 480 screen. The right and lower limits are
            // exclusive: for 40, 90, 728, 81 the permitted area is columns 40 to 767 and rows 90
            // to 170.
            for (int j = 0; j < 480; ++j)
                for (int i = 0; i < 800; ++i)
                    if ((i < x || i >= x + w || j < y || j >= y + h) && pixel(i, j) == kRed)
                        return true;
            return false;
        }

        CBinder cards;
    };

    // Same tree and helpers, but the registered models are visible, so the columns start on the
    // full layout.
    class UIMRXEmbroideryNoticesWithFeed : public UIMRXEmbroideryNotices {
    protected:
        bool withFeed() const override { return true; }
    };

    // One expected widget: its index name, its parent's, its place relative to that parent, its
    // look, its help id ("" for none) and whether it must carry the container status bit.
    struct SPlace {
        const char* name;
        const char* parent;
        int x, y, width, height;
        std::int32_t look;
        const char* help;
        bool container;
    };

    void expectPlaces(const CBinder& cards, const std::vector<SPlace>& places)
    {
        for (const SPlace& p : places) {
            SCOPED_TRACE(p.name);
            UIF::CUIFWidget* widget = cards[p.name];
            // A missing widget ends the whole function, so the places after it in the list go
            // unchecked in that run.
            ASSERT_NE(widget, nullptr);
            // A deck's cards are its children only while shown.
            if (dynamic_cast<UIF::CUIFCardDeck*>(cards[p.parent]) == nullptr) {
                EXPECT_EQ(widget->parent(), cards[p.parent]);
            }
            EXPECT_EQ(widget->getPosition().x, p.x);
            EXPECT_EQ(widget->getPosition().y, p.y);
            EXPECT_EQ(widget->getWidth(), p.width);
            EXPECT_EQ(widget->getHeight(), p.height);
            // The look is checked indirectly: it is applied to a scratch panel, and for states 0
            // to 9 both must agree on whether an aspect exists. Two looks that fill the same
            // states are not told apart here; the frame tests compare the drawn result.
            UIF::CUIFPanel reference(0, 0, 10, 10);
            applyLook(&reference, p.look);
            for (std::int32_t state = 0; state <= 9; ++state)
                EXPECT_EQ(widget->findVisualAspect(state) == nullptr, reference.findVisualAspect(state) == nullptr)
                    << "state " << state;
            const char* help = widget->getHelpId();
            EXPECT_EQ(std::string(help != nullptr ? help : ""), p.help);
            // One-sided: true demands the bit, while false leaves it unchecked and does not demand
            // its absence.
            if (p.container) {
                EXPECT_TRUE(widget->hasStatus(0x8000));
            }
        }
    }

    TEST_F(UIMRXEmbroideryNotices, TheNoticeCardsHoldTheirWidgets)
    {
        onUi([&] {
            expectPlaces(cards,
                { { "view03Box", "view03Card", 297, 154, 208, 199, styleEby052, "w0408", false },
                    { "view03Hourglass", "view03Card", 360, 46, 83, 88, styleEby053, "", false },
                    { "view09Title", "view09Card", 40, 90, 728, 81, styleEby092, "", false },
                    { "view09Advice", "view09Card", 8, 185, 783, 81, styleEby093, "", false },
                    { "view10Deck", "view10Card", 180, 11, 445, 459, styleFrame1, "", true },
                    { "view10Card0", "view10Deck", 0, 0, 445, 459, styleFrame1, "", true },
                    { "view10Picture0", "view10Card0", 115, 4, 217, 300, styleEby217, "", false },
                    { "view10Picture1", "view10Card1", 115, 194, 217, 300, styleEby218, "", false },
                    { "view10Picture2", "view10Card2", 115, 4, 217, 300, styleEby218, "", false },
                    { "view21Progress", "view21Card", 231, 230, 338, 38, styleEby088, "", true },
                    { "view21Bar", "view21Progress", 9, 9, 321, 24, styleEby181, "", false },
                    { "view21Animation", "view21Card", 335, 81, 130, 130, styleEby100, "", false } });
            UIF::CUIFWidget* box = w("view03Box");
            EXPECT_EQ(box->getPresentationModel(), cards.presentation(embroidery::eNoticeDrawer));
            EXPECT_EQ(box->getStyle(), 0x800);
            EXPECT_STREQ(box->getName(), "_box");
            EXPECT_EQ(box->getTag(), 1.0F);
            for (const char* picture : { "view10Picture0", "view10Picture1", "view10Picture2" })
                EXPECT_EQ(w(picture)->getId(), 1) << picture;
            // A range two above its minimum gives three positions, one for each picture card.
            EXPECT_EQ(deck("view10Deck")->getValueModel()->getMax(), deck("view10Deck")->getValueModel()->getMin() + 2);
            auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(w("view21Bar"));
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->getValueModel(), model(embroidery::eNoticeProgress));
            // These cards are built without children, so the wait on card 28 cannot depend on a
            // widget inside it.
            for (const char* card : { "view11Card", "view19Card", "view22Card", "view28Card" })
                EXPECT_EQ(w(card)->first(), nullptr) << card;
        });
    }

    TEST_F(UIMRXEmbroideryNotices, TheHoopDetectionPictureTurnsEveryThreeSecondsFromTheFirstAtEachShow)
    {
        onUi([&] {
            show();
            view(10);
            EXPECT_EQ(shown("view10Deck"), "view10Card0");
            for (const char* next : { "view10Card1", "view10Card2", "view10Card0" }) {
                // 59 ticks are 2950 ms, one short of the turn, and the next completes the 3 s. The
                // last round expects the first card again, so the wrap after the third picture is
                // covered too.
                ticks(59);
                EXPECT_NE(shown("view10Deck"), next);
                ticks(1);
                EXPECT_EQ(shown("view10Deck"), next);
            }
            // Moves on to the second picture first. Otherwise the first one after the return would
            // prove nothing, as the deck would have stood there anyway.
            ticks(60);
            view(9);
            view(10);
            EXPECT_EQ(shown("view10Deck"), "view10Card0") << "shown again: the first picture";
        });
    }

    TEST_F(UIMRXEmbroideryNotices, ThePleaseWaitCardRunsTheWaitOnce100MillisecondsAfterEachShow)
    {
        onUi([&] {
            show();
            view(28);
            ticks(1);
            EXPECT_EQ(cards.waits, 0);
            ticks(1);
            EXPECT_EQ(cards.waits, 1);
            ticks(10);
            EXPECT_EQ(cards.waits, 1) << "once";
            // Left after 50 ms: never.
            view(9);
            view(28);
            ticks(1);
            view(9);
            ticks(10);
            EXPECT_EQ(cards.waits, 1);
            // Shown again within the delay: a new 100 ms from then.
            view(28);
            ticks(1);
            view(9);
            // Had the first show's delay survived, its second tick would be the one that follows
            // and the count would already be 2. Expecting 1 there and 2 a tick later shows that
            // the delay began anew.
            view(28);
            ticks(1);
            EXPECT_EQ(cards.waits, 1);
            ticks(1);
            EXPECT_EQ(cards.waits, 2);
        });
    }

    struct SButton {
        const char* name;
        int x, y, width, height;
        const char* help;
        float panel;
    };

    // Checks one layout of one column copy. Widget names are put together as copy, layout and
    // button, such as "moveColumn", "EmbOnly", "Tension"; each background pair is a top edge and a
    // height.
    void expectColumn(const CBinder& cards, const std::string& copy, const char* layout,
        const std::vector<SButton>& buttons, const std::vector<std::pair<int, int>>& backgrounds)
    {
        const std::string card = copy + layout + "Layout";
        UIF::CUIFWidget* panel = cards[card];
        ASSERT_NE(panel, nullptr) << card;
        // The kit lists the last child added first.
        std::vector<std::string> order;
        for (PegThing* child = panel->first(); child != nullptr; child = child->next())
            for (const auto& [name, widget] : cards.index)
                if (widget == child)
                    order.insert(order.begin(), name.substr(card.size() - 6));
        std::vector<std::string> expected;
        for (const SButton& b : buttons)
            expected.push_back(b.name);
        // Added last means drawn on top and hit first, which is what keeps touches from the
        // indicators underneath.
        expected.push_back("Background0");
        expected.push_back("Background1");
        EXPECT_EQ(order, expected) << "the buttons in their order, the backgrounds on top";
        for (const SButton& b : buttons) {
            SCOPED_TRACE(copy + layout + b.name);
            UIF::CUIFWidget* button = cards[copy + layout + b.name];
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getPosition().x, b.x);
            EXPECT_EQ(button->getPosition().y, b.y);
            EXPECT_EQ(button->getWidth(), b.width);
            EXPECT_EQ(button->getHeight(), b.height);
            EXPECT_STREQ(button->getHelpId(), b.help);
        }
        for (std::size_t i = 0; i < backgrounds.size(); ++i) {
            UIF::CUIFWidget* back = cards[copy + layout + "Background" + std::to_string(i)];
            EXPECT_EQ(back->getPosition().y, backgrounds[i].first);
            EXPECT_EQ(back->getHeight(), backgrounds[i].second);
        }
    }

    const std::vector<SButton> kEmbroideryOnlyButtons
        = { { "Tension", 3, 7, 70, 66, "w5465", 3 }, { "Needle", 3, 85, 77, 66, "w4910", 2 },
              { "Foot", 3, 165, 77, 66, "w0236", 6 }, { "Hoop", 3, 245, 70, 66, "w0143", 1 },
              { "Plate", 1, 323, 77, 66, "w4911", 2 }, { "Bobbin", 3, 400, 70, 66, "w5047", 5 } };
    // The rows stand in the order the buttons are added, not from top to bottom: the tension
    // button at the upper edge comes last. expectColumn compares this order, so sorting the rows
    // by position would fail the test.
    const std::vector<SButton> kFullButtons = { { "Plate", 1, 271, 77, 66, "w4911", 2 },
        { "Bobbin", 3, 404, 70, 66, "w5047", 5 }, { "FeedDog", 3, 337, 77, 66, "w4934", 4 },
        { "Hoop", 3, 206, 70, 66, "w0143", 1 }, { "Foot", 3, 140, 77, 66, "w0236", 6 },
        { "Needle", 3, 74, 77, 66, "w4910", 2 }, { "Tension", 3, 7, 70, 66, "w0230", 3 } };

    TEST_F(UIMRXEmbroideryNotices, WithoutTheFabricFeedBothColumnsShowTheEmbroideryOnlyLayout)
    {
        onUi([&] {
            // Checked before the first show, so the question belongs to the build. Two entries
            // mean one per column copy, not one per layout.
            EXPECT_EQ(cards.registeredAsked, (std::vector<std::string> { "FFY", "FFY" })) << "asked once per copy";
            show();
            for (const std::string copy : { "moveColumn", "referenceColumn" }) {
                SCOPED_TRACE(copy);
                EXPECT_EQ(w(copy + "LayoutDeck")->parent(),
                    w(copy == "moveColumn" ? "view25ColumnHolder" : "view26ColumnHolder"));
                EXPECT_EQ(shown(copy + "LayoutDeck"), copy + "EmbOnlyLayout");
                // The backgrounds leave rows 240 to 319 open, and the hoop button fills 245 to
                // 310. In the full layout the gap is 202 to 274 and the hoop fills 206 to 271.
                // Moving a hoop button or a background edge can therefore cut off the one button
                // that takes touches.
                expectColumn(cards, copy, "EmbOnly", kEmbroideryOnlyButtons, { { 0, 240 }, { 320, 160 } });
                // Both layouts are built whatever the feed model says; the deck merely chooses
                // which one shows. That is why the hidden one can be checked here as well.
                expectColumn(cards, copy, "Full", kFullButtons, { { 0, 202 }, { 275, 205 } });
                // The darkening backgrounds lie over every indicator but the
                // hoop, which alone takes a touch and opens its panel.
                for (const SButton& b : kEmbroideryOnlyButtons)
                    EXPECT_EQ(reaches(copy + "EmbOnly" + b.name), std::string(b.name) == "Hoop") << b.name;
                EXPECT_EQ(opens(copy + "EmbOnlyHoop"), 1.0F);
            }
            expectPlaces(cards,
                { { "view25ColumnHolder", "view25Card", 0, 0, 80, 480, styleFrame1, "", true },
                    { "moveColumnLayoutDeck", "view25ColumnHolder", 0, 0, 80, 480, styleFrame2TextBlackCentred, "",
                        true },
                    { "moveColumnEmbOnlyLayout", "moveColumnLayoutDeck", 0, 0, 80, 480, styleEby188, "", true },
                    { "moveColumnFullLayout", "moveColumnLayoutDeck", 0, 0, 80, 480, styleEby189, "", true },
                    { "moveColumnEmbOnlyTensionDeck", "moveColumnEmbOnlyTension", 11, 28, 50, 30, styleFrame1, "",
                        true },
                    { "moveColumnEmbOnlyTensionIcon_0", "moveColumnEmbOnlyTensionDeck", 0, 0, 50, 30, styleEby360, "",
                        false },
                    { "moveColumnEmbOnlyTensionIcon_9", "moveColumnEmbOnlyTensionDeck", 0, 0, 50, 30, styleEby369, "",
                        false },
                    { "moveColumnEmbOnlyNeedleAlert", "moveColumnEmbOnlyNeedle", 37, 4, 40, 40, styleEby325, "",
                        false },
                    { "moveColumnEmbOnlyFootAlert", "moveColumnEmbOnlyFoot", 37, 0, 40, 40, styleEby325, "", false },
                    { "referenceColumnFullHoop4", "referenceColumnFullHoopDeck", 0, 0, 70, 66, styleEby332, "w4724",
                        false },
                    { "referenceColumnFullHoop9", "referenceColumnFullHoopDeck", 0, 0, 70, 66, styleEby337, "", false },
                    { "moveColumnEmbOnlyPlateNarrow", "moveColumnEmbOnlyPlateWidth", 0, 0, 77, 66, styleEby338, "",
                        true },
                    { "moveColumnFullPlateNarrow", "moveColumnFullPlateWidth", 0, 0, 77, 66, styleEby387, "", true },
                    { "moveColumnFullPlateFive4", "moveColumnFullPlateFive", 0, 0, 77, 66, styleEby419, "", false },
                    { "moveColumnEmbOnlyPlateAlert", "moveColumnEmbOnlyPlate", 36, 4, 41, 42, styleEby303, "", false },
                    { "moveColumnEmbOnlyBobbinDeck", "moveColumnEmbOnlyBobbin", 23, 19, 42, 40, styleFrame1, "", true },
                    { "moveColumnEmbOnlyBobbinBlinkOn", "moveColumnEmbOnlyBobbinBlink", 0, 0, 42, 40, styleEby428, "",
                        false },
                    { "moveColumnFullBackground1", "moveColumnFullLayout", 4, 275, 72, 205, styleEby096, "", false } });
            // The holders are the cards' last children, so the kit lists
            // them first, on top of the status bar; the column is the
            // holder's only one.
            EXPECT_EQ(w("view25Card")->first(), w("view25ColumnHolder"));
            EXPECT_EQ(w("view26Card")->first(), w("view26ColumnHolder"));
            EXPECT_EQ(w("view26ColumnHolder")->first()->next(), nullptr);
        });
    }

    TEST_F(UIMRXEmbroideryNoticesWithFeed, WithTheFabricFeedTheColumnsShowTheFullLayout)
    {
        onUi([&] {
            show();
            for (const std::string copy : { "moveColumn", "referenceColumn" }) {
                EXPECT_EQ(shown(copy + "LayoutDeck"), copy + "FullLayout");
                // As without the feed (the feed dog shows over its parameter,
                // which this binder does not give).
                for (const SButton& b : kFullButtons)
                    if (std::string(b.name) != "FeedDog") {
                        // Expects the same single reachable button as the other layout, so a
                        // background that fails to cover an indicator shows up as well as a hoop
                        // that is covered.
                        EXPECT_EQ(reaches(copy + "Full" + b.name), std::string(b.name) == "Hoop") << copy << b.name;
                    }
                EXPECT_EQ(opens(copy + "FullHoop"), 1.0F);
            }
        });
    }

    TEST_F(UIMRXEmbroideryNotices, TheColumnsDecksFollowTheirModels)
    {
        onUi([&] {
            // The hoop cards of types 4 and 6 carry a help id on the
            // reference-point screen only.
            for (const char* layout : { "EmbOnly", "Full" })
                for (int type = 0; type < 10; ++type) {
                    const std::string card = std::string(layout) + "Hoop" + std::to_string(type);
                    const char* help = w("referenceColumn" + card)->getHelpId();
                    EXPECT_EQ(std::string(help != nullptr ? help : ""), type == 4 || type == 6 ? "w4724" : "") << card;
                    EXPECT_EQ(w("moveColumn" + card)->getHelpId(), nullptr) << card;
                }
            EXPECT_FALSE(w("moveColumnEmbOnlyHoopDeck")->hasStatus(0x8000)) << "the bit cleared again";
            // The deviation's own range, which the real model keeps.
            model(embroidery::eColumnTensionLevel)->setMin(-100);
            model(embroidery::eColumnTensionLevel)->setMax(100);
            show();
            view(26);
            struct SCase {
                embroidery::EBinding binding;
                float value;
                const char* deck;
                const char* card;
            };
            // The cases build on each other, as nothing is reset between them: the plate name is
            // tried with the wide and the widest plate both left at 1. For the hoop, 12 lies above
            // the last card and keeps it, while -1 shows no card at all.
            const SCase cases[] = {
                { embroidery::eColumnTensionLevel, -100, "TensionDeck", "TensionIcon_0" },
                { embroidery::eColumnTensionLevel, -80, "TensionDeck", "TensionIcon_1" },
                { embroidery::eColumnTensionLevel, 0, "TensionDeck", "TensionIcon_5" },
                { embroidery::eColumnTensionLevel, 79, "TensionDeck", "TensionIcon_8" },
                { embroidery::eColumnTensionLevel, 80, "TensionDeck", "TensionIcon_9" },
                { embroidery::eColumnTensionLevel, 100, "TensionDeck", "TensionIcon_9" },
                { embroidery::eColumnHoop, 0, "HoopDeck", "Hoop0" },
                { embroidery::eColumnHoop, 9, "HoopDeck", "Hoop9" },
                { embroidery::eColumnHoop, 12, "HoopDeck", "Hoop9" },
                { embroidery::eColumnHoop, -1, "HoopDeck", "none" },
                { embroidery::eColumnPlateWide, 0, "PlateWidth", "PlateNarrow" },
                { embroidery::eColumnPlateWide, 1, "PlateWidth", "PlateWide" },
                { embroidery::eColumnPlateWidest, 0, "PlateWidths", "PlateFourCard" },
                { embroidery::eColumnPlateWidest, 1, "PlateWidths", "PlateFiveCard" },
                { embroidery::eColumnPlateName, 2, "PlateFive", "PlateFive2" },
                { embroidery::eColumnPlateName, -1, "PlateFive", "none" },
            };
            for (const SCase& c : cases) {
                model(c.binding)->setValue(c.value);
                drain();
                const std::string deckName = std::string("referenceColumnEmbOnly") + c.deck;
                // "none" is the helper's answer and not a widget name, so it must not receive the
                // column's prefix.
                const std::string expected
                    = std::string(c.card) == "none" ? "none" : "referenceColumnEmbOnly" + std::string(c.card);
                EXPECT_EQ(shown(deckName), expected) << c.deck << " at " << c.value;
            }
            // The low-bobbin icon blinks: hidden, then shown, 750 ms each
            // (an empty card shows as none).
            auto bobbin = [&](const char* name) { return shown(std::string("referenceColumnEmbOnly") + name); };
            EXPECT_EQ(bobbin("BobbinDeck"), "none");
            model(embroidery::eColumnBobbinLow)->setValue(1);
            drain();
            EXPECT_EQ(bobbin("BobbinDeck"), "referenceColumnEmbOnlyBobbinLow");
            EXPECT_EQ(bobbin("BobbinBlink"), "none");
            // 14 ticks are 700 ms, still within the hidden phase; the fifteenth reaches 750 ms and
            // shows the icon. Another 15 hide it again, so both phases are seen to have the same
            // length.
            ticks(14);
            EXPECT_EQ(bobbin("BobbinBlink"), "none");
            ticks(1);
            EXPECT_EQ(bobbin("BobbinBlink"), "referenceColumnEmbOnlyBobbinBlinkOn");
            ticks(15);
            EXPECT_EQ(bobbin("BobbinBlink"), "none");
        });
    }

    TEST_F(UIMRXEmbroideryNotices, TheNoticeFrames)
    {
        onUi([&] {
            show();
            draw(9);
            EXPECT_TRUE(anyIn(40, 90, 728, 81, kRed)) << "the red notice in its panel";
            // Together with the line before, this shows that the text was drawn and that none of
            // it spills out of its panel.
            EXPECT_FALSE(redOutside(40, 90, 728, 81));
            // Covers the whole screen: the rectangle's corners are inclusive, so 799 and 479 are
            // the last column and row.
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view09", ZEL_UIMRX_REFERENCE_DIR));
            draw(10);
            // The deck's 180, 11 plus the picture's 115, 4 puts its corner at 295, 15, so 300, 20
            // lies just inside. The picture ends at row 314, and the next check starts at 315.
            EXPECT_EQ(pixel(300, 20), kHome) << "the upper picture";
            EXPECT_FALSE(anyIn(295, 315, 217, 150, kHome));
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view10_0s", ZEL_UIMRX_REFERENCE_DIR));
            ticks(60);
            // Ticks only advance the timers and messages, so the screen has to be painted again
            // before its pixels are read.
            paint();
            // The second card's picture begins at row 11 + 194 = 205, so row 210 lies inside it.
            // The area checked next ends at row 199, above that edge.
            EXPECT_EQ(pixel(300, 210), kHome) << "the lower picture after 3 s";
            EXPECT_FALSE(anyIn(295, 15, 217, 185, kHome));
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view10_3s", ZEL_UIMRX_REFERENCE_DIR));
            // Half way on the progress model's range.
            model(embroidery::eNoticeProgress)->setMax(100);
            // Set after the maximum, so that 50 falls inside the range, and before the draw, so
            // that the frame shows the half-filled bar.
            model(embroidery::eNoticeProgress)->setValue(50);
            draw(21);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view21_50", ZEL_UIMRX_REFERENCE_DIR));
            // The column's face inside the look's border, where no button lies.
            draw(25);
            // Row 240 falls between the foot button, which ends at row 230, and the hoop, which
            // starts at 245. Column 2 is also left of the background pictures, so the layout's own
            // face colour is read.
            EXPECT_EQ(pixel(2, 240), kEmbroideryOnly);
            EXPECT_FALSE(w("moveColumnFullFeedDog")->isVisible());
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view25", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    TEST_F(UIMRXEmbroideryNoticesWithFeed, TheFullColumnsFrame)
    {
        onUi([&] {
            show();
            draw(25);
            // The hoop button does cover row 240 in this layout, but it starts at column 3, so
            // column 2 still shows the layout's face.
            EXPECT_EQ(pixel(2, 240), kFull);
            // The feed-dog button at (3, 337) on the shown layout (drawn over
            // a parameter adapter, which this binder has none of).
            UIF::CUIFWidget* feedDog = w("moveColumnFullFeedDog");
            // The button's parent being the deck's current card proves that the full layout is the
            // one on screen, even though the button itself is not drawn.
            EXPECT_EQ(feedDog->parent(), deck("moveColumnLayoutDeck")->getCurrentCard()->getWidget());
            EXPECT_EQ(feedDog->getPosition().y, 337);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view25_ffy", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

} // namespace
} // namespace UIMRX
