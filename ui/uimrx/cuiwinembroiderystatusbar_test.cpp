// The embroidery status bar on view 26 over the real embroidery
// sub-application: its indicators in their order and place, the side panels
// they open, and what its decks and faces show as the machine's parameters,
// the main drive and the clock move.
#include "ui/uimrx/cuiwinembroidery.h"

#include "drive/ussi/cmsgussset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uici/uiciclock.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifgridpanel.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uimrx/cuimodellowerbobbinfilllevel.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using PARI::test::param;
    using PARI::test::rangedParam;

    // The clock window as the alarm button finds it: it counts its openings.
    class CFakeClock : public CUIClock::IUIWinClock {
    public:
        UIF::CUIFWidget* buildLayout() override { return nullptr; }
        // The confirmation token goes unread. The count starts at 0 with a new object, so one
        // press of the alarm button must leave exactly 1, and an action run twice would show as 2.
        void doAction(UICI::CUIConfirmationTokenPtr) override { ++opened; }
        int opened = 0;
    };

    // The tests publish the parameters first, run their user-interface work inside onUi and close
    // with finish(). A parameter or drive state changed later reaches the widgets through the UI's
    // queue, hence the drain() before many of the reads.
    class UIMRXEmbroideryStatusBar : public test::CEmbroideryWindowFixture {
    protected:
        // The bar's parameters as a machine publishes them.
        void publishBar()
        {
            // The numbers after the id are the default, the lowest, the highest and the current
            // value, in that order: the tests below repeat such calls and change the last number
            // alone. A tension of 0.5 here equals its default, so the bar starts out showing no
            // deviation.
            publish(rangedParam(PARI::EBY_THREAD_TENSION, 0.5F, 0.0F, 1.0F, 0.5F));
            publish(rangedParam(PARI::EBY_THREAD_TENSION_OFFSET, 0.0F, -1.0F, 1.0F, 0.0F));
            publish(param(PARI::ZEL_NEEDLE_NAME, std::string("130_705")));
            publish(rangedParam(PARI::ZEL_FEED_DOG_IS_UP, 1.0F, 0.0F, 1.0F, 1.0F));
            publish(rangedParam(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 0.0F));
            // The order of this list counts: a plate's position in it, from 0, picks its card.
            // "Cut" stands third and so gets the cards ending in 2, such as view26BarPlateB2.
            publish(param(PARI::ZEL_STITCH_PLATE_AVAILABLE_NAMES, std::vector<std::string> { "A", "B", "Cut", "D" }));
            publish(param(PARI::ZEL_STITCH_PLATE_NAME, std::string("A")));
            publish(rangedParam(PARI::ZEL_MAX_STITCH_WIDTH, 9.0F, 0.0F, 9.0F, 9.0F));
        }
        // Built with the clock's time model registered, view 26 shown.
        void startOnView26()
        {
            // The model is registered before start() builds the tree, because the clock's widgets
            // take it as their presentation model. The fixture keeps a reference of its own, which
            // finish() gives back.
            UIF::assignReference(time, new CUIClock::CUIModelTime());
            UICI::setClockTimeModel(time);
            start();
            window->getControl()->setValue(26);
            drain();
        }
        // The frame ends, its deinitialisation's events run first, before
        // the time model goes.
        void finish()
        {
            // Two separate jobs on the UI thread, so that events queued by deinit() get their turn
            // in between. In one lambda endApp() would follow at once, with those events still
            // waiting.
            onUi([this] { app->deinit(); });
            onUi([this] {
                // The frame with its clock widgets goes first, then the global registration, and
                // the fixture's reference last. Dropped earlier, that reference could leave the
                // registration pointing at a model that is gone.
                endApp();
                UICI::setClockTimeModel(nullptr);
                UIF::dropReference(time);
            });
        }
        void drive(bool running)
        {
            runOn(peer, [running] { USSI::CMsgUSSSet::CMsgUSSSetSender().send(running); });
        }
        UIF::CUIFWidget* bar(const std::string& name) const { return built("view26Bar" + name); }
        std::string showingOf(const std::string& name) const { return showing("view26Bar" + name); }
        // View 26's bar lies under its status column: the same button of the
        // stitch-out screen's bar takes a touch through the hit test, and
        // view 26 shows again.
        void press(const std::string& name)
        {
            window->getControl()->setValue(8);
            drain();
            // The class name in front is needed: a plain press() would call this same method
            // again, with the prefix added anew, and recurse without end.
            CEmbroideryWindowFixture::press("view08Bar" + name);
            window->getControl()->setValue(26);
            drain();
        }
        float sidePanel() const
        {
            // Counted from the model's minimum, so that 0 means no open panel and 3 means side
            // panel 3, wherever the deck's range starts.
            UIF::CUIFValueModel* model = deck("sidePanelDeck")->getValueModel();
            return model->getValue() - model->getMin();
        }
        // A widget's place within its parent.
        static std::vector<int> placeOf(UIF::CUIFWidget* w)
        {
            // The edges of a PegRect belong to it, so a size is the difference plus one: an
            // indicator reaching from 3 to 79 is 77 wide. The position is taken relative to the
            // parent, not to the screen.
            const PegRect r = w->outerRect();
            const PegRect p = w->parent()->outerRect();
            return { r.left - p.left, r.top - p.top, r.right - r.left + 1, r.bottom - r.top + 1 };
        }
        // The colour of the text the widget draws now.
        static std::vector<int> textColour(UIF::CUIFWidget* w)
        {
            // Reads the aspect that is current now, since the bar changes a text's colour by its
            // look. A widget without an aspect or without a second text gives an empty vector,
            // which makes a comparison fail instead of reading through null.
            UIF::CUIFVisualAspect* aspect = w->getCurrentVisualAspect();
            UIF::CUIFTextDescriptor* text = aspect != nullptr ? aspect->findSecondTextDescriptor() : nullptr;
            if (text == nullptr)
                return {};
            std::uint8_t r = 0, g = 0, b = 0;
            text->getColor().getRGB(r, g, b);
            return { r, g, b };
        }

        // Null until startOnView26() makes the model. It is reference-counted: the fixture's share
        // is given back in finish(), so a test that starts must also finish.
        CUIClock::CUIModelTime* time = nullptr;
    };

    TEST_F(UIMRXEmbroideryStatusBar, TheNineIndicatorsLieInDisplayOrderAndOpenTheirSidePanels)
    {
        publishBar();
        // The table serves twice: for order, place and help id on view 26, then for the side
        // panels opened from the stitch-out screen. A null help skips that check, and a panel of
        // -1 leaves the row out of the touching.
        struct SIndicator {
            const char* name;
            const char* help;
            int y, height;
            int panel; // -1: none
        };
        // The rows lie without gaps, a row starting where the one before ends: 3 + 56 = 59, 283 +
        // 41 = 324, and the last one ends at 421 + 56 = 477, inside the bar's 480.
        const SIndicator indicators[] = {
            { "TensionButton", "w0230", 3, 56, 3 },
            { "NeedleButton", "w4910", 59, 56, 2 },
            { "FootButton", "w0236", 115, 56, 6 },
            { "HoopButton", "w0143", 171, 56, 1 },
            { "PlateButton", "w4911", 227, 56, 2 },
            { "FeedDogButton", "w4934", 283, 41, 4 },
            { "FeedDogPanel", "w4604", 324, 41, -1 },
            { "BobbinButton", "w5047", 365, 56, 5 },
            { "ClockDeck", nullptr, 421, 56, -1 },
        };
        onUi([&] {
            startOnView26();
            // A failed ASSERT leaves this lambda and not the test body, so finish() still takes
            // the frame down.
            ASSERT_EQ(showing("viewDeck"), "view26Card");
            // Added after the card's other rows, the bar lies over them and
            // under the status column's holder, added last.
            PegThing* top = built("view26Card")->first();
            ASSERT_EQ(top, built("view26ColumnHolder"));
            EXPECT_EQ(top->next(), bar("")) << "the bar right under the column";
            EXPECT_EQ(placeOf(bar("")), (std::vector { 0, 0, 80, 480 }));
            ASSERT_TRUE(bar("Grid")->isShown());
            // The grid keeps its items in display order.
            auto* grid = dynamic_cast<UIF::CUIFGridPanel*>(bar("Grid"));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->getItems().size(), std::size(indicators));
            for (std::size_t n = 0; n < std::size(indicators); ++n) {
                const SIndicator& i = indicators[n];
                SCOPED_TRACE(i.name);
                EXPECT_EQ(grid->getItems()[n], bar(i.name));
                EXPECT_EQ(placeOf(bar(i.name)), (std::vector { 3, i.y, 77, i.height }));
                if (i.help != nullptr) {
                    EXPECT_STREQ(bar(i.name)->getHelpId(), i.help);
                }
            }
            EXPECT_STREQ(bar("ClockButton")->getHelpId(), "w5124");
            // The shared models are the sub-application's and the UI's own.
            EXPECT_EQ(bar("HoopButton")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getHoopModel()));
            // Identity is what counts here: both sides are brought to the same base type and
            // compared as pointers, so an equal but separate model would fail.
            EXPECT_EQ(bar("FootAlert")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(UICUtil::CUIModelFoot::getInstance()));
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(bar("NeedleButton"))->getEnabledModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getModelMaindriveRunning()));
            EXPECT_EQ(deck("view26BarLevelDeck")->getValueModel(),
                static_cast<UIF::CUIFValueModel*>(CUIModelLowerBobbinFillLevel::getInstance()));
            // A second strip (the hoop panel's) makes its own derived models
            // and shares the others.
            EXPECT_NE(deck("sidePanel1BarTensionDeck")->getValueModel(), deck("view26BarTensionDeck")->getValueModel());
            EXPECT_NE(deck("sidePanel1BarPlateDeck")->getValueModel(), deck("view26BarPlateDeck")->getValueModel());
            EXPECT_EQ(built("sidePanel1BarHoopButton")->getPresentationModel(), bar("HoopButton")->getPresentationModel());
            EXPECT_EQ(deck("sidePanel1BarLevelDeck")->getValueModel(), deck("view26BarLevelDeck")->getValueModel());
            // Each opens its side panel; the same button of the open panel's
            // own bar returns to the view. Touched on the stitch-out screen,
            // whose bar nothing covers.
            window->getControl()->setValue(8);
            drain();
            std::vector<std::pair<std::string, int>> opening;
            for (const SIndicator& i : indicators)
                if (i.panel >= 0)
                    opening.emplace_back(i.name, i.panel);
            // The clock button sits inside the ClockDeck row, which has no panel of its own in the
            // table, so it joins the list by hand.
            opening.emplace_back("ClockButton", 7);
            for (const auto& [name, panel] : opening) {
                CEmbroideryWindowFixture::press("view08Bar" + name);
                EXPECT_EQ(sidePanel(), static_cast<float>(panel)) << name;
                // The second touch goes to the copy of the button in the opened panel, for the
                // tension sidePanel3BarTensionButton, because that panel brings a bar of its own.
                CEmbroideryWindowFixture::press("sidePanel" + std::to_string(panel) + "Bar" + name);
                ticks(11); // the open panel slides out first
                EXPECT_EQ(sidePanel(), 0.0F) << name << " pressed again";
            }
        });
        finish();
    }

    TEST_F(UIMRXEmbroideryStatusBar, TheTensionShowsItsDeviationAndItsChange)
    {
        publishBar();
        onUi([&] {
            startOnView26();
            EXPECT_EQ(showingOf("TensionDeck"), "view26BarTension5") << "at its default";
            EXPECT_EQ(textColour(bar("TensionButton")), (std::vector { 150, 150, 150 }));
        });
        // The picture follows the tension alone, from 0.0 on card 0 over 0.5 on card 5 to 1.0 on
        // card 9. The text turns yellow for a changed tension or a changed offset: with 0.5 and
        // offset 0.5 the card stays 5 and the colour still changes.
        struct SCase {
            float tension, offset;
            const char* card;
            bool changed;
        };
        for (const SCase c :
            { SCase { 1.0F, 0.0F, "view26BarTension9", true }, SCase { 0.0F, 0.0F, "view26BarTension0", true },
                SCase { 0.5F, 0.5F, "view26BarTension5", true }, SCase { 0.5F, 0.0F, "view26BarTension5", false } }) {
            publish(rangedParam(PARI::EBY_THREAD_TENSION, 0.5F, 0.0F, 1.0F, c.tension));
            publish(rangedParam(PARI::EBY_THREAD_TENSION_OFFSET, 0.0F, -1.0F, 1.0F, c.offset));
            onUi([&] {
                drain();
                EXPECT_EQ(showingOf("TensionDeck"), c.card) << c.tension;
                const std::vector<int> colour = c.changed ? std::vector { 255, 255, 0 } : std::vector { 150, 150, 150 };
                EXPECT_EQ(textColour(bar("TensionButton")), colour) << c.tension << ", offset " << c.offset;
            });
        }
        finish();
    }

    TEST_F(UIMRXEmbroideryStatusBar, TheRunningMainDriveDisablesNeedleFootHoopAndPlate)
    {
        publishBar();
        // The drive's state is sent before the tree is built, so that the first round tests a
        // drive known to stand still.
        drive(false);
        const std::vector<std::pair<const char*, bool>> buttons { { "NeedleButton", false }, { "FootButton", false },
            { "HoopButton", false }, { "PlateButton", false }, { "TensionButton", true }, { "FeedDogButton", true },
            { "BobbinButton", true }, { "ClockButton", true } };
        onUi([&] {
            startOnView26();
            for (const auto& [name, stays] : buttons)
                EXPECT_TRUE(bar(name)->isEnabled()) << name;
        });
        drive(true);
        onUi([&] {
            drain();
            for (const auto& [name, stays] : buttons) {
                EXPECT_EQ(bar(name)->isEnabled(), stays) << name;
                if (!stays) {
                    EXPECT_EQ(bar(name)->getState() & 1, 1) << name << " draws its disabled face";
                }
            }
        });
        drive(false);
        onUi([&] {
            drain();
            EXPECT_TRUE(bar("HoopButton")->isEnabled());
        });
        finish();
    }

    TEST_F(UIMRXEmbroideryStatusBar, TheBobbinShowsTheWinderOrItsFillLevel)
    {
        // The owner plays the machine and records the requests made for the winder parameter. It
        // is made on the peer thread and dropped there too, at the end of the test, after the
        // frame is gone.
        std::unique_ptr<PARI::test::COwner> owner;
        runOn(peer, [&] {
            owner = std::make_unique<PARI::test::COwner>();
            owner->listenToParameter(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, true);
        });
        publishBar();
        publish(rangedParam(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 1.0F));
        onUi([&] {
            startOnView26();
            EXPECT_EQ(showingOf("WinderDeck"), "view26BarWinderOn");
            EXPECT_STREQ(bar("WinderOn")->getName(), "_noPlayPauseDecoration");
            press("WinderButton");
        });
        // The request travels from the UI to the peer thread; it has to arrive before take()
        // empties the record.
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> asked = owner->take();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED);
        EXPECT_EQ(std::stof(asked[0].value), 1.0F) << "the winder button asks for 1";
        publish(rangedParam(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 0.0F));
        // The state in which a level warning may show: the monitor on, threadless stitching off.
        // The end of the test turns the monitor off and expects the plain bobbin at 7 %.
        publish(param(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true));
        publish(param(PARI::ZEL_THREADLESS_STITCHING, false));
        onUi([&] { EXPECT_EQ(showingOf("WinderDeck"), "view26BarWinderOff"); });
        struct SLevel {
            float level;
            const char* state;
            const char* card;
        };
        const float noNumber = std::numeric_limits<float>::quiet_NaN();
        // The cases sit on the limits: 19 is still plain, 18 gives the first warning card, 12 the
        // second and 8 the third. A level that is no number or infinite counts as no level and
        // gives the plain bobbin.
        for (const SLevel l : { SLevel { 19.0F, "view26BarBobbinPlain", nullptr },
                 SLevel { 18.0F, "view26BarBobbinLevel", "view26BarLevel1" },
                 SLevel { 12.0F, "view26BarBobbinLevel", "view26BarLevel2" },
                 SLevel { 8.0F, "view26BarBobbinLevel", "view26BarLevel3" },
                 SLevel { noNumber, "view26BarBobbinPlain", nullptr },
                 SLevel { std::numeric_limits<float>::infinity(), "view26BarBobbinPlain", nullptr } }) {
            publish(param(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, l.level));
            onUi([&] {
                EXPECT_EQ(showingOf("BobbinDeck"), l.state) << l.level;
                if (l.card != nullptr) {
                    EXPECT_EQ(showingOf("LevelDeck"), l.card) << l.level;
                }
            });
        }
        publish(param(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, 8.0F));
        onUi([&] {
            UIF::IUIFTextProvider* text = bar("LevelPanel")->getPresentationModel()->getTextProvider();
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text->getText(), "<8%");
            EXPECT_EQ(textColour(bar("LevelPanel")), (std::vector { 128, 128, 128 }));
            // The nearly empty bobbin blinks every 15 ticks.
            const std::string first = showingOf("BlinkDeck");
            ticks(14);
            EXPECT_EQ(showingOf("BlinkDeck"), first);
            ticks(1);
            EXPECT_NE(showingOf("BlinkDeck"), first);
            ticks(15);
            EXPECT_EQ(showingOf("BlinkDeck"), first) << "and wraps";
        });
        // Without the lower-thread monitor no warning (the fill level's
        // model tells of its own parameter only).
        publish(param(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, false));
        // The level changes from 8 to 7 on purpose: this second message is what makes the deck
        // look again, now with the monitor off. The order of the two calls matters for that.
        publish(param(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, 7.0F));
        onUi([&] { EXPECT_EQ(showingOf("BobbinDeck"), "view26BarBobbinPlain"); });
        finish();
        runOn(peer, [&] { owner.reset(); });
    }

    // Two warnings, each from its own model: the bar's from the fill level
    // (18 % or less), the column's from the fill level's adapter (25 % or less).
    TEST_F(UIMRXEmbroideryStatusBar, AtTwentyPercentTheBarShowsThePlainBobbinAndTheColumnWarns)
    {
        publishBar();
        publish(param(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true));
        publish(param(PARI::ZEL_THREADLESS_STITCHING, false));
        onUi([&] { startOnView26(); });
        // 20 lies between the two limits: it is above 18, so the bar stays plain, and not above
        // 25, so the column warns.
        publish(param(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, 20.0F));
        onUi([&] {
            drain();
            EXPECT_EQ(showingOf("BobbinDeck"), "view26BarBobbinPlain");
            UIF::CUIFCardDeck* column = deck("referenceColumnEmbOnlyBobbinDeck");
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->getCurrentIndex(), 1);
        });
        finish();
    }

    TEST_F(UIMRXEmbroideryStatusBar, ThePlateDecksFollowTheWidthAndThePlatesName)
    {
        publishBar();
        onUi([&] { startOnView26(); });
        struct SCase {
            float width;
            const char* name;
            const char* plate;
            const char* large;
            const char* names;
            const char* card;
        };
        // Width 1 gives the narrow plate and names A, 7 the wider plate and names B, 8 the wider
        // plate and names C. The name then gives the digit: "Cut" is number 2 in the published
        // list, hence B2 at 7 and C2 at 8.
        for (const SCase c : { SCase { 1.0F, "A", "view26BarPlateNarrow", nullptr, "NamesA", "view26BarPlateA0" },
                 SCase { 1.0F, "B", "view26BarPlateNarrow", nullptr, "NamesA", "view26BarPlateA1" },
                 SCase { 7.0F, "Cut", "view26BarPlateWider", "view26BarPlateUpTo7", "NamesB", "view26BarPlateB2" },
                 SCase { 8.0F, "Cut", "view26BarPlateWider", "view26BarPlateAbove7", "NamesC", "view26BarPlateC2" },
                 SCase { 8.0F, "D", "view26BarPlateWider", "view26BarPlateAbove7", "NamesC", "view26BarPlateC3" },
                 // A name the list does not hold: no card.
                 SCase { 8.0F, "E", "view26BarPlateWider", "view26BarPlateAbove7", "NamesC", "-" },
                 SCase { 1.0F, "../E", "view26BarPlateNarrow", nullptr, "NamesA", "-" } }) {
            publish(rangedParam(PARI::ZEL_MAX_STITCH_WIDTH, 9.0F, 0.0F, 9.0F, c.width));
            publish(param(PARI::ZEL_STITCH_PLATE_NAME, std::string(c.name)));
            onUi([&] {
                drain();
                SCOPED_TRACE(std::to_string(c.width) + " " + c.name);
                EXPECT_EQ(showingOf("PlateDeck"), c.plate);
                if (c.large != nullptr) {
                    EXPECT_EQ(showingOf("PlateLarge"), c.large);
                }
                EXPECT_EQ(showingOf(std::string("Plate") + c.names), c.card);
                paint();
            });
        }
        finish();
    }

    TEST_F(UIMRXEmbroideryStatusBar, TheClockDeckShowsTheAlarmButtonWhileTheAlarmIsOn)
    {
        publishBar();
        publish(param(PARI::ZEL_CLOCK_ALARM_ACTIVE, false));
        onUi([&] {
            startOnView26();
            EXPECT_EQ(showingOf("ClockDeck"), "view26BarClockCard");
            EXPECT_EQ(bar("AmPm")->getPresentationModel(), static_cast<UIF::CUIFPresentationModel*>(time));
            EXPECT_EQ(bar("AlarmBanner")->getPresentationModel(), static_cast<UIF::CUIFPresentationModel*>(time));
        });
        publish(param(PARI::ZEL_CLOCK_ALARM_ACTIVE, true));
        onUi([&] {
            EXPECT_EQ(showingOf("ClockDeck"), "view26BarAlarmCard");
            // The clock exists before the press, because the button looks for it at that moment.
            // It lives in this lambda, so it goes before finish().
            CFakeClock clock;
            press("AlarmButton");
            EXPECT_EQ(clock.opened, 1) << "the clock window's open action";
            EXPECT_EQ(sidePanel(), 0.0F) << "and no side panel";
        });
        finish();
    }

    // The needle's name is outside data: only looked up as a picture of the
    // graphics archive, and drawn without one when none has that name.
    TEST_F(UIMRXEmbroideryStatusBar, ANeedleNameIsOnlyAPictureName)
    {
        // The archive holds a single picture. Its name is a fixed beginning followed by the
        // needle's name, so 130_705 finds it, and the names in the loop below find none.
        UICI::test::CFaceArchive faces({ { "IconStatusBarIconsNeedleSmallAlternate_130_705", 40, 40, 200, 0, 0 } });
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        publishBar();
        onUi([&] {
            factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
            factory->initialize(UICI::CUIConfirmationTokenPtr());
            startOnView26();
            EXPECT_NE(bar("NeedleButton")->getPresentationModel()->getBitmapProvider(), nullptr)
                << "the mounted needle's picture";
        });
        // An overlong name, one with a path in it, a near neighbour and an empty one: each must
        // give no picture, and the paint must manage without.
        for (const std::string& name :
            { std::string(200, 'N'), std::string("../130_705"), std::string("130_706"), std::string() }) {
            publish(param(PARI::ZEL_NEEDLE_NAME, name));
            onUi([&] {
                EXPECT_EQ(bar("NeedleButton")->getPresentationModel()->getBitmapProvider(), nullptr) << name.size();
                paint();
            });
        }
        finish();
        onUi([&] { factory.reset(); });
    }

} // namespace
} // namespace UIMRX
