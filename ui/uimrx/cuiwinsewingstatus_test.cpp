#include "ui/uimrx/cuiwinsewing.h"

#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "machine/testing/mactestsupport.h"
#include "machine/vfm/ckeycodemap.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/pariregistration.h"
#include "peg/PegMessage.h"
#include "persistence/testing/plaitestsupport.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/cknobservices.h"
#include "ui/testing/csewingwindowfixture.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/testing/keycodemaptestsupport.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uicsrc/cuicsrcmodelttacalibration.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimanualincrementencoder.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelispunchtoolactive.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    template <class M> using CLog = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    class UIMRXSewingStatus : public test::CSewingWindowFixture {
    protected:
        void SetUp() override
        {
            if (withFaces)
                faces = std::make_unique<UICI::test::CFaceArchive>(
                    std::initializer_list<UICI::test::CFaceArchive::SFace> {
                        { "PANELSTATUSBARALTERNATE02", 720, 480, 0, 120, 200 } });
            CSewingWindowFixture::SetUp();
            // The send actions find their messages by name.
            PARI::registerMessages();
            runOn(peer, [this] {
                saves = std::make_unique<CLog<PARI::CMsgPARSaveParameterSettings>>(
                    [](const auto&) { return std::string("save"); });
                changes = std::make_unique<PARI::test::COwner>();
                for (int id : { 15, 316, 340, 341, 378, 380, 525, 534, 574 })
                    changes->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
            });
            onUi([this] {
                if (withClock)
                    clock = std::make_unique<UICUtil::CUIClock>();
                if (withKnobs)
                    makeKnobs();
                if (withFaces) {
                    factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                    factory->initialize(UICI::CUIConfirmationTokenPtr());
                }
                sewing->init();
                // On the screen, out of the blank card.
                root->addChild(window->getRoot(), true);
                sewing->onStartRunMode(0, 1);
                drain();
            });
        }
        void TearDown() override
        {
            onUi([this] {
                sewing->deinit();
                clock.reset();
                if (withKnobs)
                    dropKnobs();
                // The tree's bitmaps go before their factory.
                drain();
                factory.reset();
            });
            runOn(peer, [this] {
                saves.reset();
                changes.reset();
            });
            CSewingWindowFixture::TearDown();
            faces.reset();
        }
        // On the UI thread: the screen deck to the card, its slide played.
        void show(int card)
        {
            UIF::CUIFValueModel* screen = window->getScreenModel();
            screen->setValue(screen->getMin() + static_cast<float>(card));
            ticks(12);
        }
        int screen() const
        {
            UIF::CUIFValueModel* model = window->getScreenModel();
            return static_cast<int>(model->getValue() - model->getMin());
        }
        void ticks(int n)
        {
            drain();
            for (int i = 0; i < n; ++i) {
                queue->timerTick();
                drain();
            }
        }
        // The position of the deck's shown card among its cards, -1 for none.
        int shownCard(const char* name) const
        {
            UIF::CUIFCardDeck* d = deck(name);
            if (d == nullptr)
                return -2;
            for (std::size_t i = 0; i < d->getCardCount(); ++i) {
                if (d->getCurrentCard() == d->getCard(i))
                    return static_cast<int>(i);
            }
            return -1;
        }
        // The pointer sent to the widget itself, past the hit test: the user
        // page's debug panel shows only in debug mode, when the debug deck
        // shows the debug page instead, so no touch reaches its buttons.
        void pointerDirect(const char* name, std::uint16_t type)
        {
            UIF::CUIFWidget* widget = built(name);
            ASSERT_NE(widget, nullptr) << name;
            PegMessage m(type, widget, 1);
            m.point = PegPoint { static_cast<std::int16_t>(widget->clipRect().left + 5),
                static_cast<std::int16_t>(widget->clipRect().top + 5) };
            widget->message(m);
            drain();
        }
        void setParameter(int id, PARI::CVariant* value)
        {
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value)));
        }
        // A float with its default and limits.
        void setRanged(int id, float value, float def, float min, float max)
        {
            auto* parameter = new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(def),
                new PARI::CVariant(min), new PARI::CVariant(max));
            parameter->setUserValue(new PARI::CVariant(value));
            publish(PARI::CParameterPtr(parameter));
        }
        static std::string text(UIF::CUIFPresentationModel* model)
        {
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return t != nullptr ? t : "";
        }

        std::unique_ptr<CLog<PARI::CMsgPARSaveParameterSettings>> saves;
        std::unique_ptr<PARI::test::COwner> changes;
        bool withClock = false;
        std::unique_ptr<UICUtil::CUIClock> clock;
        bool withFaces = false;
        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;

        // The machine's two knobs on a main application's map.
        void makeKnobs()
        {
            knobSet.make(worker.thread.get());
            mainApp = std::make_unique<test::CKnobMainApp>(worker.thread.get(), knobSet);
        }
        void dropKnobs()
        {
            mainApp.reset();
            knobSet.drop();
        }
        // The bindings stacked on knob 1 and knob 2.
        std::vector<std::size_t> knobs() const { return knobSet.bindings(); }
        bool withKnobs = false;
        test::CKnobServices knobSet;
        std::unique_ptr<test::CKnobMainApp> mainApp;
    };

    class UIMRXSewingFaces : public UIMRXSewingStatus {
    protected:
        UIMRXSewingFaces() { withFaces = true; }
    };

    class UIMRXSewingKnobs : public UIMRXSewingStatus {
    protected:
        UIMRXSewingKnobs()
        {
            withKnobs = true;
            withClock = true;
        }
    };

    class UIMRXSewingClock : public UIMRXSewingStatus {
    protected:
        UIMRXSewingClock() { withClock = true; }
    };

    // The page of the thread-tension screen over the welcome text, the run
    // mode and the expert flag; each row changes what the one before set.
    TEST_F(UIMRXSewingStatus, TheTensionPageFollowsTheDebugCodeTheRunModeAndTheExpertFlag)
    {
        struct SCase {
            const char* welcome;
            int runMode;
            int expert;
            int debugCard; // 0 the normal page, 1 the debug page
            int runCard; // 0 the service page, 1 the user page
            int expertCard; // 1 with the step-offset rows; the empty card shows nothing (-1)
        };
        const SCase cases[] = {
            { "DEBUG", 0, 0, 1, 1, -1 },
            { "DEBUG", 2, 1, 1, 0, 1 },
            { "DEBUG2", 2, 0, 0, 0, -1 },
            { "debug", 2, 0, 0, 0, -1 },
            { "", 2, 1, 0, 0, 1 },
            { "", 0, 1, 0, 1, 1 },
            { "", 1, 0, 0, 1, -1 },
        };
        onUi([this] { show(7); });
        for (const SCase& c : cases) {
            setParameter(259, new PARI::CVariant(c.welcome));
            setParameter(695, new PARI::CVariant(c.expert));
            onUi([&] {
                window->getRunModeModel()->setRunMode(c.runMode);
                drain();
                const std::string row = std::string("'") + c.welcome + "', run mode " + std::to_string(c.runMode);
                EXPECT_EQ(shownCard("tensionDebugDeck"), c.debugCard) << row;
                EXPECT_EQ(shownCard("tensionRunDeck"), c.runCard) << row;
                if (c.debugCard == 0 && c.runCard == 0) {
                    EXPECT_EQ(shownCard("tensionExpertDeck"), c.expertCard) << row;
                }
                EXPECT_EQ(built("tensionUserDebug")->isVisible(), c.debugCard == 1) << row;
            });
        }
    }

    // The service and debug pages lay a faceless button over their breadcrumb:
    // a touch there takes it, and it changes nothing (the run-mode model
    // ignores what it is asked to take).
    TEST_F(UIMRXSewingStatus, TheButtonOverTheServiceAndDebugBreadcrumbChangesNothing)
    {
        struct SCase {
            const char* welcome;
            const char* button;
            const char* crumb;
            int debugCard;
        };
        const SCase cases[] = { { "", "tensionServiceCrumbButton", "tensionServiceCrumb", 0 },
            { "DEBUG", "tensionDebugCrumbButton", "tensionDebugCrumb", 1 } };
        onUi([this] {
            window->getRunModeModel()->setRunMode(2);
            show(7);
        });
        for (const SCase& c : cases) {
            setParameter(259, new PARI::CVariant(c.welcome));
            onUi([&] {
                drain();
                ASSERT_EQ(shownCard("tensionDebugDeck"), c.debugCard) << c.button;
                ASSERT_NE(dynamic_cast<UIF::CUIFActionButton*>(built(c.button)), nullptr) << c.button;
                EXPECT_TRUE(built(c.button)->outerRect().contains(built(c.crumb)->outerRect())) << c.button;
                touch(c.button, PegMessage::pointerDown);
                touch(c.button, PegMessage::pointerUp);
                ticks(12);
                EXPECT_EQ(screen(), 7) << c.button;
                EXPECT_EQ(window->getRunModeModel()->getRunMode(), 2) << c.button;
                EXPECT_EQ(shownCard("tensionDebugDeck"), c.debugCard) << c.button;
                EXPECT_EQ(shownCard("tensionRunDeck"), 0) << c.button;
            });
        }
        onUi([this] { EXPECT_EQ(built("tensionUserCrumbButton"), nullptr) << "the user page has none"; });
    }

    // Both calibration panels draw a chart of their own, set up with the tree
    // and terminated when it closes.
    TEST_F(UIMRXSewingStatus, TheCalibrationPanelsShowTheTensionChartWhileTheTreeIsUp)
    {
        setParameter(259, new PARI::CVariant(""));
        setParameter(695, new PARI::CVariant(1));
        onUi([this] {
            window->getRunModeModel()->setRunMode(2);
            drain();
            show(7);
            ASSERT_EQ(shownCard("tensionRunDeck"), 0);
            auto* service = dynamic_cast<UICSrc::CUICSrcModelTTACalibration*>(
                built("tensionServiceCalibration")->getPresentationModel());
            auto* debug = dynamic_cast<UICSrc::CUICSrcModelTTACalibration*>(
                built("tensionDebugCalibration")->getPresentationModel());
            ASSERT_NE(service, nullptr);
            ASSERT_NE(debug, nullptr);
            EXPECT_NE(service, debug);
            UIF::CUIFWidget::addDirtyRect(PegRect(0, 0, 799, 479));
            UIF::CUIFWidget::flushDirtyRect();
            EXPECT_TRUE(service->hasCurves()) << "the shown page draws the chart";
            EXPECT_EQ(service->getTracks().size(), 2U);
            service->addRef();
            debug->addRef();
            window->close();
            EXPECT_TRUE(service->getTracks().empty());
            EXPECT_EQ(service->getLine(), nullptr);
            service->release();
            debug->release();
        });
    }

    // The special-thread buttons are selected exactly while the thread type
    // holds their value, and each sends the save once the finger is lifted.
    TEST_F(UIMRXSewingStatus, TheSpecialThreadButtonsFollowTheThreadTypeAndSaveOnLifting)
    {
        setParameter(259, new PARI::CVariant("DEBUG"));
        onUi([this] { show(7); });
        for (int type = 0; type < 6; ++type) {
            setParameter(574, new PARI::CVariant(type));
            onUi([&] {
                for (int i = 0; i < 5; ++i) {
                    const std::string name = "tensionThread" + std::to_string(i);
                    EXPECT_EQ(built(name.c_str())->isSelected(), i == type) << name << " at type " << type;
                }
            });
        }
        // The first type: in range whatever the test's limits of the type are.
        onUi([this] { pointerDirect("tensionThread0", PegMessage::pointerDown); });
        oxf::test::settle();
        EXPECT_TRUE(saves->take().empty()) << "nothing saved while held";
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 574);
        EXPECT_EQ(asked[0].value.substr(0, 1), "0");
        onUi([this] { pointerDirect("tensionThread0", PegMessage::pointerUp); });
        oxf::test::settle();
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" });
    }

    // The offset button shows only while the offset is away from its
    // default; pressing resets it, and the button going saves.
    TEST_F(UIMRXSewingStatus, TheOffsetButtonShowsWhileTheOffsetIsSetAndSavesAsItGoes)
    {
        setRanged(15, 0.0F, 0.0F, -2.0F, 2.0F);
        onUi([this] {
            show(7);
            EXPECT_EQ(shownCard("tensionOffsetDeck"), -1) << "the empty card at the default";
        });
        setRanged(15, 0.5F, 0.0F, -2.0F, 2.0F);
        onUi([this] {
            drain();

            EXPECT_EQ(shownCard("tensionOffsetDeck"), 1);
            click("tensionOffset");
        });
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 15);
        EXPECT_EQ(asked[0].value.substr(0, 1), "0") << "the reset asks for the default";
        EXPECT_TRUE(saves->take().empty());
        setRanged(15, 0.0F, 0.0F, -2.0F, 2.0F);
        onUi([this] {
            drain();
            EXPECT_EQ(shownCard("tensionOffsetDeck"), -1);
        });
        oxf::test::settle();
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" });
    }

    // A held pressure step repeats after 9 ticks, then every 7, and never
    // asks beyond the limit.
    TEST_F(UIMRXSewingStatus, AHeldPressureStepRepeatsAndStopsAtTheLimit)
    {
        setRanged(316, 0.995F, 0.5F, 0.0F, 1.0F);
        std::vector<int> counts;
        std::vector<PARI::test::CSeen> asked;
        auto take = [&] {
            oxf::test::settle();
            const std::vector<PARI::test::CSeen> seen = changes->take();
            counts.push_back(static_cast<int>(seen.size()));
            asked.insert(asked.end(), seen.begin(), seen.end());
        };
        onUi([this] {
            show(9);
            touch("pressurePlus", PegMessage::pointerDown);
        });
        for (int tick : { 8, 1, 6, 1 }) {
            take();
            onUi([this, tick] { ticks(tick); });
        }
        onUi([this] { touch("pressurePlus", PegMessage::pointerUp); });
        take();
        EXPECT_EQ(counts, (std::vector<int> { 1, 0, 1, 0, 1 })) << "the press, then ticks 9 and 16";
        for (const PARI::test::CSeen& seen : asked) {
            EXPECT_EQ(seen.id, 316);
            EXPECT_LE(std::stof(seen.value), 1.0F) << seen.value;
        }
    }

    // Every close button of the status screens selects the main screen once
    // the finger is lifted; the Pirelform cancel does the same.
    TEST_F(UIMRXSewingStatus, TheCloseButtonsReturnToTheMainScreenOnRelease)
    {
        struct SCase {
            int screen;
            const char* close;
        };
        const SCase cases[]
            = { { 7, "tensionUserClose" }, { 8, "footListClose" }, { 9, "pressureClose" }, { 10, "feedDogClose" },
                  { 12, "needleSelectionClose" }, { 13, "bobbinClose" }, { 14, "alarmClose" }, { 15, "pirelCancel" } };
        onUi([&] {
            for (const SCase& c : cases) {
                show(c.screen);
                ASSERT_EQ(screen(), c.screen);
                ASSERT_TRUE(built(c.close)->isVisible()) << c.close;
                touch(c.close, PegMessage::pointerDown);
                EXPECT_EQ(screen(), c.screen) << c.close << " acts on release";
                touch(c.close, PegMessage::pointerUp);
                ticks(12);
                EXPECT_EQ(screen(), 0) << c.close;
            }
        });
        // The closes of the pages not shown here are wired the same way.
        std::vector<std::string> late(sewing::kLateBindings.begin(), sewing::kLateBindings.end());
        for (const char* close : { "tensionServiceClose", "tensionUserClose", "tensionDebugClose", "footListClose",
                 "footSearchClose", "pressureClose", "feedDogClose", "needleSelectionClose", "needleReminderClose",
                 "bobbinClose", "alarmClose", "pirelCancel" }) {
            EXPECT_EQ(std::count(late.begin(), late.end(), std::string(close) + " selects screenDeck+0"), 1) << close;
            onUi([&] { EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(close))->getStyle(), 0U) << close; });
        }
    }

    // The lists' paging buttons and the help panels' history buttons are
    // linked once the tree is in.
    TEST_F(UIMRXSewingStatus, PagingAndHistoryButtonsAreLinked)
    {
        std::vector<std::string> late(sewing::kLateBindings.begin(), sewing::kLateBindings.end());
        for (const char* link : { "footList scroll back footListPrev", "footList scroll forward footListNext",
                 "footSearchList scroll back footSearchPrev", "footSearchList scroll forward footSearchNext",
                 "needleList scroll back needleBack", "needleList scroll forward needleForward",
                 "needleTypeList scroll back needleTypeBack", "needleTypeList scroll forward needleTypeForward",
                 "feedDogHelp history back feedDogBack", "feedDogHelp history forward feedDogForward",
                 "bobbinHelp history back bobbinBack", "bobbinHelp history forward bobbinForward" })
            EXPECT_EQ(std::count(late.begin(), late.end(), link), 1) << link;
    }

    // Needles page by 14 and a choice goes to its parameter at once; each
    // show opens the selection page and leaving the reminder page saves.
    TEST_F(UIMRXSewingStatus, TheNeedleScreenPagesChoosesAndSavesWhenTheReminderIsLeft)
    {
        std::vector<std::string> needles;
        for (int i = 0; i < 20; ++i)
            needles.push_back("N" + std::to_string(i));
        setParameter(533, new PARI::CVariant(needles));
        onUi([this] {
            show(12);
            EXPECT_EQ(shownCard("needleDeck"), 0);
            auto* list = dynamic_cast<UIF::CUIFList*>(built("needleList"));
            ASSERT_NE(list, nullptr);

            EXPECT_EQ(text(list->getPositionTextModel()), "1 / 2");
            click("needleForward");
            EXPECT_EQ(text(list->getPositionTextModel()), "2 / 2");
            EXPECT_TRUE(built("needleItem5")->isVisible()) << "the last six of twenty";
            EXPECT_FALSE(built("needleItem6")->isVisible());
            click("needleBack");
            EXPECT_EQ(text(built("needleItem3")->getPresentationModel()), "N3") << "no picture: the name";
            click("needleItem3");
        });
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 534);
        EXPECT_EQ(asked[0].value, "\"N3\"");

        onUi([this] {
            click("needleReminderButton");
            EXPECT_EQ(shownCard("needleDeck"), 1);
            click("needleReminderCrumbBack");
            EXPECT_EQ(shownCard("needleDeck"), 0);
        });
        oxf::test::settle();
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" }) << "the crumb leaves the reminder";
        onUi([this] {
            click("needleReminderButton");
            click("needleReminderClose");
            ticks(12);
            EXPECT_EQ(screen(), 0);
        });
        oxf::test::settle();
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" }) << "closing leaves the reminder";
        onUi([this] {
            show(12);
            EXPECT_EQ(shownCard("needleDeck"), 0) << "every show opens the selection page";
        });
        oxf::test::settle();
        EXPECT_TRUE(saves->take().empty());
    }

    // The recommendation banderole moves with the punch tool from needle item
    // 0 and plate item 0 to needle item 12 and plate item 3; the chosen item
    // shows the confirm banderole.
    TEST_F(UIMRXSewingStatus, TheBanderolesFollowThePunchToolAndTheChoice)
    {
        std::vector<std::string> needles;
        for (int i = 0; i < 14; ++i)
            needles.push_back("N" + std::to_string(i));
        setParameter(533, new PARI::CVariant(needles));
        setParameter(211, new PARI::CVariant(std::vector<std::string> { "P0", "P1", "P2", "P3", "P4" }));
        setParameter(534, new PARI::CVariant("N5"));
        setParameter(525, new PARI::CVariant("P1"));
        // (item, advised while the punch tool is off, advised while on)
        struct SCase {
            const char* item;
            bool off;
            bool on;
        };
        const SCase cases[] = { { "needleItem0", true, false }, { "needleItem12", false, true },
            { "plateItem0", true, false }, { "plateItem3", false, true } };
        auto badge = [this](const std::string& item, const char* card) {
            // The outer deck's card, then whether its punch deck shows the badge.
            const std::string punch = item + "Banderole" + card + "Punch";
            UIF::CUIFCardDeck* d = deck(punch.c_str());
            return d != nullptr && d->isShown() && d->getCurrentCard() != nullptr
                && d->getCurrentCard()->getWidget() == built((punch + "Badge").c_str());
        };
        onUi([&] {
            show(12);
            for (const SCase& c : cases) {
                EXPECT_EQ(shownCard((std::string(c.item) + "Banderole").c_str()), 0) << c.item << " not chosen";
                EXPECT_EQ(badge(c.item, "Advised"), c.off) << c.item << " punch tool off";
            }
        });
        setParameter(534, new PARI::CVariant("PUNCH"));
        onUi([&] {
            drain();
            for (const SCase& c : cases)
                EXPECT_EQ(badge(c.item, "Advised"), c.on) << c.item << " punch tool on";
        });
        needles[12] = "PUNCH";
        setParameter(533, new PARI::CVariant(needles));
        onUi([&] {
            drain();
            EXPECT_EQ(shownCard("needleItem12Banderole"), 1) << "the chosen item";
            EXPECT_TRUE(badge("needleItem12", "Chosen"));
        });
    }

    // An empty needle list shows no item; a needle absent from the list
    // gives no chosen item.
    TEST_F(UIMRXSewingStatus, AnEmptyOrForeignNeedleShowsNoChoice)
    {
        setParameter(533, new PARI::CVariant(std::vector<std::string> {}));
        onUi([this] {
            show(12);
            EXPECT_FALSE(built("needleItem0")->isVisible());
        });
        setParameter(533, new PARI::CVariant(std::vector<std::string> { "A", "B" }));
        setParameter(534, new PARI::CVariant("C"));
        onUi([this] {
            drain();
            EXPECT_TRUE(built("needleItem1")->isVisible());
            EXPECT_FALSE(built("needleItem2")->isVisible());
            for (const char* item : { "needleItem0", "needleItem1" })
                EXPECT_FALSE(built(item)->isSelected()) << item;
        });
    }

    // The presser-foot screen opens on its list page every time; the filter
    // toggles.
    TEST_F(UIMRXSewingStatus, TheFootScreenOpensOnItsListAndTheFilterToggles)
    {
        onUi([this] {
            show(8);
            EXPECT_EQ(shownCard("footPageDeck"), 0);
            click("footListSearch");
            EXPECT_EQ(shownCard("footPageDeck"), 1);
            show(0);
            show(8);
            EXPECT_EQ(shownCard("footPageDeck"), 0);
            // The number field is cleared whenever the search page comes and goes.
            UIF::CUIFPresentationModel* number = built("footNumberField")->getPresentationModel();
            click("footListSearch");
            click("footKey1");
            click("footKey2");
            EXPECT_EQ(text(number), "12");
            click("footKeyDelete");
            EXPECT_EQ(text(number), "1");
            click("footSearchLeave");
            EXPECT_EQ(shownCard("footPageDeck"), 0);
            EXPECT_EQ(text(number), "") << "cleared on hide";
            UIF::CUIFPresentationModel* filter = built("footListFilter")->getPresentationModel();
            for (bool on : { true, false, true }) {
                click("footListFilter");
                EXPECT_EQ(filter->isSelected(), on);
                EXPECT_EQ(built("footListFilter")->isSelected(), on);
            }
        });
    }

    // The alarm is loaded on showing, the minute wraps both ways, and leaving
    // writes back only what changed, then saves.
    TEST_F(UIMRXSewingClock, TheAlarmMinuteWrapsAndLeavingWritesOnlyAChange)
    {
        setParameter(340, new PARI::CVariant(10));
        setParameter(341, new PARI::CVariant(59));
        setParameter(344, new PARI::CVariant(true));
        onUi([this] {
            show(14);
            EXPECT_EQ(shownCard("alarmDeck"), 1);
            UIF::CUIFValueModel* minute = clock->getAlarmMinuteModel();
            EXPECT_FLOAT_EQ(minute->getValue(), 59.0F);
            EXPECT_FLOAT_EQ(minute->getDefault(), 59.0F);
            click("alarmMinutePlus");
            EXPECT_FLOAT_EQ(minute->getValue(), 0.0F) << "plus at 59 gives 0";
            click("alarmMinuteMinus");
            EXPECT_FLOAT_EQ(minute->getValue(), 59.0F) << "minus at 0 gives 59";
            click("alarmClose");
            ticks(12);
        });
        oxf::test::settle();
        EXPECT_TRUE(changes->take().empty()) << "nothing changed";
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" });
        onUi([this] {
            show(14);
            click("alarmMinutePlus");
            click("alarmClose");
            ticks(12);
        });
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 341);
        EXPECT_EQ(asked[0].value.substr(0, 1), "0");
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" });
    }

    // With the alarm off the card holds pictures only.
    TEST_F(UIMRXSewingClock, WithTheAlarmOffOnlyPicturesShow)
    {
        setParameter(344, new PARI::CVariant(false));
        onUi([this] {
            show(14);
            EXPECT_TRUE(built("alarmOffHourDial")->isShown());
            EXPECT_FALSE(built("alarmMinutePlus")->isShown());
            for (const char* picture : { "alarmOffHourDial", "alarmOffHourPlus", "alarmOffText" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(picture)), nullptr) << picture;
        });
        setParameter(344, new PARI::CVariant(true));
        onUi([this] {
            drain();
            EXPECT_TRUE(built("alarmMinutePlus")->isShown()) << "switching the alarm on shows the working dials";
        });
    }

    // The drawing screen's zoom keys stop at the zoom's limits; cancel
    // returns to the main screen.
    TEST_F(UIMRXSewingStatus, TheDrawingZoomStopsAtItsLimits)
    {
        onUi([this] {
            show(15);
            UIF::CUIFValueModel* zoom = UICSew::CUICSewStitchView::getZoomModel("EditorView");
            ASSERT_NE(zoom, nullptr);
            struct SCase {
                float from;
                const char* key;
                float to;
            };
            const SCase cases[] = { { 1.0F, "pirelZoomIn", 1.1F }, { 10.0F, "pirelZoomIn", 10.0F },
                { 0.15F, "pirelZoomOut", 0.1F }, { 0.1F, "pirelZoomOut", 0.1F } };
            for (const SCase& c : cases) {
                zoom->setValue(c.from);
                click(c.key);
                EXPECT_NEAR(zoom->getValue(), c.to, 0.001F) << c.key << " from " << c.from;
            }
        });
    }

    // The knobs follow the shown dials and help panels: both on the tension,
    // the pressure and the help pages, one each on the alarm dials; leaving
    // gives them their mappings before.
    TEST_F(UIMRXSewingKnobs, TheKnobsFollowTheShownDialsAndHelpPanels)
    {
        struct SCase {
            int screen;
            std::vector<std::size_t> shown;
        };
        const SCase cases[] = { { 7, { 1, 1 } }, { 9, { 1, 1 } }, { 10, { 1, 1 } }, { 13, { 1, 1 } }, { 14, { 1, 1 } },
            { 8, { 0, 0 } }, { 12, { 0, 0 } } };
        setParameter(344, new PARI::CVariant(true));
        // A dial without a value is not shown and takes no knob.
        setRanged(14, 3.0F, 3.0F, 0.0F, 9.0F);
        setRanged(316, 0.5F, 0.5F, 0.0F, 1.0F);
        onUi([&] {
            // The main screen maps knobs of its own; the presser-foot screen none.
            const std::vector<std::size_t> before = knobs();
            show(8);
            const std::vector<std::size_t> base = knobs();
            show(0);
            for (const SCase& c : cases) {
                show(c.screen);
                EXPECT_EQ(knobs(), (std::vector<std::size_t> { base[0] + c.shown[0], base[1] + c.shown[1] }))
                    << "screen " << c.screen;
                show(0);
                EXPECT_EQ(knobs(), before) << "after screen " << c.screen;
            }
        });
        // With the alarm off the alarm dials take no knob.
        setParameter(344, new PARI::CVariant(false));
        onUi([&] {
            show(8);
            const std::vector<std::size_t> base = knobs();
            show(14);
            EXPECT_EQ(knobs(), base);
            show(0);
        });
    }

    // The bobbin panel draws its face at the right edge; leaving the screen
    // frees its decoded bitmap, and the next show decodes it again.
    TEST_F(UIMRXSewingFaces, TheBobbinPanelFreesItsBitmapsWhenLeftAndDecodesThemAgain)
    {
        onUi([this] {
            UIF::CUIFLoadableBitmapProvider* face
                = UIF::CUIFLoadableBitmapProvider::getByName("PANELSTATUSBARALTERNATE02");
            for (int round = 0; round < 2; ++round) {
                show(13);
                paint();
                EXPECT_EQ(pixel(760, 240), 0x0078C8u) << "round " << round;
                EXPECT_TRUE(face->isLoaded()) << "round " << round;
                show(0);
                EXPECT_FALSE(face->isLoaded()) << "freed on leaving, round " << round;
            }
        });
    }

    // The key-function delegator of the sub-application, with the key map
    // knowing function 17.
    class UIMRXSewingFootKey : public UIMRXSewingStatus {
    protected:
        // Counts the runs of the key's meaning before the screen.
        class CRuns : public UICI::IUIAction {
        public:
            void doAction(UICI::CUIConfirmationTokenPtr) override { ++runs; }
            int runs = 0;
        };
        void SetUp() override
        {
            persistence.stored[VFM::CKeyCodeMap::kClassName] = UICI::test::keyCodeMapXml({ { 17, { 1 } } });
            VFM::CKeyCodeMap::release();
            UIMRXSewingStatus::SetUp();
            runOn(peer, [this] { changes->listenToParameter(static_cast<PARI::PARAM_ID>(369), true); });
            earlier->addRef();
        }
        void TearDown() override
        {
            UIMRXSewingStatus::TearDown();
            earlier->release();
            VFM::CKeyCodeMap::release();
        }
        // The key's runs and the parameter changes it asked for.
        std::pair<int, std::vector<PARI::test::CSeen>> press17()
        {
            const int before = earlier->runs;
            keys.send(17);
            oxf::test::settle();
            return { earlier->runs - before, changes->take() };
        }

        PLAI::test::CFakePersistence persistence;
        VFMI::CMsgVFMVirtualFunction::Sender keys;
        CRuns* earlier = new CRuns();
    };

    // Key function 17 confirms the fitted foot only while the presser-foot
    // screen is up; before and after it keeps the meaning it had.
    TEST_F(UIMRXSewingFootKey, KeyFunction17SetsTheRecognisedFootToZeroOnlyWhileTheFootScreenIsUp)
    {
        setParameter(369, new PARI::CVariant(true));
        onUi([this] {
            UICUtil::CUIVFMActionDelegator* delegator = window->getKeyActionDelegator();
            ASSERT_NE(delegator, nullptr);
            delegator->pushAction(17, earlier);
        });
        auto [runs, asked] = press17();
        EXPECT_EQ(runs, 1) << "the meaning before the screen";
        EXPECT_TRUE(asked.empty());

        onUi([this] { show(8); });
        std::tie(runs, asked) = press17();
        EXPECT_EQ(runs, 0) << "the screen's meaning only";
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 369);
        EXPECT_EQ(asked[0].value.substr(0, 1), "0") << asked[0].value;

        // Through another screen back to the main one: the key's meaning
        // returns as it was.
        onUi([this] { show(9); });
        std::tie(runs, asked) = press17();
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(asked.empty());
        onUi([this] {
            show(8);
            show(0);
        });
        std::tie(runs, asked) = press17();
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(asked.empty());
        onUi([this] { window->getKeyActionDelegator()->popAction(17); });
    }

    // The knobs turning: the encoders run, and help pages are long enough
    // to scroll.
    class UIMRXSewingTurns : public UIMRXSewingKnobs {
    protected:
        using CPages = UIF::test::CLongPageFactory;
        void SetUp() override
        {
            pages = std::make_unique<CPages>();
            UIMRXSewingKnobs::SetUp();
            onUi([this] { knobSet.start(worker.thread.get()); });
        }
        void TearDown() override
        {
            onUi([this] { knobSet.stop(); });
            onUi([this] {
                for (UICI::IUIAction* push : pushes)
                    push->release();
            });
            UIMRXSewingKnobs::TearDown();
            pages.reset();
        }
        void turn(std::int32_t code, std::int32_t ticks) { knobSet.turn(code, ticks); }
        static void run(UICI::IUIAction* action)
        {
            action->addRef();
            action->doAction({});
            action->release();
        }
        // Another owner's mapping of the knob onto the counter; the push is
        // kept for its own pop. On the UI thread.
        UICI::IUIAction* ownerPush(std::int16_t code, UIF::test::CCountingAction* counter)
        {
            UICI::IUIAction* push = knobSet.map->pushAction(code, counter, 360.0F);
            push->addRef();
            pushes.push_back(push);
            run(push);
            return push;
        }
        void ownerPop(std::int16_t code, UICI::IUIAction* push) { run(knobSet.map->popPushAction(code, push)); }

        std::unique_ptr<CPages> pages;
        std::vector<UICI::IUIAction*> pushes;
    };

    // Another owner maps knob 1 before the bobbin screen comes and takes
    // its mapping back while the screen is up: the knob still scrolls the
    // help page, and leaving leaves the knobs as they were.
    TEST_F(UIMRXSewingTurns, AnotherOwnersPopWhileTheBobbinScreenIsUpLeavesTheHelpOnKnob1)
    {
        auto* counter = new UIF::test::CCountingAction();
        UIF::CUIFValueModel* scroll = nullptr;
        std::vector<std::size_t> before;
        onUi([&] {
            before = knobs();
            UICI::IUIAction* push = ownerPush(1, counter);
            show(13);
            ownerPop(1, push);
            scroll = dynamic_cast<UIF::CUIFPanel*>(built("bobbinHelp"))->getContentScrollModel();
            ASSERT_NE(scroll, nullptr);
            ASSERT_GT(scroll->getMax(), 1000.0F) << "a long page";
        });
        turn(1, 96);
        float scrolled = 0.0F;
        onUi([&] {
            scrolled = scroll->getValue();
            EXPECT_GT(scrolled, 0.0F) << "knob 1 scrolls the help page";
            EXPECT_EQ(counter->count, 0);
            show(0);
            EXPECT_EQ(knobs(), before);
        });
        turn(1, 96);
        onUi([&] {
            EXPECT_FLOAT_EQ(scroll->getValue(), scrolled) << "the hidden page keeps no knob";
            EXPECT_EQ(counter->count, 0);
        });
    }

    // Another owner maps both knobs while a status screen is up and keeps
    // them after it is left: leaving takes only the screen's own mappings,
    // and the knobs turn the owner's.
    TEST_F(UIMRXSewingTurns, LeavingAStatusScreenTakesOnlyItsOwnKnobMappings)
    {
        setParameter(344, new PARI::CVariant(true));
        setRanged(14, 3.0F, 3.0F, 0.0F, 9.0F);
        setRanged(316, 0.5F, 0.5F, 0.0F, 1.0F);
        for (int screen : { 7, 9, 10, 13, 14 }) {
            // Held by the owner's pushes.
            UIF::test::CCountingAction* counters[2]
                = { new UIF::test::CCountingAction(), new UIF::test::CCountingAction() };
            std::vector<std::size_t> before;
            UICI::IUIAction* owned[2] = {};
            onUi([&] {
                // From and to the presser-foot screen, which maps no knob.
                show(8);
                before = knobs();
                show(screen);
                owned[0] = ownerPush(1, counters[0]);
                owned[1] = ownerPush(2, counters[1]);
                show(8);
                EXPECT_EQ(knobs(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 })) << "screen " << screen;
            });
            turn(1, 96);
            turn(2, 96);
            onUi([&] {
                EXPECT_GT(counters[0]->count, 0) << "knob 1 after screen " << screen;
                EXPECT_GT(counters[1]->count, 0) << "knob 2 after screen " << screen;
                ownerPop(1, owned[0]);
                ownerPop(2, owned[1]);
                EXPECT_EQ(knobs(), before) << "screen " << screen;
                show(0);
            });
        }
    }

    // The foot lists page by 16 and by 7; with the selection type disabled
    // the foot items do not react while the recommended foot, the filter
    // and the search still do; the number field is cleared on every show
    // and hide of the search page.
    TEST_F(UIMRXSewingStatus, TheFootListsPageAndOnlyTheItemsFollowTheSelectionType)
    {
        std::vector<std::string> feet;
        for (int i = 1; i <= 20; ++i)
            feet.push_back(std::to_string(i));
        setParameter(PARI::ZEL_PRESSER_FOOT_POSSIBLE_NAMES, new PARI::CVariant(feet));
        setParameter(PARI::ZEL_PRESSER_FOOT_NAME, new PARI::CVariant(std::string("1")));
        setParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant(std::string("2")));
        runOn(peer, [this] {
            for (int id : { PARI::ZEL_PRESSER_FOOT_NAME, PARI::ZEL_PRESSER_FOOT_RECOGNIZED })
                changes->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
        });
        struct SList {
            const char* list;
            const char* forward;
            const char* lastItem; // of a full page
            const char* pages; // the first page's position text
            const char* lastPage; // after paging to the end
            const char* shownOnLast; // the last item on the last page
            const char* hiddenOnLast;
        };
        const SList lists[] = {
            { "footList", "footListNext", "footListItem15", "1 / 2", "2 / 2", "footListItem3", "footListItem4" },
            { "footSearchList", "footSearchNext", "footSearchItem6", "1 / 3", "3 / 3", "footSearchItem5",
                "footSearchItem6" },
        };
        onUi([&] {
            show(8);
            for (const SList& l : lists) {
                auto* list = dynamic_cast<UIF::CUIFList*>(built(l.list));
                ASSERT_NE(list, nullptr) << l.list;
                EXPECT_EQ(text(list->getPositionTextModel()), l.pages) << l.list;
                EXPECT_TRUE(built(l.lastItem)->isVisible()) << l.lastItem;
                while (text(list->getPositionTextModel()) != l.lastPage) {
                    const std::string was = text(list->getPositionTextModel());
                    click(l.forward);
                    ASSERT_NE(text(list->getPositionTextModel()), was) << l.forward;
                }
                EXPECT_TRUE(built(l.shownOnLast)->isVisible()) << l.shownOnLast;
                EXPECT_FALSE(built(l.hiddenOnLast)->isVisible()) << l.hiddenOnLast;
                // On to the search page, whose list pages on its own.
                if (std::string(l.list) == "footList")
                    click("footListSearch");
            }
            show(0);
        });
        oxf::test::settle();
        changes->take();

        // Selection type 6 allows no selection: the items are inert.
        onUi([this] {
            window->getSewControl()->setSelectionType(6);
            drain();
            show(8);
            EXPECT_FALSE(built("footListItem3")->isEnabled());
            click("footListItem3");
        });
        oxf::test::settle();
        EXPECT_TRUE(changes->take().empty()) << "a disabled item asks for nothing";
        onUi([this] {
            click("footListRecommended");
            EXPECT_FALSE(built("footListFilter")->isSelected());
            click("footListFilter");
            EXPECT_TRUE(built("footListFilter")->isSelected()) << "the filter still reacts";
            click("footListFilter");
        });
        oxf::test::settle();
        std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 1U) << "the recommended foot still reacts";
        EXPECT_EQ(asked[0], (PARI::test::CSeen { PARI::ZEL_PRESSER_FOOT_NAME, "\"2\"" }));
        std::string chosen;
        onUi([&] {
            click("footListSearch");
            EXPECT_EQ(shownCard("footPageDeck"), 1) << "the search still reacts";
            click("footSearchLeave");
            window->getSewControl()->setSelectionType(1);
            drain();
            EXPECT_TRUE(built("footListItem3")->isEnabled());
            chosen = text(built("footListItem3")->getPresentationModel());
            click("footListItem3");
        });
        oxf::test::settle();
        asked = changes->take();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0], (PARI::test::CSeen { PARI::ZEL_PRESSER_FOOT_NAME, "\"" + chosen + "\"" }));

        // A number typed while the search page is away goes when it shows;
        // leaving the screen from the search page clears it too.
        onUi([this] {
            UIF::CUIFPresentationModel* number = built("footNumberField")->getPresentationModel();
            UICUtil::CUIModelFoot::getInstance()->getTextModel()->addText("5");
            click("footListSearch");
            EXPECT_EQ(text(number), "") << "cleared on show";
            click("footKey3");
            EXPECT_EQ(text(number), "3");
            touch("footSearchClose", PegMessage::pointerDown);
            touch("footSearchClose", PegMessage::pointerUp);
            ticks(12);
            EXPECT_EQ(screen(), 0);
            EXPECT_EQ(text(number), "") << "cleared when the screen goes";
        });
    }

    // The tension's step keys ask for the value one step on, repeat while
    // held (after 9 ticks, then every 7) and never ask beyond the limits.
    TEST_F(UIMRXSewingStatus, TheTensionStepsRepeatAndStopAtTheLimits)
    {
        struct SCase {
            const char* key;
            float from;
            float asked; // by every step, the limit reached
        };
        const SCase cases[] = { { "tensionUserPlus", 8.99F, 9.0F }, { "tensionUserMinus", 0.01F, 0.0F },
            { "tensionUserPlus", 4.0F, 4.025F } };
        runOn(peer, [this] { changes->listenToParameter(static_cast<PARI::PARAM_ID>(14), true); });
        onUi([this] { show(7); });
        for (const SCase& c : cases) {
            setRanged(14, c.from, 3.0F, 0.0F, 9.0F);
            std::vector<int> counts;
            auto take = [&] {
                oxf::test::settle();
                const std::vector<PARI::test::CSeen> seen = changes->take();
                counts.push_back(static_cast<int>(seen.size()));
                for (const PARI::test::CSeen& one : seen) {
                    EXPECT_EQ(one.id, 14);
                    EXPECT_NEAR(std::stof(one.value), c.asked, 0.0001F) << c.key << " from " << c.from;
                }
            };
            onUi([&] { touch(c.key, PegMessage::pointerDown); });
            for (int tick : { 8, 1, 6, 1 }) {
                take();
                onUi([&] { ticks(tick); });
            }
            onUi([&] { touch(c.key, PegMessage::pointerUp); });
            take();
            EXPECT_EQ(counts, (std::vector<int> { 1, 0, 1, 0, 1 })) << c.key << ": the press, then ticks 9 and 16";
        }
    }

    // On the service page the step-offset rows save once the finger is
    // lifted, also after a held repeat; the all-offsets keys run their
    // scripts on lifting only.
    TEST_F(UIMRXSewingStatus, TheServiceRowsAndTheAllOffsetsKeysActOnLifting)
    {
        setParameter(695, new PARI::CVariant(1));
        setRanged(630, 0.0F, 0.0F, -10.0F, 10.0F);
        runOn(peer, [this] { changes->listenToParameter(static_cast<PARI::PARAM_ID>(630), true); });
        onUi([this] {
            window->getRunModeModel()->setRunMode(2);
            drain();
            show(7);
            ASSERT_EQ(shownCard("tensionRunDeck"), 0);
            ASSERT_EQ(shownCard("tensionExpertDeck"), 1);
            touch("tensionExpertPlus630", PegMessage::pointerDown);
            ticks(16);
        });
        oxf::test::settle();
        EXPECT_EQ(changes->take().size(), 3U) << "the press and two repeats";
        EXPECT_TRUE(saves->take().empty()) << "nothing saved while held";
        onUi([this] { touch("tensionExpertPlus630", PegMessage::pointerUp); });
        oxf::test::settle();
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" });

        auto runs = [this](const std::string& script) {
            std::size_t n = 0;
            for (const std::string& record : traces->records)
                n += record.find("Failed to load: servicescriptsstandard.zip|" + script) != std::string::npos ? 1 : 0;
            return n;
        };
        struct SKey {
            const char* key;
            const char* script;
        };
        for (const SKey& k : { SKey { "tensionExpertAllPlus", "_inc_tta_service_offset.xml" },
                 SKey { "tensionExpertAllMinus", "_dec_tta_service_offset.xml" } }) {
            onUi([&] {
                touch(k.key, PegMessage::pointerDown);
                ticks(16);
            });
            oxf::test::settle();
            EXPECT_EQ(runs(k.script), 0U) << k.key << " runs nothing while held";
            onUi([&] { touch(k.key, PegMessage::pointerUp); });
            oxf::test::settle();
            EXPECT_EQ(runs(k.script), 1U) << k.key << " runs its script once on lifting";
        }
    }

    // Types its entry into the box and confirms it.
    class CTypingBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        explicit CTypingBoxes(std::vector<std::string>& shown)
            : mShown(shown)
        {
        }
        std::int32_t createAndShow(std::int32_t type, const std::string&, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            mShown.push_back(std::to_string(type) + " " + (value.isNull() ? "none" : std::to_string(value->getId())));
            if (value)
                value->setTempValue(new PARI::CVariant(std::string("Wake up")));
            return UICUtil::IUIWinMsgBox::kResultConfirmed;
        }

    private:
        std::vector<std::string>& mShown;
    };

    // The alarm hour loads as value and default and wraps like the minute;
    // AM and PM select 1 and 2 in the twelve-hour display; the text field
    // edits 342 in box 5 and asks for the typed text.
    TEST_F(UIMRXSewingClock, TheAlarmHourAmPmAndTextOfTheClockScreen)
    {
        setParameter(343, new PARI::CVariant(1));
        setParameter(340, new PARI::CVariant(23));
        setParameter(341, new PARI::CVariant(0));
        setParameter(342, new PARI::CVariant(std::string("Alarm")));
        setParameter(344, new PARI::CVariant(true));
        runOn(peer, [this] { changes->listenToParameter(static_cast<PARI::PARAM_ID>(342), true); });
        std::vector<std::string> shown;
        onUi([&] {
            show(14);
            UIF::CUIFValueModel* hour = clock->getAlarmHourModel();
            EXPECT_FLOAT_EQ(hour->getValue(), 23.0F);
            EXPECT_FLOAT_EQ(hour->getDefault(), 23.0F);
            click("alarmHourPlus");
            EXPECT_FLOAT_EQ(hour->getValue(), 0.0F) << "plus at 23 gives 0";
            click("alarmHourMinus");
            EXPECT_FLOAT_EQ(hour->getValue(), 23.0F) << "minus at 0 gives 23";
            click("alarmMinuteMinus");
            EXPECT_FLOAT_EQ(clock->getAlarmMinuteModel()->getValue(), 59.0F);

            UIF::CUIFValueModel* amPm = clock->getAlarmAMPMModel();
            EXPECT_FLOAT_EQ(amPm->getValue(), 2.0F);
            EXPECT_TRUE(built("alarmPm")->isSelected());
            click("alarmAm");
            EXPECT_FLOAT_EQ(amPm->getValue(), 1.0F);
            EXPECT_FLOAT_EQ(hour->getValue(), 11.0F) << "AM moves the hour by twelve";
            EXPECT_TRUE(built("alarmAm")->isSelected());
            EXPECT_FALSE(built("alarmPm")->isSelected());
            click("alarmPm");
            EXPECT_FLOAT_EQ(amPm->getValue(), 2.0F);
            EXPECT_TRUE(built("alarmPm")->isSelected());

            UICUtil::IUIWinMsgBox::installFactory(new CTypingBoxes(shown));
            click("alarmTextField");
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
        oxf::test::settle();
        EXPECT_EQ(shown, std::vector<std::string> { "5 342" });
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0], (PARI::test::CSeen { 342, "\"Wake up\"" }));
    }

    // The knobs turn what the shown dial or help page edits: both the
    // tension in steps of 0.025 and the pressure in steps of 0.01, knob 1 the
    // alarm hour and knob 2 the alarm minute, and the help pages' scroll by
    // 20 and 40 a step.
    TEST_F(UIMRXSewingTurns, TheKnobsTurnTheValuesOfTheShownDials)
    {
        setRanged(14, 3.0F, 3.0F, 0.0F, 9.0F);
        setRanged(316, 0.5F, 0.5F, 0.0F, 1.0F);
        setParameter(340, new PARI::CVariant(10));
        setParameter(341, new PARI::CVariant(20));
        setParameter(344, new PARI::CVariant(true));
        runOn(peer, [this] { changes->listenToParameter(static_cast<PARI::PARAM_ID>(14), true); });
        // A rotation is 96 ticks and 32 steps.
        struct SParam {
            int screen;
            int id;
            float asked;
        };
        for (const SParam& c : { SParam { 7, 14, 3.8F }, SParam { 9, 316, 0.82F } }) {
            onUi([&] { show(c.screen); });
            for (std::int32_t knob : { 1, 2 }) {
                turn(knob, 96);
                const std::vector<PARI::test::CSeen> asked = changes->take();
                ASSERT_FALSE(asked.empty()) << "screen " << c.screen << " knob " << knob;
                EXPECT_EQ(asked.back().id, c.id);
                EXPECT_NEAR(std::stof(asked.back().value), c.asked, 0.0001F) << "knob " << knob;
            }
            onUi([this] { show(0); });
        }
        for (int screen : { 10, 13 }) {
            UIF::CUIFValueModel* scroll = nullptr;
            onUi([&] {
                show(screen);
                scroll = dynamic_cast<UIF::CUIFPanel*>(built(screen == 10 ? "feedDogHelp" : "bobbinHelp"))
                             ->getContentScrollModel();
                ASSERT_GT(scroll->getMax(), 3000.0F) << "a long page";
            });
            turn(1, 96);
            onUi([&] { EXPECT_FLOAT_EQ(scroll->getValue(), 640.0F) << "screen " << screen << " knob 1"; });
            turn(2, 96);
            onUi([&] {
                EXPECT_FLOAT_EQ(scroll->getValue(), 1920.0F) << "screen " << screen << " knob 2";
                show(0);
            });
        }
        onUi([this] { show(14); });
        turn(1, 8);
        turn(2, -8);
        onUi([this] {
            EXPECT_GT(clock->getAlarmHourModel()->getValue(), 10.0F) << "knob 1 turns the hour";
            EXPECT_LT(clock->getAlarmMinuteModel()->getValue(), 20.0F) << "knob 2 turns the minute";
        });
    }

    // Choosing an item of each of the four lists asks for its element at
    // once; the pressure dial's press asks for the default.
    TEST_F(UIMRXSewingStatus, TheNeedleListsSendTheirChoiceAtOnceAndThePressureDialResets)
    {
        struct SCase {
            int listId;
            const char* item;
            int chosenId;
            bool reminder; // on the reminder page
        };
        const SCase cases[] = { { 533, "needleItem1", 534, false }, { 211, "plateItem1", 525, false },
            { 212, "needleTypeItem1", 378, true }, { 379, "needleSizeItem1", 380, true } };
        for (const SCase& c : cases)
            setParameter(c.listId, new PARI::CVariant(std::vector<std::string> { "E0", "E1", "E2" }));
        onUi([this] { show(12); });
        for (const SCase& c : cases) {
            onUi([&] {
                if (c.reminder && shownCard("needleDeck") == 0)
                    click("needleReminderButton");
                ASSERT_TRUE(built(c.item)->isVisible()) << c.item;
                touch(c.item, PegMessage::pointerDown);
                touch(c.item, PegMessage::pointerUp);
            });
            oxf::test::settle();
            EXPECT_EQ(changes->take(), (std::vector<PARI::test::CSeen> { { c.chosenId, "\"E1\"" } })) << c.item;
        }

        setRanged(316, 0.7F, 0.5F, 0.0F, 1.0F);
        onUi([this] {
            show(9);
            click("pressureDial");
        });
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 316);
        EXPECT_NEAR(std::stof(asked[0].value), 0.5F, 0.0001F) << "the dial resets to the default";
    }

} // namespace
} // namespace UIMRX
