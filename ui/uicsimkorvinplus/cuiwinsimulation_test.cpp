// The control window's panel as its table builds it, on the kit host: the
// screen panel, the z-order of the root's children, the places, help ids and
// looks of the hot spots, and what clicks on keys, knobs and item buttons
// send.
#include "ui/uicsimkorvinplus/cuiwinsimulation.h"

#include "io/pfei/cmsgpfeiteminitialized.h"
#include "machine/kici/cmsgkicactivateled.h"
#include "parameters/pari/cvariant.h"
#include "parameters/testing/cparametermessagestest.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/saycheck.h"
#include "ui/testing/wordcheck.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "peg/L32Screen.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/uicsim/csimfabricobserver.h"
#include "ui/uicsim/cmsguicsimencodervaluechanged.h"
#include "ui/uicsim/cmsguicsimkeystatechanged.h"
#include "ui/uicsim/cuisimulation.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uimrx/cng2fonts.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <utility>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace UICSimKorvinPlus {
namespace {

    // One log shared by the recorder's handlers and the tests. Entries stand in the order in which
    // they arrive, and the tests compare that order too. It lives outside the recorder, so entries
    // outlast a recorder that is replaced in the middle of a test.
    std::vector<std::string> gSent;

    // The emulator's items and the key and knob receivers, as a log.
    class CRecorder : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver,
                      public UICSim::CMsgUICSimKeyStateChanged::CMsgUICSimKeyStateChangedReceiver,
                      public UICSim::CMsgUICSimEncoderValueChanged::CMsgUICSimEncoderValueChangedReceiver {
    public:
        explicit CRecorder(std::vector<std::string> items)
            : mItems(std::move(items))
        {
            // The destructor walks the same list to unsubscribe, so mItems must stay as it was
            // given for as long as the recorder lives.
            for (const std::string& item : mItems)
                PFEI::subscribeChangeItemValue(this, item, true);
        }
        ~CRecorder() override
        {
            for (const std::string& item : mItems)
                PFEI::subscribeChangeItemValue(this, item, false);
        }
        void onChangeItemValue(const std::string& itemId, double value) override
        {
            char text[64];
            // %g keeps six significant digits and drops trailing zeros, so 1.0 logs as "=1" and a
            // value that went through a float, such as 0.8F, still logs as "=0.8". Expected
            // strings have to be written in that form.
            std::snprintf(text, sizeof text, "%s=%g", itemId.c_str(), value);
            gSent.push_back(text);
        }
        void onMessage(const UICSim::CMsgUICSimKeyStateChanged& m) override
        {
            gSent.push_back("key " + std::to_string(m.mKeyCode) + (m.mPressedState ? " down" : " up"));
        }
        void onMessage(const UICSim::CMsgUICSimEncoderValueChanged& m) override
        {
            gSent.push_back("knob " + std::to_string(m.mCode) + " " + std::to_string(m.mValue));
        }

    private:
        std::vector<std::string> mItems;
    };

