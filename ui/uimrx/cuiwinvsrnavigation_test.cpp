// The stitch-regulator navigation bar over the real window: its seven
// copies, where its buttons lead, its grid, and what its decks show as the
// machine's parameters change.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cvsrwindowfixture.h"

#include "ui/testing/cfacearchive.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // A parameter with a value and no limits, for switches, names and lists; ranged() is for those
    // whose limits or default matter to the display.
    template <class T> PARI::CParameterPtr at(std::int32_t id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }
    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // A parameter that carries its id but no value. Published for the foot pressure, it makes the
    // bar hide that button.
    PARI::CParameterPtr none(std::int32_t id)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id)));
    }

    // The prefixes of the seven copies, in card order.
    const char* const kBars[] = { "main", "tension", "pressure", "tutorial1", "tutorial2", "needle", "clock" };

    // The bar exists seven times with the same widgets, so a test names a widget by its copy's
    // prefix and its own name, and can put the same question to each copy in a loop.
    class UIMRXVsrNavigation : public test::CVSRWindowFixture {
    protected:
        // A neutral starting state: the tension at its default with no offset, a needle, a foot
        // pressure, the feed dog up and the winder off. The tests call it before start() and then
        // publish only what they want to change.
        void publishBar()
        {
            publish(ranged(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F, 5.0F));
            publish(ranged(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -5.0F, 5.0F, 0.0F));
            publish(at(PARI::ZEL_NEEDLE_NAME, std::string("130_705")));
            publish(ranged(PARI::SEW_PRESSER_FOOT_PRESSURE, 50.0F, 0.0F, 100.0F, 50.0F));
            publish(ranged(PARI::ZEL_FEED_DOG_IS_UP, 1.0F, 0.0F, 1.0F, 1.0F));
            publish(ranged(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 0.0F));
        }
        // The screens shown, screen 0 up.
        void start()
        {
            initOnScreen();
            vsr->onStartRunMode(6, 5);
            drain();
        }
        UIF::CUIFWidget* of(const std::string& bar, const std::string& widget) const
        {
            std::string name = widget;
            // Joins prefix and name in the way the screens spell them: "main" and "tensionButton"
            // give "mainTensionButton". The cast to unsigned char is needed because toupper is
            // undefined for negative values.
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            return built((bar + name).c_str());
        }
        // The index of the card a deck shows, -1 for none.
        int showing(const std::string& bar, const char* deckName) const
        {
            auto* d = dynamic_cast<UIF::CUIFCardDeck*>(of(bar, deckName));
            // A name that is no deck gives -2 and not -1, so a misspelt deck cannot pass for one
            // that shows no card.
            return d != nullptr ? d->getCurrentIndex() : -2;
        }
        void press(UIF::CUIFWidget* widget)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(widget);
            ASSERT_NE(button, nullptr);
            button->fireAction(0);
            drain();
        }
        // The screen as an index from 0, independent of the lowest value of the model; it matches
        // the order of kBars.
        float screen() const { return window->getScreenModel()->getValue() - window->getScreenModel()->getMin(); }
        static std::vector<int> placeOf(UIF::CUIFWidget* w)
        {
            // Gives x, y, width and height relative to the parent. The edges of a PegRect are
            // inclusive, hence the + 1: from 3 to 79 is a width of 77.
            const PegRect r = w->outerRect();
            const PegRect p = w->parent()->outerRect();
            return { r.left - p.left, r.top - p.top, r.right - r.left + 1, r.bottom - r.top + 1 };
        }
    };

    TEST_F(UIMRXVsrNavigation, EachScreenCardHoldsItsOwnBar)
    {
        onUi([this] {
            // The tree alone is enough for this test, so the screens are built without being
            // started.
            vsr->init();
            std::set<UIF::CUIFWidget*> seen;
            for (int card = 0; card < 7; ++card) {
                SCOPED_TRACE(kBars[card]);
                UIF::CUIFWidget* bar = of(kBars[card], "bar");
                ASSERT_NE(bar, nullptr);
                EXPECT_EQ(bar->parent(), built(("screen" + std::to_string(card)).c_str()));
                EXPECT_EQ(placeOf(bar), (std::vector { 0, 0, 80, 480 }));
                EXPECT_TRUE(bar->hasStatus(0x8000));
                // The alarm-clock screen's bar is filled clear; the others not.
                UIF::CUIFVisualAspect* look = bar->findVisualAspect(0);
                ASSERT_NE(look, nullptr);
                EXPECT_EQ(look->getFillColor().hasRGB(), card == 6);
                for (const char* widget : { "outerGrid", "tensionButton", "plateAlert", "winderButton" }) {
                    ASSERT_NE(of(kBars[card], widget), nullptr) << widget;
                    // insert() reports false for a pointer already in the set, so a widget shared
                    // by two copies fails here. Four widgets in seven copies must come to 28
                    // different pointers.
                    EXPECT_TRUE(seen.insert(of(kBars[card], widget)).second) << widget << " is its own";
                }
            }
            EXPECT_STREQ(of("main", "winderCard")->getName(), "_noPlayPauseDecoration");
            EXPECT_STREQ(of("main", "footButton")->getHelpId(), "w0236");
            vsr->deinit();
        });
        // The late selections: seven for each copy, in card order (the
        // screens' close buttons select the main screen).
        const auto& late = vsr::kLateBindings;
        std::vector<std::string> bars;
        for (const char* selection : late) {
            const std::string text = selection;
            // Keeps the selections that lead to a screen other than the main one; the target "+0"
            // is what the close buttons use.
            if (text.find("selects screenDeck+") != std::string::npos
                && text.find("selects screenDeck+0") == std::string::npos)
                bars.push_back(text);
        }
        // Seven buttons in seven copies. An entry's index is copy x 7 + button, so 48 is the last
        // button of the clock's bar (6 x 7 + 6). The size has to be asserted before the entries
        // are read.
        ASSERT_EQ(bars.size(), 49U);
        EXPECT_EQ(bars[0], "mainTensionButton selects screenDeck+1");
        EXPECT_EQ(bars[6], "mainPlateButton selects screenDeck+5");
        EXPECT_EQ(bars[48], "clockPlateButton selects screenDeck+5");
    }

    // Every button on every card, and the screen it opens.
    TEST_F(UIMRXVsrNavigation, TheButtonsOpenTheirScreensFromEveryCard)
    {
        publishBar();
        struct STarget {
            const char* button;
            const char* help;
            int card;
        };
        // Needle and plate share screen 5, so two buttons of that screen's bar lead back to the
        // main screen. The needle button has no help id to check, which its null pointer says.
        const STarget targets[] = { { "tensionButton", "w0230", 1 }, { "needleButton", nullptr, 5 },
            { "pressureButton", "w5010", 2 }, { "feedDogButton", "w4934", 3 }, { "bobbinButton", "w5047", 4 },
            { "clockButton", "w5124", 6 }, { "plateButton", "w4911", 5 } };
        std::unique_ptr<PARI::test::CRecorder<PARI::CMsgPARChangeParameter>> changes;
        // The recorder stands in for whoever owns the winder parameter. It is made and released on
        // the peer, where its messages arrive.
        runOn(peer, [&] {
            changes = std::make_unique<PARI::test::CRecorder<PARI::CMsgPARChangeParameter>>();
            changes->listenToParameter(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, true);
        });
        onUi([&] {
            start();
            for (int card = 0; card < 7; ++card) {
                for (const STarget& t : targets) {
                    SCOPED_TRACE(std::string(kBars[card]) + " " + t.button);
                    // The press before has changed the screen, so the card under test is brought
                    // back for each button, with ticks for the change to finish.
                    window->getScreenModel()->setValue(window->getScreenModel()->getMin() + card);
                    ticks(12);
                    if (t.help != nullptr) {
                        EXPECT_STREQ(of(kBars[card], t.button)->getHelpId(), t.help);
                    }
                    press(of(kBars[card], t.button));
                    // Leaving the main screen waits for its side deck's slide.
                    ticks(12);
                    // The screen shown already: back to the main screen.
                    EXPECT_EQ(screen(), t.card == card ? 0.0F : static_cast<float>(t.card));
                }
                // The presser-foot button only shows; the winder button writes
                // 1 to the winder parameter and opens nothing.
                window->getScreenModel()->setValue(window->getScreenModel()->getMin() + card);
                ticks(12);
                press(of(kBars[card], "footButton"));
                EXPECT_EQ(screen(), static_cast<float>(card));
                press(of(kBars[card], "winderButton"));
                EXPECT_EQ(screen(), static_cast<float>(card));
            }
            vsr->deinit();
        });
        // Each copy's winder button asked for the winder once.
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 7U);
        for (const PARI::test::CSeen& change : asked)
            EXPECT_EQ(change.id, PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED) << change;
        runOn(peer, [&] { changes.reset(); });
    }

    TEST_F(UIMRXVsrNavigation, TheGridGivesTheFeedDogRowsEightTenthsOfAShare)
    {
        publishBar();
        struct SRow {
            const char* item;
            int y, height;
        };
        // Added in table order, shown by their given places.
        // The inner grid stands in the outer one's margins: 474 high, less
        // its own margins 468, a share of 52; 0.8 of it is 41, the other
        // seven rows share 386.
        const SRow rows[] = { { "tensionButton", 3, 55 }, { "needleButton", 58, 55 }, { "footButton", 113, 55 },
            { "pressureButton", 168, 55 }, { "plateButton", 223, 55 }, { "feedDogButton", 278, 41 },
            { "feedDogSwitch", 319, 41 }, { "bobbinButton", 360, 55 }, { "clockDeck", 415, 55 } };
        onUi([&] {
            start();
            // The places are worked out for a grid on display, so the figures below mean nothing
            // unless it is shown.
            ASSERT_TRUE(of("main", "innerGrid")->isShown());
            // Fractions are cut off at each stage: 0.8 x 52 = 41.6 becomes 41, and (468 - 2 x 41)
            // / 7 = 55.1 becomes 55. The rows start at 3 and end at 470, and the pixel that is
            // left over goes to none of them.
            for (const SRow& r : rows)
                EXPECT_EQ(placeOf(of("main", r.item)), (std::vector { 3, r.y, 77, r.height })) << r.item;
            // The tag holds the row's part of a share, which is where the 41 pixels come from.
            EXPECT_FLOAT_EQ(of("main", "feedDogButton")->getTag(), 0.8F);
            EXPECT_FLOAT_EQ(of("main", "feedDogSwitch")->getTag(), 0.8F);
        });
        // Hiding one shares the height out among the others again.
        publish(none(PARI::SEW_PRESSER_FOOT_PRESSURE));
        onUi([&] {
            drain();
            EXPECT_FALSE(of("main", "pressureButton")->isVisible());
            // Eight rows: a share of 58, 46 for each feed-dog row, 62 for the rest.
            EXPECT_EQ(placeOf(of("main", "plateButton")), (std::vector { 3, 189, 77, 62 }));
            EXPECT_EQ(placeOf(of("main", "feedDogButton")), (std::vector { 3, 251, 77, 46 }));
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrNavigation, TheDecksFollowTensionBobbinAndPlate)
    {
        publishBar();
        // The fill display needs the monitor on and threadless stitching off. They are published
        // before the screens start, so that the fill levels further down have their effect.
        publish(at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true));
        publish(at(PARI::ZEL_THREADLESS_STITCHING, false));
        publish(at(PARI::ZEL_STITCH_PLATE_AVAILABLE_NAMES, std::vector<std::string> { "0mm", "Punch" }));
        publish(at(PARI::ZEL_STITCH_PLATE_NAME, std::string("Punch")));
        onUi([this] {
            start();
            EXPECT_EQ(showing("main", "tensionDeck"), 5) << "the default tension";
            UIF::CUIFValueModel* level = dynamic_cast<UIF::CUIFCardDeck*>(of("main", "tensionDeck"))->getValueModel();
            EXPECT_EQ(level->getMin(), -100.0F);
            EXPECT_EQ(level->getMax(), 100.0F);
            for (const char* name : { "needleButton", "feedDogSwitch" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(of("main", name))->getEnabledModel(),
                    window->getSewControl()->getSelectionTypeModel())
                    << name;
        });
        // Without the step animation: the level follows at once.
        struct STension {
            float value;
            int card;
        };
        // No ticks pass between the new tension and the check, so a level that moved in steps
        // would fail. The last case returns to the default of 5, which leaves the offset as the
        // one reason for the button to be selected next.
        for (const STension t :
            { STension { 10.0F, 9 }, STension { 0.0F, 0 }, STension { 1.0F, 1 }, STension { 5.0F, 5 } }) {
            publish(ranged(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F, t.value));
            onUi([&] { EXPECT_EQ(showing("main", "tensionDeck"), t.card) << t.value; });
        }
        publish(ranged(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -5.0F, 5.0F, 1.0F));
        onUi([&] { EXPECT_TRUE(of("main", "tensionButton")->getPresentationModel()->isSelected()) << "offset"; });

        struct SBobbin {
            float level;
            int fill; // 0 plain, 1 the fill display
            int tagCard;
        };
        // The fill display starts between 19 and 18, and its own deck falls from card 2 to 0 as
        // the level sinks. At 19 that deck is not on display, so -1 skips its check. The last case
        // must be the lowest level, because the blinking is examined from there.
        for (const SBobbin b :
            { SBobbin { 19.0F, 0, -1 }, SBobbin { 18.0F, 1, 2 }, SBobbin { 12.0F, 1, 1 }, SBobbin { 8.0F, 1, 0 } }) {
            publish(at(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, b.level));
            onUi([&] {
                EXPECT_EQ(showing("main", "fillDeck"), b.fill) << b.level;
                if (b.tagCard >= 0) {
                    EXPECT_EQ(showing("main", "levelDeck"), b.tagCard) << b.level;
                }
            });
        }
        // At the lowest level the bobbin blinks, a picture every 15 ticks.
        onUi([&] {
            // Each picture is noted before its tick: samples 0 to 14 show the first, 15 to 29 the
            // second and 30 the first again, hence 31 samples.
            std::vector<int> faces;
            for (int tick = 0; tick < 31; ++tick) {
                faces.push_back(showing("main", "blinkDeck"));
                ticks(1);
            }
            EXPECT_EQ(faces.front(), faces[14]);
            EXPECT_NE(faces[14], faces[15]);
            EXPECT_EQ(faces[15], faces[29]);
            EXPECT_EQ(faces[30], faces.front());
        });
        // The fill-level model reads the monitor and threadless stitching
        // with the next fill level.
        publish(at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, false));
        // The level is sent again with the same value because it is what makes the model read the
        // switches.
        publish(at(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, 8.0F));
        onUi([&] { EXPECT_EQ(showing("main", "fillDeck"), 0) << "monitor off"; });
        // The monitor is turned on again so that threadless stitching alone can account for the
        // plain bobbin.
        publish(at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true));
        publish(at(PARI::ZEL_THREADLESS_STITCHING, true));
        publish(at(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, 8.0F));
        onUi([&] { EXPECT_EQ(showing("main", "fillDeck"), 0) << "threadless stitching"; });
        publish(ranged(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 1.0F));
        onUi([&] { EXPECT_EQ(showing("main", "winderDeck"), 1); });

        struct SPlate {
            float width;
            int wide, widest;
        };
        // A width of 1.0 takes the narrow card. 7.0 is already wide but not the widest, which
        // begins above it, at 7.5 in this table. For the narrow plate -1 leaves the deck of the
        // wide ones unchecked.
        for (const SPlate p : { SPlate { 1.0F, 0, -1 }, SPlate { 7.0F, 1, 0 }, SPlate { 7.5F, 1, 1 } }) {
            publish(ranged(PARI::ZEL_MAX_STITCH_WIDTH, 9.0F, 0.0F, 9.0F, p.width));
            onUi([&] {
                EXPECT_EQ(showing("main", "plateWidthDeck"), p.wide) << p.width;
                if (p.widest >= 0) {
                    EXPECT_EQ(showing("main", "wideDeck"), p.widest) << p.width;
                }
            });
        }
        // A plate name the list does not hold: no name.
        publish(ranged(PARI::ZEL_MAX_STITCH_WIDTH, 9.0F, 0.0F, 9.0F, 1.0F));
        // The name counts by its place in the published list: "Punch" comes second and gives card
        // 1. The narrow width published just before brings up the card that holds this deck.
        onUi([&] { EXPECT_EQ(showing("main", "narrowDeck"), 1) << "Punch"; });
        publish(at(PARI::ZEL_STITCH_PLATE_NAME, std::string("Cut")));
        onUi([&] {
            EXPECT_EQ(showing("main", "narrowDeck"), -1);
            vsr->deinit();
        });
    }

    // The needle's name is outside data: only looked up as a picture of the
    // graphics archive, and drawn without one when none has that name.
    TEST_F(UIMRXVsrNavigation, OutsideTextsAreOnlyPictureNames)
    {
        // One picture, whose name ends in the needle's name. With it the first check shows that
        // the lookup does find a picture, without which the null results below would prove
        // nothing.
        UICI::test::CFaceArchive faces({ { "IconStatusBarIconsNeedleSmallAlternate_130_705", 40, 40, 200, 0, 0 } });
        // The factory is made on the UI thread before the screens start and released there after
        // them, since the bitmaps in the tree come from it.
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        publishBar();
        onUi([&] {
            factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
            factory->initialize(UICI::CUIConfirmationTokenPtr());
            start();
            EXPECT_NE(of("main", "needleButton")->getPresentationModel()->getBitmapProvider(), nullptr)
                << "the mounted needle's picture";
        });
        // An overlong name, two with path characters, the good name with control characters after
        // it, and an empty one. None of them may be shortened or tidied into the name that does
        // exist.
        for (const std::string& name : { std::string(200, 'N'), std::string("../130_705"), std::string("x/130_705"),
                 std::string("130_705\n\t\x01"), std::string() }) {
            publish(at(PARI::ZEL_NEEDLE_NAME, name));
            onUi([&] {
                EXPECT_EQ(of("main", "needleButton")->getPresentationModel()->getBitmapProvider(), nullptr)
                    << name.size();
                // Drawing is part of the test: the button has to get through a paint without a
                // picture.
                paint();
            });
        }
        // A fill level that is no number reads as none: the plain bobbin.
        publish(at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true));
        publish(at(PARI::ZEL_THREADLESS_STITCHING, false));
        // Monitor and stitching are set so that an ordinary low level would bring up the fill
        // display; the plain bobbin can then be put down to the value itself.
        for (const float level : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() }) {
            publish(at(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, level));
            onUi([&] { EXPECT_EQ(showing("main", "fillDeck"), 0) << level; });
        }
        // The tree goes first, then the queued work, then the factory, so nothing that still holds
        // a bitmap outlives its maker.
        onUi([&] {
            vsr->deinit();
            drain();
            factory.reset();
        });
    }

} // namespace
} // namespace UIMRX