    // Stands the panel up on a kit of its own: screen, message queue and presentation manager,
    // with no event loop running. Nothing queued is handled until drain() runs, so the helpers
    // that post messages drain as well.
    class SimPanelTest : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            gSent.clear();
            onUi([this] {
                // The kit's three parts are made and installed before the simulation and the
                // window, because the window's root is the installed presentation manager until
                // the panel exists.
                screen = std::make_unique<L32Screen>(PegRect(0, 0, 1123, 735));
                queue = std::make_unique<PegMessageQueue>();
                // Held by a plain pointer, so TearDown deletes it by hand, after the window and
                // before the queue.
                root = new PegPresentationManager(PegRect(0, 0, 1123, 735));
                PegThing::install(screen.get(), queue.get(), root);
                recorder = std::make_unique<CRecorder>(std::vector<std::string> { "FootControlSensor",
                    "UpperFeedYSwitch", "AttachedPresserFootType", "SCKeySenseActive", "EmbroideryModule" });
                simulation = std::make_unique<UICSim::CUISimulation>();
                simulation->create();
                window = std::make_unique<CUIWinSimulation>(*simulation);
            });
        }
        void TearDown() override
        {
            // Has to come first: the panel is reached through the window, which is destroyed in
            // the next step.
            dropTree();
            onUi([this] {
                window.reset();
                simulation.reset();
                recorder.reset();
                delete root;
                queue.reset();
                // The dirty area is reached through static functions and so belongs to no single
                // test. It is flushed while the screen still exists, so that nothing pending is
                // carried into the next test's screen.
                UIF::CUIFWidget::flushDirtyRect();
                screen.reset();
            });
            // The switches are static, and the build test expects them to be off, so a value left
            // behind by one test would show in another.
            UICSim::CSimFabricObserver::resetDrawingSwitches();
            CParameterMessagesTest::TearDown();
        }
        void onUi(std::function<void()> work, std::chrono::milliseconds guard = std::chrono::seconds(30))
        {
            // Runs the work on the UI worker. Callers capture locals by reference and read them
            // right after the call, so this relies on runOn returning once the work has finished.
            // The guard is the time allowed; long walks pass a larger one.
            runOn(worker, std::move(work), guard);
        }
        // The panel's tree out of the kit, once.
        void dropTree()
        {
            onUi([this] {
                // The flag is needed because the window goes on returning its panel pointer after
                // the delete. Derived fixtures drop the tree early and the base TearDown calls
                // this again; without mDropped the second call would delete the panel twice.
                if (window != nullptr && window->getRootPanel() != nullptr && !mDropped) {
                    // Unlinked before it is deleted, so the presentation manager keeps no child
                    // pointer to freed memory.
                    root->removeChild(window->getRootPanel());
                    delete window->getRootPanel();
                    mDropped = true;
                }
            });
        }
        bool mDropped = false;
        void build()
        {
            onUi([this] {
                window->onWindowCreated();
                // Handles what the build queued, so a test sees the panel in its settled state.
                drain();
            });
        }
        void drain()
        {
            PegMessage m;
            // Runs until the queue is empty, not for a count taken at the start, so messages
            // posted by a handler during dispatch are handled in the same call. Call it from work
            // that is already on the UI worker.
            while (!queue->isEmpty()) {
                queue->pop(m);
                root->dispatch(m);
            }
        }
        void pointer(std::uint16_t type, int x, int y)
        {
            onUi([&] {
                PegMessage m;
                m.type = type;
                m.point = PegPoint { x, y };
                // Push and drain are one piece of work, so the widget's whole reaction, with the
                // messages it sends from there, is over when pointer() returns.
                queue->push(m);
                drain();
            });
        }
        void click(int x, int y)
        {
            // Press and release are drained separately, so the release meets a widget that has
            // already handled its press.
            pointer(PegMessage::pointerDown, x, y);
            pointer(PegMessage::pointerUp, x, y);
        }
        // The machine model, ZEL_MODEL.
        void model(float value)
        {
            // Each call publishes a fresh parameter 256 and puts the wanted value in as its temp
            // value, over the 9 it is built with. Called before build(), it decides which cards
            // the decks start with; called later, it makes them switch.
            PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(256), new PARI::CVariant(9.0F),
                new PARI::CVariant(0.0F), new PARI::CVariant(255.0F)));
            p->setTempValue(new PARI::CVariant(value));
            publish(p);
        }
        // Returns the log and leaves it empty, so each expectation sees just what came since the
        // last call. A bare sent() throws away earlier traffic, such as what the build sent.
        std::vector<std::string> sent() { return std::exchange(gSent, {}); }
        UIF::CUIFWidget* widget(const char* name) const { return window->findWidget(name); }

        std::unique_ptr<L32Screen> screen;
        std::unique_ptr<PegMessageQueue> queue;
        PegPresentationManager* root = nullptr;
        std::unique_ptr<CRecorder> recorder;
        std::unique_ptr<UICSim::CUISimulation> simulation;
        std::unique_ptr<CUIWinSimulation> window;
    };

    std::string rect(PegThing* thing)
    {
        // Gives "left,top widthxheight", for example "942,88 57x48", so that a failed comparison
        // shows place and size in one string.
        const PegRect& r = thing->outerRect();
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width()) + "x"
            + std::to_string(r.height());
    }

    TEST_F(SimPanelTest, TheBuildPutsTheScreenPanelAndTheRootsChildrenInTheirOrder)
    {
        onUi([this] { EXPECT_EQ(window->getRootThing(), PegThing::presentationManager()) << "before the build"; });
        build();
        ASSERT_NE(window->getScreenPanel(), nullptr);
        EXPECT_EQ(window->getRootThing(), window->getScreenPanel());
        EXPECT_EQ(rect(window->getScreenPanel()), "138,8 800x480");
        EXPECT_EQ(window->getSecondRootThing(), nullptr);
        EXPECT_FALSE(UICSim::CSimFabricObserver::fabricLinesDark);
        EXPECT_FALSE(UICSim::CSimFabricObserver::fabricMeasureOverlay);

        std::vector<PegThing*> children;
        for (PegThing* child = window->getRootPanel()->first(); child != nullptr; child = child->next())
            children.push_back(child);
        // The names from the lowest child to the topmost. Order decides what covers what and which
        // widget takes a click, so a widget added to the root needs its name here at its place in
        // the build.
        const std::vector<const char*> order { "front1Base", "backgroundDeck", "footPanel", "presserFootLight", "key1",
            "screenPanel", "key0", "key9", "bobbinWinder", "close", "key800", "key508", "key509", "key520", "key521",
            "key523", "key507", "key5", "key2", "knob1Minus", "knob1Plus", "knob2Minus", "knob2Plus", "footType0",
            "footType1", "footType3", "footType2", "fabricView", "lowerDeck", "showHelp", "showHoops", "feedDog",
            "slower", "faster", "sliderTrack", "sliderKnob", "slider", "upperFeed", "footWindow", "key7", "key4",
            "key3", "key10", "folder", "ledRed", "ledGreen", "key6" };
        // An assertion and not an expectation, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(children.size(), order.size());
        // The kit keeps the first added lowest: its child list runs from the top.
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_TRUE(children[order.size() - 1 - i] == widget(order[i]) || children[i] == widget(order[i]))
                << order[i];

        struct SSpot {
            const char* name;
            const char* place;
            const char* help;
        };
        // A null help entry stands for a widget without help. The check below takes either a null
        // id or an empty string for that, so the table need not say which of the two the widget
        // returns.
        for (const SSpot& s : { SSpot { "key508", "942,88 57x48", "t091" }, SSpot { "key1", "9,624 56x22", "w0201" },
                 SSpot { "key6", "54,539 40x25", "w4662" }, SSpot { "key5", "1001,438 60x29", nullptr },
                 SSpot { "knob1Plus", "1068,163 49x79", nullptr }, SSpot { "bobbinWinder", "999,580 100x40", "t013" },
                 SSpot { "close", "1070,0 54x54", nullptr } }) {
            UIF::CUIFWidget* w = widget(s.name);
            ASSERT_NE(w, nullptr) << s.name;
            EXPECT_EQ(rect(w), s.place) << s.name;
            const char* help = w->getHelpId();
            EXPECT_TRUE(
                s.help == nullptr ? help == nullptr || *help == 0 : help != nullptr && std::strcmp(help, s.help) == 0)
                << s.name;
        }
    }

    TEST_F(SimPanelTest, KeysKnobsAndItemButtonsSendWhatTheirClicksMean)
    {
        build();
        sent();
        // The middle of key508, which spans x 942 to 998 and y 88 to 135. One click must give
        // exactly one down and one up.
        click(970, 112);
        EXPECT_EQ(sent(), (std::vector<std::string> { "key 508 down", "key 508 up" }));
        click(40, 575);
        // This key also drives an item. The item changes ahead of the key message on both edges: 1
        // before the down, 0 before the up.
        EXPECT_EQ(sent(),
            (std::vector<std::string> { "SCKeySenseActive=1", "key 0 down", "SCKeySenseActive=0", "key 0 up" }));
        click(1092, 202);
        // A knob's spot sends a single message for the whole click, code 1 with value 5, and
        // nothing more for the other edge.
        EXPECT_EQ(sent(), (std::vector<std::string> { "knob 1 5" }));
        click(200, 640);
        // The pedal's two spots send 0.8 and 0.17, the same values for which the foot deck shows
        // its pressed and back-kick cards in the deck test below.
        EXPECT_EQ(sent(), (std::vector<std::string> { "FootControlSensor=0.8" }));
        click(150, 700);
        EXPECT_EQ(sent(), (std::vector<std::string> { "FootControlSensor=0.17" }));
        click(200, 600);
        // One click sets two items, and the switch has to be sent before the foot type.
        EXPECT_EQ(sent(), (std::vector<std::string> { "UpperFeedYSwitch=1", "AttachedPresserFootType=7" }));
        click(1040, 650);
        EXPECT_EQ(sent(), (std::vector<std::string> { "EmbroideryModule=1" })) << "the hoop card shows";
    }

    // Every key, knob and button of the panel, on every card of its decks,
    // takes a click inside it through the kit's hit test.
    TEST_F(SimPanelTest, EveryClickableTakesAClickInsideIt)
    {
        build();
        onUi([this] {
            // The reach gets the name index so that it can report widgets by their table names,
            // and drain() so that each of its clicks is handled before the next. It already runs
            // on the worker, hence drain() directly and not click().
            UIMRX::test::CTouchReach reach(root, window->getBuiltIndex(), [this] { drain(); });
            const UIMRX::test::SReach found = reach.walk(dynamic_cast<UIF::CUIFWidget*>(window->getRootPanel()));
            EXPECT_EQ(found.covered, std::set<UIMRX::test::SCovered> {}) << UIMRX::test::describe(found.covered);
            // A walk that touched nothing would also find nothing covered, so the count keeps the
            // check above from passing on an empty panel.
            EXPECT_GT(found.touched, 30);
        });
    }

    TEST_F(SimPanelTest, ThePicturesFollowTheirItemsAndValuesNoWidgetHoldsMoveNothingOut)
    {
        build();
        auto top = [this](const char* name) {
            int out = 0;
            // Measured from the top of footWindow, so the expected offsets hold wherever that
            // window stands on the panel.
            onUi([&] { out = widget(name)->outerRect().top - widget("footWindow")->outerRect().top; });
            return out;
        };
        auto report = [](const char* item, double value) {
            PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender().send(item, value);
            oxf::test::settle();
        };
        report("PresserFootPosition", 2.0);
        report("NeedleBar", 1.0);
        EXPECT_EQ(top("presserFoot"), -12);
        EXPECT_EQ(top("needleBarPicture"), -64);
        // NaN has no position to convert to. The picture must keep the -64 it got from the value
        // 1.0.
        report("NeedleBar", std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(top("needleBarPicture"), -64) << "no number moves nothing";
        report("NeedleBar", 1e30);
        // A larger value moves the bar up, so 1e30 tests the upper bound and -1e30 the lower one.
        // top() is relative, so the window's own top is added back to get the screen coordinate,
        // which has to stay within a signed 16-bit range.
        EXPECT_GE(top("needleBarPicture") + widget("footWindow")->outerRect().top, -32768);
        report("NeedleBar", -1e30);
        EXPECT_LE(top("needleBarPicture") + widget("footWindow")->outerRect().top, 32767);
    }

    TEST_F(SimPanelTest, DecksFollowTheModelAndThePedalAndTheSliderAndTheHoopsAreInPlace)
    {
        // Published before the build, so the decks must pick their first cards from a value that
        // was already there. The later calls test the switch on a built panel.
        model(48.0F);
        build();
        auto card = [this](const char* deck) {
            UIF::CUIFWidget* shown = nullptr;
            onUi([&] {
                auto* d = dynamic_cast<UIF::CUIFCardDeck*>(widget(deck));
                // Null means that the deck shows no card, which the pedal's 0.5 below expects. A
                // name that is not a deck gives null as well.
                shown = d != nullptr && d->getCurrentCard() != nullptr ? d->getCurrentCard()->getWidget() : nullptr;
            });
            return shown;
        };
        auto report = [](const char* item, double value) {
            PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender().send(item, value);
            oxf::test::settle();
        };
        EXPECT_EQ(card("backgroundDeck"), widget("pictureCard"));
        EXPECT_EQ(card("pictureDeck"), widget("front2")) << "the second variant";
        model(11.0F);
        EXPECT_EQ(card("backgroundDeck"), widget("plainBackground")) << "at once";
        model(9.0F);
        EXPECT_EQ(card("pictureDeck"), widget("front1"));

        struct SPedal {
            double value;
            const char* card;
        };
        // 0.5 belongs to no card and follows 0.8 on purpose of the check: a deck that merely kept
        // its last card would still show footPressedCard. The 0.0 after it shows that an empty
        // deck finds its way back to a card.
        for (const SPedal& c : { SPedal { 0.17, "footBackKickCard" }, SPedal { 0.8, "footPressedCard" },
                 SPedal { 0.5, nullptr }, SPedal { 0.0, "footReleasedCard" } }) {
            report("FootControlSensor", c.value);
            EXPECT_EQ(card("footDeck"), c.card != nullptr ? widget(c.card) : nullptr) << c.value;
        }

        // The drag area: x 97 is the right end of the bar, 64 of its 65 pixels.
        sent();
        // The old recorder goes first and ends its item subscriptions. The new one listens to the
        // slider's item alone, so the pedal and foot items cannot mix into the log.
        recorder.reset();
        onUi([this] { recorder = std::make_unique<CRecorder>(std::vector<std::string> { "StartStopUnitSensor" }); });
        pointer(PegMessage::pointerDown, 97, 449);
        pointer(PegMessage::pointerUp, 97, 449);
        const std::vector<std::string> speed = sent();
        ASSERT_FALSE(speed.empty());
        char expected[64];
        // Worked out in float: 0.85 * 64 / 65 is 0.836923 at the six digits %g prints, the same
        // format the recorder logs with.
        std::snprintf(expected, sizeof expected, "StartStopUnitSensor=%g", static_cast<double>(0.85F * 64.0F / 65.0F));
        // Just the first message is compared; the release may add more without failing the test.
        EXPECT_EQ(speed.front(), expected);

        // The hoop selectors in build order.
        std::vector<PegThing*> hoops;
        onUi([&] {
            // The toggle shares the card with the selectors but is not one of them, so it is left
            // out before the order is compared.
            for (PegThing* child = widget("hoopCard")->first(); child != nullptr; child = child->next())
                if (child != widget("moduleToggle"))
                    hoops.push_back(child);
        });
        std::vector<PegThing*> order;
        for (int value : { 0, 13, 5, 15, 9, 4, 10, 2, 8, 3, 6, 12, 14 })
            order.push_back(widget(("hoop" + std::to_string(value)).c_str()));
        // The whole list must match in one direction, forwards or backwards, since the kit's child
        // list may run from the top. A missing selector gives a null in the expected list and
        // fails here.
        EXPECT_TRUE(hoops == order || std::vector<PegThing*>(hoops.rbegin(), hoops.rend()) == order);
    }

    // The panel's frames over the pictures the bake makes of its table.
    class SimPanelFramesTest : public SimPanelTest {
    protected:
        // The run folder's pictures as the build baked them, copied once
        // for the suite.
        static void SetUpTestSuite()
        {
            // Static and made once, because each test just copies ui_graphics.zip out of this
            // folder into its own.
            baked = std::make_unique<platform::testing::TempDataFolder>();
            UIMRX::test::copyRunFolderPictures(baked->path());
        }
        static void TearDownTestSuite() { baked.reset(); }

        void SetUp() override
        {
            // The archive of one face, replaced by the suite's bake.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "UNUSED", 4, 4, 0, 0, 0 } },
                "import shutil\nshutil.copy('" + (*baked / "ui_graphics.zip").string() + "', 'ui_graphics.zip')\n");
            SimPanelTest::SetUp();
            // The factory has to be ready before a test calls build(), since the panel's bitmaps
            // come from it.
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            dropTree();
            onUi([this] { factory.reset(); });
            SimPanelTest::TearDown();
            faces.reset();
        }
        void paint()
        {
            onUi([this] {
                drain();
                // Marks the whole root dirty, so each frame is painted in full and does not depend
                // on which widgets asked for a repaint.
                UIF::CUIFWidget::addDirtyRect(root->clipRect());
                UIF::CUIFWidget::flushDirtyRect();
            });
        }
        // The top byte is masked off, so colours compare as plain 0xRRGGBB: 0 is black and
        // 0xFFFFFF is white.
        std::uint32_t pixel(int x, int y) { return screen->getPixel(x, y) & 0xFFFFFFu; }
        ::testing::AssertionResult matches(const char* name)
        {
            // Corners count as pixels, so 0 to 1123 by 0 to 734 is the window's 1124 x 735. The
            // fixture's screen runs one row further, and that row stays out of the comparison.
            return platform::testing::matchesReference(*screen, PegRect(0, 0, 1123, 734), name,
                std::string(ZEL_SOURCE_DIR) + "/ui/uicsimkorvinplus/reference");
        }
        void report(const std::string& item, double value)
        {
            PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender().send(item, value);
            // Waits for the reported value to reach its receivers, so the caller can read or paint
            // the result at once.
            oxf::test::settle();
        }

        static inline std::unique_ptr<platform::testing::TempDataFolder> baked;
        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(SimPanelFramesTest, AtRestAndWithAKeyHeldThePedalPressedALedOnAndAHoopChosen)
    {
        model(9.0F);
        build();
        paint();
        const std::uint32_t keyAtRest = pixel(970, 112);
        EXPECT_EQ(pixel(500, 200), 0u) << "the screen's area of the picture";
        EXPECT_TRUE(matches("simulation_panel_rest"));

        // Brings up the hoop card first, so that the hoop type reported next is visible in the
        // held frame.
        click(1040, 650);
        report("EmbroideryHoopType", 5.0);
        report("FootControlSensor", 0.8);
        KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender().send(std::int32_t { 3 }, true);
        oxf::test::settle();
        // Held last: the kit gives a held button the next pointer messages.
        pointer(PegMessage::pointerDown, 970, 112);
        paint();
        EXPECT_NE(pixel(970, 112), keyAtRest) << "the held key lights";
        EXPECT_TRUE(matches("simulation_panel_held"));
        pointer(PegMessage::pointerUp, 970, 112);
        paint();
        EXPECT_EQ(pixel(970, 112), keyAtRest) << "and returns";

        // The plain background at once when the machine model changes.
        model(11.0F);
        paint();
        // Nothing since the held frame has reset the hoop, the pedal or the LED, so they are still
        // set when this reference is compared.
        EXPECT_TRUE(matches("simulation_panel_plain"));
    }

    TEST_F(SimPanelFramesTest, WithoutAMachineModelTheFirstVariantShows)
    {
        // The run folder gives ZEL_MODEL no value: the decks over it hide.
        build();
        paint();
        // The same reference as for model 9: a panel with no model value must look no different
        // from the first variant.
        EXPECT_TRUE(matches("simulation_panel_rest"));
    }

    // The contrast ratio of two 0xRRGGBB colours, 1 to 21.
    double contrast(std::uint32_t a, std::uint32_t b)
    {
        auto luminance = [](std::uint32_t c) {
            auto channel = [](std::uint32_t v) {
                const double x = v / 255.0;
                // The sRGB curve back to linear light: a straight line up to 0.04045 and a power
                // above it.
                return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
            };
            // The three weights add up to 1, so white has luminance 1 and black 0.
            return 0.2126 * channel(c >> 16 & 0xFF) + 0.7152 * channel(c >> 8 & 0xFF) + 0.0722 * channel(c & 0xFF);
        };
        const double la = luminance(a);
        const double lb = luminance(b);
        // The lighter colour goes on top, so the order of the arguments does not matter. Black and
        // white give 1.05 / 0.05 = 21, and two equal colours give 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    TEST_F(SimPanelFramesTest, TheFabricViewsWhiteStitchLinesAndBlackHolesStandOutOnItsFace)
    {
        model(9.0F);
        build();
        // Three holes, the feed dog moving the fabric 5 units between them:
        // the needle's line is x 442, its holes at y 656, 636 and 616.
        for (double fed : { 0.0, 5.0, 10.0 }) {
            report("FeedDogYPosition", fed);
            // Back to 0 first, so that each 1 is a new stroke and makes its own hole. The 5 units
            // fed between strokes move the holes by 20 pixels, from y 656 to 636 to 616.
            report("NeedleBar", 0.0);
            report("NeedleBar", 1.0);
        }
        paint();
        const std::uint32_t face = pixel(420, 626);
        // Row 626 lies midway between the holes at 636 and 616, so this samples the thread and not
        // a hole. The face is sampled in the same row, 22 pixels to the left.
        EXPECT_EQ(pixel(442, 626), 0xFFFFFFu) << "the stitch line";
        EXPECT_EQ(pixel(442, 636), 0u) << "its hole";
        // Both limits together leave the face little room. White needs a luminance of at most 1.05
        // / 4.5 - 0.05 = 0.183, black at least 4.5 * 0.05 - 0.05 = 0.175, so a small change of
        // this colour can fail one of the two checks.
        EXPECT_GE(contrast(face, 0xFFFFFFu), 4.5) << std::hex << face;
        EXPECT_GE(contrast(face, 0u), 4.5) << std::hex << face;
    }

    TEST_F(SimPanelFramesTest, TheSliderKnobStandsOverTheSpeedItsItemReports)
    {
        model(9.0F);
        build();
        // The knob's pixels, 35 x 45 from its left edge.
        auto knobAt = [this](int left) {
            std::vector<std::uint32_t> block;
            for (int y = 430; y < 475; ++y)
                for (int x = left; x < left + 35; ++x)
                    block.push_back(pixel(x, y));
            return block;
        };
        auto knobLeft = [this] {
            int left = 0;
            onUi([&] { left = widget("sliderKnob")->outerRect().left; });
            return left;
        };
        // As the run folder's network announces the slider: 0 ... 0.85.
        auto* announced = PFEI::CMsgPFEItemInitialized::create(true);
        announced->mItemId = "StartStopUnitSensor";
        announced->mFactor = 1.0;
        // The range sets the slider's scale: 0.84 reported against 0.85 lands almost at the
        // track's right end.
        announced->mRangeMax = 0.85;
        PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender().sendMessage(announced);
        oxf::test::settle();
        paint();
        // Centred on the track's left end (34): 17 ... 51.
        EXPECT_EQ(knobLeft(), 17);
        const std::vector<std::uint32_t> knob = knobAt(17);
        // Taken before the knob gets there. The blocks at 17 to 51 and 80 to 114 do not overlap,
        // so each place can be compared with and without the knob.
        const std::vector<std::uint32_t> underAtRest = knobAt(80);

        // 0.84 of 0.85 is x 97 of the track.
        report("StartStopUnitSensor", 0.84);
        paint();
        // The knob is 35 wide and is centred on its value's place, so its left edge is 97 - 17 =
        // 80.
        EXPECT_EQ(knobLeft(), 80);
        EXPECT_EQ(knobAt(80), knob) << "the knob's picture moved whole";
        EXPECT_NE(knobAt(80), underAtRest);
        EXPECT_NE(knobAt(17), knob) << "and uncovered what lay under it";

        report("StartStopUnitSensor", 0.0);
        paint();
        EXPECT_EQ(knobAt(17), knob);
        EXPECT_EQ(knobAt(80), underAtRest) << "and back";
    }

    // Faults the panel's word check lets pass, and why.
    constexpr std::initializer_list<UIMRX::test::SWordException> kWordFaults = {
        { "*", "over front1: picture SIMULATORSCREENFRONT1",
            "the panel's picture holds every spot's frame and legend: its ink spans the window, so whatever lies "
            "on it meets it; the panel's reference pictures pin what lies where" },
        { "*", "over front1Base: picture SIMULATORSCREENFRONT1", "the same picture under the model decks" },
        { "*", "over front2: picture SIMULATORSCREENFRONT2", "the second variant's panel picture, as front1" },
        { "*", "over plainBackground: picture SIMULATORSCREENBACKGROUND", "the plain variant's picture, as front1" },
        { "front2", "over front1Base", "the walk shows each variant's picture over the base the decks lie on" },
        { "plainBackground", "over front1Base", "the same" },
        { "needleBarPicture", "picture NADEL",
            "the needle moves with its bar: its window clips it as the head hides it, and it passes through the "
            "foot" },
    };

    // The panel's words over the run folder's pictures, fonts and help
    // pages: at rest, with each key held, on each card of its decks, and with
    // the help page of each of its widgets shown.
    class SimPanelWordsTest : public SimPanelFramesTest {
    protected:
        void SetUp() override
        {
            // The base comes first because it makes the archive folder that the fonts and help
            // pages are put into.
            SimPanelFramesTest::SetUp();
            for (const char* font :
                { "ui_font_small.bin", "ui_font_medium.bin", "ui_font_default.bin", "ui_font_bold.bin" })
                std::filesystem::copy_file(std::filesystem::path(ZEL_FONT_DIR) / font, faces->data.path() / font);
            // The help pages as the build makes them, in their language's
            // archive.
            PLA::test::runPython(faces->data.path(),
                "import glob, shutil, subprocess, sys\n"
                "tables = '" ZEL_SOURCE_DIR "/tools/tables/'\n"
                "subprocess.run([sys.executable, '" ZEL_SOURCE_DIR "/tools/gen_screens.py', 'help',\n"
                "    '--aliases', tables + 'ui_look_aliases.tsv', *sorted(glob.glob(tables + 'ui_looks_*.tsv')),\n"
                "    '--', tables + 'ui_screens', '" ZEL_SOURCE_DIR "/data/help', 'help'], check=True)\n"
                "with zipfile.ZipFile('ui_language_english.zip', 'w') as z:\n"
                "    for page in sorted(glob.glob('help/english/*')):\n"
                "        z.write(page, page[len('help/english/'):])\n");
            onUi([this] {
                // Loaded fonts are kept statically. They are forgotten here so that the files just
                // copied are the ones read, and again in TearDown so that the next test does not
                // inherit them.
                UIMRX::CNG2Fonts::forgetLoadedFonts();
                fonts = std::make_unique<UIMRX::CNG2Fonts>();
                words = std::make_unique<UIMRX::test::CWordScreen>(PegRect(0, 0, 1123, 735));
                // Puts the word screen in place of the fixture's own, with the same queue and
                // root, so the panel built later paints its text where the check can record it.
                PegThing::install(words.get(), queue.get(), root);
            });
        }
        void TearDown() override
        {
            dropTree();
            onUi([this] {
                UIF::CUIFClickable::resetPressedFeedback();
                fonts.reset();
                UIMRX::CNG2Fonts::forgetLoadedFonts();
                // The fixture's screen goes back in before the word screen is destroyed, so the
                // kit is never left pointing at a dead screen.
                PegThing::install(screen.get(), queue.get(), root);
                words.reset();
            });
            SimPanelFramesTest::TearDown();
        }
        std::unique_ptr<UIMRX::CNG2Fonts> fonts;
        std::unique_ptr<UIMRX::test::CWordScreen> words;
    };

    TEST_F(SimPanelWordsTest, NoWordIsCutOrOverlapsAtRestWithAKeyHeldOnEachCardOrInAHelpPage)
    {
        model(9.0F);
        build();
        onUi(
            [this] {
                UIMRX::test::CTouchReach reach(root, window->getBuiltIndex(), [this] { drain(); });
                UIMRX::test::CWordCheck check(*words, [&reach](PegThing* t) { return reach.nameOf(t); });
                const UIMRX::test::CFaceSaid said(UIMRX::test::CRunFacesAndFonts::saidTable());
                UIMRX::test::CSayCheck says(*words, said, [&reach](PegThing* t) { return reach.nameOf(t); });
                // Joined to the reach before the walk starts, so the checks run along with its
                // steps over the keys and cards.
                says.follow(reach, &check);
                reach.walk(dynamic_cast<UIF::CUIFWidget*>(window->getRootPanel()));
                // Keeps a walk that painted no words from passing as one without faults.
                EXPECT_GT(check.checked(), 100);
                UIMRX::test::expectSaid(says,
                    { { "fabricClear", "the fabric view's clear button is a bare corner spot; it lights up while "
                                       "pressed" } });

                // The help card, each widget's page in it.
                auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget("lowerDeck"));
                // Within this lambda a failed assertion leaves the lambda alone, which is enough
                // to protect the uses of the pointer below.
                ASSERT_NE(deck, nullptr);
                // Value 0 selects the help card. The drain lets the deck switch before the pages
                // are loaded into it.
                deck->getValueModel()->setValue(0.0F);
                drain();
                auto* page = dynamic_cast<UIF::CUIFHTMLPanel*>(widget("helpPage"));
                ASSERT_NE(page, nullptr);
                // A set, since widgets may share a help id and each page needs loading just once.
                std::set<std::string> pages;
                for (const auto& [name, built] : window->getBuiltIndex())
                    if (built->getHelpId() != nullptr && *built->getHelpId() != '\0')
                        pages.insert(built->getHelpId());
                EXPECT_GT(pages.size(), 5u);
                for (const std::string& id : pages) {
                    page->loadPage(id.c_str(), false);
                    drain();
                    // The page name is the id with ".htm" added, so t091 must show t091.htm. This
                    // catches an id that has no page in the archive.
                    EXPECT_EQ(page->getCurrentPageName(), id + ".htm") << "the run folder holds its page";
                    check.paint();
                }
                // Judged once at the end, over the walk and the help pages together. The known
                // exceptions are taken out first, and a failure prints the text of those that
                // remain.
                EXPECT_EQ(UIMRX::test::describe(UIMRX::test::without(check.faults(), kWordFaults)), "");
            },
            std::chrono::minutes(10));
    }

} // namespace
} // namespace UICSimKorvinPlus
