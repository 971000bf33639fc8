// The stitch-stopped screen and the stitch-out dialogs over the real
// embroidery sub-application: their rows in place, the tool strip that
// scrolls, the basting picture, the switches, the blinking warnings and the
// hoop message; and the colour-layer decks over plain models.
#include "ui/uimrx/cuiwinembroidery.h"

#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/iuepmgr.h"
#include "frame/mmu/crcptr.h"
#include "embroidery/uepi/idesign.h"
#include "machine/testing/mactestsupport.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebyendlesseby.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifscrollablepanel.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Keeps a text line for a received message M, made by the function given to it. The recorder
    // listens on the thread that creates it, so it has to be made, read and dropped there; the
    // hoop test does this on the peer.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    // The position is relative to the parent, so the rows in the tables below count from the
    // enclosing widget: the basting button's { 2, 0 } inside the strip, with the strip in
    // stopTools at { 634, 61 }, makes 636, 61 on the screen.
    std::vector<int> placeOf(UIF::CUIFWidget* w)
    {
        const PegRect r = w->outerRect();
        const PegRect p = w->parent()->outerRect();
        return { r.left - p.left, r.top - p.top, w->getWidth(), w->getHeight() };
    }

    // A std::string must not be built from null, so a widget without a help id gives the empty
    // text. A row with "" as its help thus asks for a widget without help text.
    std::string helpOf(UIF::CUIFWidget* w)
    {
        const char* help = w->getHelpId();
        return help != nullptr ? help : "";
    }

    struct SRow {
        const char* name;
        std::vector<int> place;
        const char* help;
    };

    class UIMRXEmbroideryStitchOut : public test::CEmbroideryWindowFixture {
    protected:
        // The control's value picks the view, and the queue has to be worked off before the decks
        // and their widgets have followed it.
        void showView(int view)
        {
            window->getControl()->setValue(static_cast<float>(view));
            drain();
        }
        UIF::CUIFClickable* clickable(const std::string& name) const
        {
            return dynamic_cast<UIF::CUIFClickable*>(built(name));
        }
        // An ASSERT here leaves this method alone: the rows after an unbuilt widget stay
        // unchecked, but the test goes on after the call, already marked as failed.
        void expectRows(const std::vector<SRow>& rows)
        {
            for (const SRow& row : rows) {
                UIF::CUIFWidget* w = built(row.name);
                ASSERT_NE(w, nullptr) << row.name;
                EXPECT_EQ(placeOf(w), row.place) << row.name;
                EXPECT_EQ(helpOf(w), row.help) << row.name;
            }
        }
    };

    TEST_F(UIMRXEmbroideryStitchOut, TheStitchStoppedScreenHoldsItsToolStripSelectorAndSideBar)
    {
        onUi([this] {
            start();
            showView(7);
            EXPECT_EQ(showing("viewDeck"), "view07Card");
            // The seven tool buttons stand without gaps at steps of 65, from 0 to 390, so the last
            // ends at 455 within a strip of 497. The column that shows the strip is 403 high, from
            // 61 to 464 on the screen.
            expectRows({
                { "stopCrumb", { 90, 14, 60, 43 }, "" },
                { "stopTools", { 634, 61, 78, 403 }, "" },
                { "stopStrip", { 0, 0, 78, 497 }, "" },
                { "stopBastingButton", { 2, 0, 70, 65 }, "" },
                { "stopMoveHoopButton", { 2, 65, 70, 65 }, "w0415" },
                { "stopSkipButton", { 2, 130, 70, 65 }, "w0133" },
                { "stopCut", { 2, 195, 70, 65 }, "w4657" },
                { "stopResequenceButton", { 2, 260, 70, 65 }, "w4785" },
                { "stopMono", { 2, 325, 70, 65 }, "w0142" },
                { "stopEndlessButton", { 2, 390, 70, 65 }, "w5515" },
                { "stopView", { 236, 71, 398, 313 }, "" },
                { "stopLayers", { 235, 395, 400, 60 }, "" },
                { "stopLayerItem", { 0, 0, 400, 60 }, "w4983" },
                { "stopLayerColour", { 80, 0, 240, 60 }, "" },
                { "stopLayerDarkCode", { 70, 28, 168, 20 }, "" },
                { "stopLayerBrightCode", { 70, 27, 168, 20 }, "" },
                { "stopLayerTypeDeck", { 96, 0, 60, 60 }, "" },
                { "stopPrevious", { 240, 386, 70, 80 }, "w5016" },
                { "stopNext", { 560, 386, 70, 80 }, "w5015" },
                { "stopSide", { 716, 0, 84, 480 }, "w0361" },
                { "stopSideFiles", { 2, 18, 82, 95 }, "w4971" },
                { "stopSideEdit", { 4, 133, 78, 95 }, "w0134" },
                { "stopSideLayers", { 0, 247, 83, 95 }, "w0402" },
                { "stopSideLayerMode", { 24, 25, 37, 20 }, "" },
                { "stopTotalTime", { 95, 395, 130, 30 }, "" },
                { "stopLayerTime", { 95, 425, 130, 30 }, "" },
            });
            EXPECT_NE(built("view07Bar"), nullptr) << "the card's status bar";
            EXPECT_EQ(built("stopView")->getStyle(), 0x1E00);
            EXPECT_EQ(built("stopView")->getPresentationModel(), window->getDrawer());
            // The strip is taller than its column: a drag scrolls it by the rest,
            // and its buttons act on release.
            auto* strip = dynamic_cast<UIF::CUIFScrollablePanel*>(built("stopStrip"));
            ASSERT_NE(strip, nullptr);
            // 94 pixels can scroll, the strip's height less the column's. The drag test below
            // relies on this figure for its lower limit.
            EXPECT_EQ(strip->getScrollRange(), 497 - 403);
            for (const char* name : { "stopBastingButton", "stopMoveHoopButton", "stopSkipButton", "stopCut",
                     "stopResequenceButton", "stopMono", "stopEndlessButton" }) {
                ASSERT_NE(clickable(name), nullptr) << name;
                // A button that fired when touched would go off at the start of a drag. Waiting
                // for the release lets the strip take the touch over once it has moved.
                EXPECT_FALSE(clickable(name)->firesOnPress()) << name;
            }
            EXPECT_EQ(clickable("stopBastingButton")->getRepeatMode(), UIF::CUIFClickable::eRepeatLongPress);
            for (const char* name : { "stopPrevious", "stopNext" })
                EXPECT_EQ(clickable(name)->getRepeatMode(), UIF::CUIFClickable::eRepeatAuto) << name;
            for (const char* name : { "stopResequenceButton", "stopMono" })
                EXPECT_TRUE(clickable(name)->getOptionFlags() & 1U) << name;
            // The control's and the document's models.
            UICEby::CUICEbyControl* control = window->getControl();
            UICEby::CUICEbyCombinedDesign* document = window->getDocument();
            // These compare the objects and not their values: the widgets must hold the very
            // models that the control and the document hand out, or a change made elsewhere would
            // not reach the screen.
            EXPECT_EQ(built("stopSkipButton")->getPresentationModel(), control->getSkipStitchesModel());
            EXPECT_EQ(built("stopEndlessButton")->getPresentationModel(), document->getViewModels()->canDelete);
            EXPECT_EQ(built("stopLayerDarkBrand")->getPresentationModel(), document->getViewModels()->threadBrand);
            EXPECT_EQ(built("stopLayerBrightCode")->getPresentationModel(), document->getViewModels()->threadCode);
            auto* layers = dynamic_cast<UIF::CUIFList*>(built("stopLayers"));
            ASSERT_NE(layers, nullptr);
            EXPECT_EQ(layers->getValueModel(), document->getStopLayerSelector());
            EXPECT_EQ(layers->getItemCount(), 1);
            // A direct child of the item: the list hands it the item's layer, whose value is its kind.
            EXPECT_EQ(built("stopLayerTypeDeck")->parent(), built("stopLayerItem"));
            EXPECT_EQ(built("stopTotalTime")->getPresentationModel(), control->getTotalRemainingTimeModel());
        });
    }

    TEST_F(UIMRXEmbroideryStitchOut, AVerticalDragOverTheToolsScrollsTheStripAndPressesNothing)
    {
        onUi([this] {
            start();
            showView(7);
            auto* strip = dynamic_cast<UIF::CUIFScrollablePanel*>(built("stopStrip"));
            ASSERT_NE(strip, nullptr);
            // The adapter of the parameter the cut switch works on. A press would change its
            // value, so an unchanged value proves that the drag pressed nothing.
            UIF::CUIFValueModel* cut = window->getParamAdapter(393);
            const float before = cut->getValue();
            // Sends a raw touch message through the root, so the hit test and the hand-over from
            // button to strip run as they would for a real touch. The movement since the message
            // before travels in the rectangle's bottom, negative for an upward drag.
            auto send = [this](std::uint16_t type, int x, int y, std::int32_t data = 0, int dy = 0) {
                PegMessage m(type, nullptr, data);
                m.point = PegPoint { x, y };
                m.rect.bottom = dy;
                root->dispatch(m);
                drain();
            };
            // Down on the cut switch, up the strip by 60 pixels, let go.
            send(PegMessage::pointerDown, 671, 61 + 195 + 30);
            // The touch goes down at y = 61 + 195 + 30 = 286, near the middle of the cut switch,
            // and moves up in six steps of 10 to 226, where it is let go. A tick after each step
            // gives the strip time to follow.
            for (int step = 0; step < 6; ++step) {
                send(PegMessage::pointerMove, 671, 61 + 195 + 30 - 10 * (step + 1), 1, -10);
                ticks(1);
            }
            send(PegMessage::pointerUp, 671, 61 + 195 - 30);
            // The strip may go on moving after the release; the ticks let it come to rest before
            // its offset is read.
            ticks(80);
            // The offset grows negative as the strip moves up. The drag of 60 must give more than
            // 50, and the range of 94 sets the far end at -94, hence the two limits.
            EXPECT_LT(strip->getOffset(), -50.0F) << "scrolled up";
            EXPECT_GT(strip->getOffset(), -95.0F) << "no further than the strip's end";
            EXPECT_EQ(cut->getValue(), before) << "the drag is no press";
        });
    }

    TEST_F(UIMRXEmbroideryStitchOut, TheSideBarLeadsToTheDesignFilesAndTheColours)
    {
        onUi([this] {
            start();
            const std::pair<const char*, float> cases[] = {
                { "stopSideFiles", 31.0F },
                { "stopSideLayers", 30.0F },
            };
            // Back to view 7 for each case, since the press before has led to another view. The
            // control's value then tells where the button went.
            for (const auto& [button, view] : cases) {
                showView(7);
                press(button);
                EXPECT_EQ(window->getControl()->getValue(), view) << button;
            }
        });
    }

    TEST_F(UIMRXEmbroideryStitchOut, TheBastingButtonAndTheSwitchesAreOnTheControlAndTheParameters)
    {
        onUi([this] {
            start();
            showView(7);
            // Gives null for a widget that is no value button; the comparison below then fails
            // instead of the test reading through null.
            auto valueOf = [this](const char* name) {
                auto* button = dynamic_cast<UIF::CUIFValueButton*>(built(name));
                return button != nullptr ? button->getValueModel() : nullptr;
            };
            UIF::CUIFValueModel* basting = window->getControl()->getAddBastingStitchesModel();
            EXPECT_EQ(valueOf("stopBastingButton"), basting);
            // Button and picture deck must hang on the same model: the button changes the value
            // and the deck picks the picture from it.
            EXPECT_EQ(deck("stopBastingDeck")->getValueModel(), basting);
            EXPECT_EQ(valueOf("stopResequenceButton"), window->getControl()->getResequenceModel());
            const std::pair<const char*, std::int32_t> switches[] = {
                { "stopCut", 393 },
                { "stopMono", 135 },
            };
            for (const auto& [name, parameter] : switches)
                EXPECT_EQ(valueOf(name), window->getParamAdapter(parameter)) << name;
        });
    }

    TEST_F(UIMRXEmbroideryStitchOut, TheDialogsHoldTheirButtonsAndTheirMessageAreasOnTheDrawer)
    {
        onUi([this] {
            start();
            showView(14);
            expectRows({
                { "securedPicture", { 194, 136, 408, 146 }, "" },
                { "securedClose", { 663, 50, 66, 69 }, "" },
                { "securedOk", { 570, 340, 130, 60 }, "w0315" },
                { "securedMoveHoop", { 102, 341, 70, 65 }, "w0135" },
            });
            showView(20);
            expectRows({
                { "outsideMessage", { 135, 95, 529, 233 }, "" },
                { "outsideBlink", { 93, 330, 83, 88 }, "" },
                { "outsideOk", { 570, 340, 130, 60 }, "w0315" },
                { "outsideCancel", { 437, 340, 130, 60 }, "w0266" },
                { "outsideClose", { 663, 50, 66, 69 }, "" },
            });
            showView(16);
            expectRows({
                { "nextOutsideMessage", { 181, 94, 425, 235 }, "" },
                { "nextOutsideClose", { 663, 50, 66, 69 }, "" },
                { "nextOutsideOk", { 570, 340, 130, 60 }, "w0315" },
            });
            showView(15);
            expectRows({
                { "finishedSide", { 716, 0, 84, 480 }, "" },
                { "finishedSideLayerMode", { 24, 272, 37, 20 }, "" },
                { "finishedResult", { 84, 0, 646, 480 }, "" },
                { "finishedPanel", { 0, 0, 646, 480 }, "" },
                { "finishedEndless", { 551, 390, 70, 65 }, "w4583" },
                { "finishedView", { 52, 75, 208, 310 }, "" },
                { "finishedSecondView", { 370, 75, 208, 310 }, "" },
                { "finishedOk", { 231, 390, 70, 65 }, "w0266" },
                { "finishedStrip", { 0, 75, 69, 326 }, "" },
                { "finishedCrumb", { 90, 14, 60, 43 }, "" },
            });
            showView(4);
            expectRows({
                { "deletionLeave", { 651, 401, 130, 60 }, "w0266" },
            });
            // Style word 0: these act on release without the kit's frame.
            for (const char* name : { "securedClose", "securedOk", "outsideOk", "outsideClose", "nextOutsideClose",
                     "nextOutsideOk" })
                EXPECT_EQ(built(name)->getStyle(), 0) << name;
            EXPECT_NE(built("outsideCancel")->getStyle(), 0) << "cancel keeps its style word";
            // These four areas have the same drawer as their model, so the model does not tell
            // them apart. The style word is checked with it, and further down the tags 4 and 5 of
            // two of them.
            const std::pair<const char*, int> drawn[] = {
                { "outsideMessage", 0x1B00 },
                { "nextOutsideMessage", 0x1E00 },
                { "finishedView", 0x1E00 },
                { "finishedSecondView", 0x9200 },
            };
            for (const auto& [name, style] : drawn) {
                EXPECT_EQ(built(name)->getStyle(), style) << name;
                EXPECT_EQ(built(name)->getPresentationModel(), window->getDrawer()) << name;
            }
            EXPECT_EQ(built("nextOutsideMessage")->getTag(), 4.0F);
            EXPECT_EQ(built("finishedSecondView")->getTag(), 5.0F);
            EXPECT_STREQ(built("finishedSecondView")->getName(), "self");
            EXPECT_EQ(built("nextOutsideBlink")->parent(), built("nextOutsideMessage"));
            EXPECT_NE(built("view15Bar"), nullptr) << "the finished screen's status bar";
        });
    }

    TEST_F(UIMRXEmbroideryStitchOut, TheWarningsBlinkWhileTheirDialogShows)
    {
        onUi([this] {
            start();
            struct SCase {
                int view;
                const char* deck;
                int ticks;
            };
            // Half a blink lasts 18 ticks on view 20 and 20 ticks on view 16. With the number in
            // the table the same loop can test both dialogs.
            const SCase cases[] = { { 20, "outsideBlink", 18 }, { 16, "nextOutsideBlink", 20 } };
            for (const SCase& c : cases) {
                const std::string mark = std::string(c.deck) + "Mark";
                // The empty card draws nothing: the deck shows none.
                const std::string empty = "-";
                showView(c.view);
                EXPECT_EQ(showing(c.deck), mark) << c.view;
                for (int period = 0; period < 3; ++period) {
                    // One tick short of the half the deck must not have changed, and the next tick
                    // must turn it. With 18 that is 17 ticks and 1. Periods 0 and 2 turn the mark
                    // off, period 1 turns it on again.
                    ticks(c.ticks - 1);
                    EXPECT_EQ(showing(c.deck), period % 2 == 0 ? mark : empty) << c.view << " not yet";
                    ticks(1);
                    EXPECT_EQ(showing(c.deck), period % 2 == 0 ? empty : mark) << c.view << " turned";
                }
            }
        });
    }

    TEST_F(UIMRXEmbroideryStitchOut, TheSecuredBeginDialogMovesTheHoopToPositionZeroByMessage)
    {
        // The message types have to be registered before the recorder listens for one of them.
        EBYI::registerMessages();
        std::unique_ptr<CRecorder<EBYI::CMsgEBYMoveHoopToDefinedPosition>> defined;
        runOn(peer, [&] {
            defined = std::make_unique<CRecorder<EBYI::CMsgEBYMoveHoopToDefinedPosition>>(
                [](const auto& m) { return "defined " + std::to_string(m.getPositionId()); });
        });
        onUi([&] {
            start();
            showView(14);
            press("securedMoveHoop");
        });
        // Read on the peer thread, where the recorder lives. The whole list is compared, so a
        // second message from the same press would fail the test as well as a wrong position.
        runOn(peer, [&] {
            EXPECT_EQ(defined->take(), (std::vector<std::string> { "defined 0" }));
            defined.reset();
        });
    }

    // The stitch-type dialog and the endless embroidery set-up over a square
    // design, the knobs through the recording knob map.
    class UIMRXEmbroideryStitchSettings : public UIMRXEmbroideryStitchOut {
    protected:
        void startWithDesign()
        {
            // The recording knob map is in place before start(), so that the pushes of the first
            // screens are recorded as well.
            knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
            start();
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            // Five points for a square: the last returns to the first corner and closes it. The
            // sides run from 100 to 899, that is 799 long.
            for (const auto& [x, y] : { std::pair { 100, 100 }, { 899, 100 }, { 899, 899 }, { 100, 899 }, { 100, 100 } })
                stitches->addStitch(static_cast<float>(x), static_cast<float>(y), 0);
            MMU::CRcPtr<UEPI::ICombinedDesign> combined(UEPI::IUepMGR::getInstance()->createCombinedDesign());
            ASSERT_NE(combined->addDesignFromStitches(access, 0), nullptr);
            // The design has to be in the document before it can be selected by its index.
            // settings() and the scale check ask for the selected design's share, so without the
            // selection they would have nothing to read.
            window->getDocument()->replaceCombinedDesign(combined.get());
            window->getDocument()->selectDesign(0);
            drain();
        }
        // The tree goes before the knob map its pushes record into.
        void endWithKnobs()
        {
            // Three separate jobs: what deinit() queues runs before endApp(), and the knob map is
            // still there when the tree pops its knobs. These tests close with this method in
            // place of a plain endApp().
            onUi([&] { app->deinit(); });
            onUi([&] { endApp(); });
            onUi([&] { knobs.reset(); });
        }
        // A widget without a text provider, or a provider without text, reads as empty, so the
        // comparison with the expected label fails instead of reading through null.
        std::string text(const std::string& name) const
        {
            UIF::IUIFTextProvider* provider = built(name)->getPresentationModel()->getTextProvider();
            return provider != nullptr && provider->getText() != nullptr ? provider->getText() : "";
        }
        void pressTimes(const std::string& name, int times)
        {
            for (int i = 0; i < times; ++i)
                press(name);
        }
        // Reads what the document holds, not what the dialog has pending. The test of OK and the
        // other ways out rests on that difference: the labels show the pending values, this the
        // ones handed over.
        const UEPI::CRecalculationSettings& settings() const
        {
            UICEby::CUICEbyCombinedDesign* document = window->getDocument();
            return document->findShareOf(document->getSelectedDesign())->getRecalculationSettings();
        }
        // Serves as a measure of whether OK handed the document something: an unchanged count
        // means that no step was made.
        std::int32_t undos() const { return window->getDocument()->getUndoControl()->getUndoCount(); }
        std::size_t count(const std::string& prefix) const
        {
            // A line counts when it begins with the prefix, so "push 2" does not count "pop 2 of
            // push 2", although the same words stand in it.
            return static_cast<std::size_t>(std::count_if(knobs->log.begin(), knobs->log.end(),
                [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
        }
        std::unique_ptr<test::CKnobApp> knobs;
    };

    TEST_F(UIMRXEmbroideryStitchSettings, TheStitchTypeDialogHoldsItsEditsBackUntilOk)
    {
        onUi([this] {
            startWithDesign();
            const float length = settings().lengthLimit;
            const float factor = settings().factor;
            showView(24);
            EXPECT_EQ(showing("viewDeck"), "view24Card");
            ticks(10); // the crumb's slide in
            expectRows({
                { "stitchTypeCancel", { 520, 400, 130, 60 }, "w0266" },
                { "stitchTypeOk", { 650, 400, 130, 60 }, "w0315" },
                { "stitchTypeLengthDeck", { 134, 0, 553, 118 }, "" },
                { "stitchTypeSwitch", { 23, 56, 105, 60 }, "w4654" },
                { "stitchTypeClose", { 734, 0, 66, 69 }, "" },
                { "stitchTypeDialogCrumb", { 90, 10, 60, 51 }, "" },
                { "stitchTypeCrumb", { 0, 0, 60, 43 }, "w0154" },
                { "stitchTypePercentDial", { 325, 210, 140, 70 }, "w4744" },
                { "stitchTypePercentMinus", { 255, 210, 70, 70 }, "w4724" },
                { "stitchTypePercentIcon", { 101, 194, 115, 102 }, "w0154" },
            });
            EXPECT_EQ(built("stitchTypeClose")->getStyle(), 0);
            EXPECT_EQ(showing("stitchTypeLengthDeck"), "stitchTypeLengthOff") << "the switch off: inactive pictures";
            EXPECT_EQ(text("stitchTypePercentText"), "100 %");
            // The bounds, the repeat and the dials' reset.
            press("stitchTypeSwitch");
            EXPECT_EQ(showing("stitchTypeLengthDeck"), "stitchTypeLengthOn");
            expectRows({
                { "stitchTypeLengthDial", { 98, 23, 140, 70 }, "w4744" },
                { "stitchTypeLengthText", { 51, 10, 81, 51 }, "w4744" },
                { "stitchTypeLengthMinus", { 28, 23, 70, 70 }, "w4724" },
                { "stitchTypeLengthPlus", { 238, 23, 70, 70 }, "w4724" },
            });
            EXPECT_EQ(text("stitchTypeLengthText"), "8.0 mm");
            // More presses than needed, to run into the limit: 8.0 mm down to 0.5 mm in steps of
            // 0.1 takes 75, so the last 5 of the 80 must change nothing. Going up to 12.7 mm takes
            // 122 of the 130.
            pressTimes("stitchTypeLengthMinus", 80);
            EXPECT_EQ(text("stitchTypeLengthText"), "0.5 mm");
            pressTimes("stitchTypeLengthPlus", 130);
            EXPECT_EQ(text("stitchTypeLengthText"), "12.7 mm");
            press("stitchTypeLengthDial");
            EXPECT_EQ(text("stitchTypeLengthText"), "8.0 mm");
            // The same with steps of 1 %: 75 presses lead from 100 % to 25 %, and 275 from there
            // to 300 %, so 80 and 280 both overshoot by 5.
            pressTimes("stitchTypePercentMinus", 80);
            EXPECT_EQ(text("stitchTypePercentText"), "25 %");
            pressTimes("stitchTypePercentPlus", 280);
            EXPECT_EQ(text("stitchTypePercentText"), "300 %");
            press("stitchTypePercentDial");
            EXPECT_EQ(text("stitchTypePercentText"), "100 %");
            for (const char* name : { "stitchTypeLengthMinus", "stitchTypePercentPlus" })
                EXPECT_EQ(clickable(name)->getRepeatMode(), UIF::CUIFClickable::eRepeatAuto) << name;
            // Every way out but OK drops the edits: the document keeps its values.
            for (const char* out : { "stitchTypeCancel", "stitchTypeClose", "stitchTypeDialogCrumb" }) {
                showView(24);
                // In the first round the dialog is still open and its switch on, while later
                // rounds reopen it with the switch off. Pressing without asking would turn it off
                // in the first round.
                if (showing("stitchTypeLengthDeck") == "stitchTypeLengthOff")
                    press("stitchTypeSwitch");
                press("stitchTypeLengthMinus");
                press("stitchTypePercentPlus");
                press(out);
                EXPECT_FALSE(settings().forced) << out;
                EXPECT_EQ(settings().lengthLimit, length) << out;
                EXPECT_EQ(settings().factor, factor) << out;
                // By way of view 0, so that the dialog is left and opened anew. The labels must
                // then come from the document again, with no trace of the dropped edits.
                showView(0);
                showView(24);
                EXPECT_EQ(showing("stitchTypeLengthDeck"), "stitchTypeLengthOff") << out << ": reopened";
                EXPECT_EQ(text("stitchTypePercentText"), "100 %") << out << ": reopened";
            }
            // OK with nothing changed hands nothing; OK after edits hands them.
            const std::int32_t before = undos();
            // The dialog was just reopened and nothing was touched, so OK must not leave an undo
            // step that would do nothing.
            press("stitchTypeOk");
            EXPECT_EQ(undos(), before) << "nothing changed";
            showView(24);
            // One edit of each sort: the switch on, 8.0 - 0.1 = 7.9 mm, and 100 - 1 = 99 %, which
            // the document holds as the factor 0.99.
            press("stitchTypeSwitch");
            press("stitchTypeLengthMinus");
            press("stitchTypePercentMinus");
            press("stitchTypeOk");
            EXPECT_TRUE(settings().forced);
            // Compared with a tolerance, since stepping by 0.1 in floating point need not hit 7.9
            // to the last bit.
            EXPECT_FLOAT_EQ(settings().lengthLimit, 7.9F);
            EXPECT_FLOAT_EQ(settings().factor, 0.99F);
            showView(0);
            showView(24);
            EXPECT_EQ(showing("stitchTypeLengthDeck"), "stitchTypeLengthOn") << "reopened on the design's values";
            EXPECT_EQ(text("stitchTypeLengthText"), "7.9 mm");
            EXPECT_EQ(text("stitchTypePercentText"), "99 %");
        });
        endWithKnobs();
    }

    TEST_F(UIMRXEmbroideryStitchSettings, TheKnobsFollowTheShownDialsAndEveryPushIsPoppedOnLeaving)
    {
        onUi([this] {
            startWithDesign();
            knobs->log.clear();
            showView(24);
            // The full list is compared: opening the dialog with its switch off pushes the
            // factor's dial on knob 2 and nothing on knob 1.
            EXPECT_EQ(knobs->log, (std::vector<std::string> { "push 2 value 0/1" })) << "the switch off: no length knob";
            press("stitchTypeSwitch");
            EXPECT_EQ(knobs->log.back(), "push 1 value 0/0") << "the live length dial shows";
            press("stitchTypeSwitch");
            EXPECT_EQ(knobs->log.back(), "pop 1 of push 1 value 0/0");
            press("stitchTypeSwitch");
            // The log is emptied with the length dial shown, so both knobs carry a push when the
            // view changes. The next screen must pop both and push its own two.
            knobs->log.clear();
            showView(27);
            EXPECT_EQ(count("pop 1 of push 1"), 1U);
            EXPECT_EQ(count("pop 2 of push 2"), 1U);
            EXPECT_EQ(count("push 1 value 0/1"), 1U) << "the repeats on knob 1";
            EXPECT_EQ(count("push 2 value 0/1"), 1U) << "the spacing on knob 2";
            // Ten visits of both screens leave both stacks as they were.
            showView(0);
            knobs->log.clear();
            for (int visit = 0; visit < 10; ++visit) {
                showView(24);
                showView(0);
                showView(27);
                showView(0);
            }
            EXPECT_EQ(count("push 1"), count("pop 1"));
            EXPECT_EQ(count("push 2"), count("pop 2"));
            // Equal counts would also hold with no push at all, so the number is fixed too. Ten
            // visits to two screens, with one push on knob 2 at each, make 20.
            EXPECT_EQ(count("push 2"), 20U);
        });
        endWithKnobs();
    }

    TEST_F(UIMRXEmbroideryStitchSettings, TheEndlessSetUpStartsFromTheFittingRepeatsAndTogglesItsMarkers)
    {
        onUi([this] {
            startWithDesign();
            showView(27);
            EXPECT_EQ(showing("viewDeck"), "view27Card");
            ticks(10); // the crumb's slide in
            EXPECT_EQ(helpOf(built("view27Card")), "t129");
            // The eight points run clockwise around the preview: 1 top left, 3 top right, 5 bottom
            // right and 7 bottom left, with the even ones in the middle of the sides.
            expectRows({
                { "endlessPreview", { 222, 129, 186, 267 }, "" },
                { "endlessScaleSwitch", { 570, 205, 210, 70 }, "w4625" },
                { "endlessPoint1Button", { 160, 68, 60, 60 }, "w4656" },
                { "endlessPoint2Button", { 286, 68, 60, 60 }, "w4656" },
                { "endlessPoint3Button", { 410, 68, 60, 60 }, "w4656" },
                { "endlessPoint4Button", { 410, 235, 60, 60 }, "w4656" },
                { "endlessPoint5Button", { 410, 399, 60, 60 }, "w4656" },
                { "endlessPoint6Button", { 286, 399, 60, 60 }, "w4656" },
                { "endlessPoint7Button", { 160, 399, 60, 60 }, "w4656" },
                { "endlessPoint8Button", { 160, 235, 60, 60 }, "w4656" },
                { "endlessRepeatsMinus", { 500, 65, 70, 70 }, "w5180" },
                { "endlessRepeatsPlus", { 710, 65, 70, 70 }, "w5179" },
                { "endlessRepeatsLabel", { 52, 8, 81, 54 }, "w4744" },
                { "endlessSpacingLabel", { 54, 6, 80, 59 }, "w4744" },
                { "endlessCrumb", { 0, 0, 60, 43 }, "w4724" },
                { "endlessClose", { 734, 0, 66, 69 }, "" },
            });
            UICEby::CUICEbyEndlessEby* endless = window->getEndlessEby();
            EXPECT_EQ(built("endlessPreview")->getStyle(), 0x1008) << "the drawing options and the clickable's fire-on-press bit";
            EXPECT_STREQ(built("endlessPreview")->getName(), "self");
            EXPECT_EQ(built("endlessPreview")->getPresentationModel(), endless->getModelFillHoop());
            EXPECT_EQ(built("endlessClose")->getStyle(), 0);
            EXPECT_NE(built("view27Bar"), nullptr);
            EXPECT_TRUE(built("endlessScaleSwitch")->isEnabled()) << "the design may be scaled";
            // The repeats: at most the model's maximum, never above 80; the dial
            // gives the opening value back.
            UIF::CUIFValueModel* repeats = endless->getRepeatCountModel();
            // The fitting count depends on hoop and design, so the test takes the opening value
            // instead of a fixed number and builds the expected label from it.
            const float opening = repeats->getValue();
            EXPECT_LE(repeats->getMax(), 80.0F);
            EXPECT_EQ(text("endlessRepeatsLabel"), std::to_string(static_cast<int>(opening)) + " x");
            // The maximum is at most 80, so 90 presses at one repeat each surely reach it,
            // whatever it is, and the presses left over must have no effect.
            pressTimes("endlessRepeatsPlus", 90);
            EXPECT_EQ(repeats->getValue(), repeats->getMax());
            press("endlessRepeatsDial");
            EXPECT_EQ(repeats->getValue(), opening);
            // The spacing in tenths, shown in millimetres.
            EXPECT_EQ(text("endlessSpacingLabel"), "0.0 mm");
            press("endlessSpacingPlus");
            EXPECT_EQ(text("endlessSpacingLabel"), "0.1 mm");
            press("endlessSpacingPlus");
            EXPECT_EQ(text("endlessSpacingLabel"), "0.2 mm");
            press("endlessSpacingMinus");
            EXPECT_EQ(text("endlessSpacingLabel"), "0.1 mm");
            press("endlessSpacingDial");
            EXPECT_EQ(text("endlessSpacingLabel"), "0.0 mm");
            // The markers: 5 and 7 set at opening; a press toggles one.
            for (int point = 1; point <= 8; ++point) {
                const std::string name = "endlessPoint" + std::to_string(point) + "Button";
                EXPECT_EQ(built(name)->isSelected(), point == 5 || point == 7) << name;
            }
            // Point 3 was off and point 5 on, so both directions of the toggle are tested. The
            // model of point 3 is read too, since the button's look alone would not show that the
            // marker is set.
            press("endlessPoint3Button");
            press("endlessPoint5Button");
            EXPECT_TRUE(built("endlessPoint3Button")->isSelected());
            EXPECT_FALSE(built("endlessPoint5Button")->isSelected());
            EXPECT_EQ(endless->getMarkerModel(3)->getValue(), 1.0F);
            // OK with the scale switch off hands the document no scaling.
            const float scale =
                window->getDocument()->findShareOf(window->getDocument()->getSelectedDesign())->getUniformPercent();
            press("endlessOk");
            EXPECT_EQ(window->getDocument()->findShareOf(window->getDocument()->getSelectedDesign())->getUniformPercent(),
                scale);
            // Switched on with a fitting factor of 1, OK hands nothing either.
            showView(0);
            showView(27);
            const std::int32_t before = undos();
            press("endlessScaleSwitch");
            EXPECT_EQ(endless->getScaleToFillModel()->getValue(), 1.0F);
            // A precondition of the case: with a fitting factor other than 1, OK would have a
            // scaling to hand over and the unchanged undo count below would mean nothing.
            ASSERT_EQ(endless->computeFillScale(), 1.0F);
            press("endlessOk");
            EXPECT_EQ(undos(), before);
        });
        endWithKnobs();
    }

    // The colour-layer selector's decks and steppers over plain models.
    class UIMRXEmbroideryStitchOutLayers : public test::CScreenTableFixture {
    protected:
        // Builds the generated tree over a binder that hands out plain models, so the tests set
        // values directly, with no embroidery behind them. A single one-coloured background face
        // is enough, as these tests compare no pictures.
        void SetUp() override { setUpTree({ { "SWGBACKGROUND", 800, 480, 0x3C, 0x8C, 0x3C } }, buildEmbroidery); }
        // The deck knows its card's widget but not the name, so the name is found by searching the
        // binder's index for the same pointer. "none" means no deck or no shown card, "unnamed" a
        // card that is not in the index.
        std::string shown(const char* name) const
        {
            auto* d = dynamic_cast<UIF::CUIFCardDeck*>(binder[name]);
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "none";
            for (const auto& [key, widget] : binder.index)
                if (widget == d->getCurrentCard()->getWidget())
                    return key;
            return "unnamed";
        }
        // A touch at the button's centre through the kit's hit test.
        UIF::CUIFClickable* reached(const char* name)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(binder[name]);
            // A button that is not built or not clickable fails here and comes back as null, so
            // press() then taps nothing. When another widget covers the centre, the check fails
            // but the button is still returned.
            EXPECT_NE(button, nullptr) << name;
            if (button != nullptr) {
                EXPECT_EQ(test::clickableAt(root, centreOf(*button)), button) << name;
            }
            return button;
        }
        void press(const char* name)
        {
            if (UIF::CUIFClickable* button = reached(name))
                tap(*button);
        }
    };

    TEST_F(UIMRXEmbroideryStitchOutLayers, TheTypeIconFollowsTheLayerTypeTheLabelsItsBrightnessAndBastingItsPicture)
    {
        onUi([this] {
            show();
            binder.model(embroidery::eViewNumber)->setMax(40.0F);
            binder.model(embroidery::eViewNumber)->setValue(7.0F);
            drain();
            // The list hands the deck its item's model: a plain one stands in.
            auto* type = new UIF::CUIFDefaultValueModel();
            type->setMax(100.0F);
            dynamic_cast<UIF::CUIFCardDeck*>(binder["stopLayerTypeDeck"])->setValueModel(type);
            // The number in the card's name is the layer type. The values jump up and down, so
            // that a deck that counted cards instead of looking up the type would fail.
            const std::pair<float, const char*> types[] = {
                { 0, "stopLayerType0" },
                { 9, "stopLayerType9" },
                { 20, "stopLayerType20" },
                { 22, "stopLayerType22" },
                { 5, "stopLayerType5" },
            };
            for (const auto& [value, card] : types) {
                type->setValue(value);
                drain();
                EXPECT_EQ(shown("stopLayerTypeDeck"), card) << value;
            }
            // Types without a card of their own must leave the deck with none, and not with the
            // card shown for the value before.
            for (float other : { 10.0F, 15.0F, 23.0F }) {
                type->setValue(other);
                drain();
                const std::string card = shown("stopLayerTypeDeck");
                EXPECT_EQ(card, "none") << other;
            }
            UIF::CUIFDefaultValueModel* basting = binder.model(embroidery::eStopBasting);
            // Here the value is the picture's number: 0 none, 1 first, 2 second. They are set out
            // of order, and every step changes the card.
            const std::pair<float, const char*> bastings[] = {
                { 2, "stopBastingSecond" },
                { 0, "stopBastingNone" },
                { 1, "stopBastingFirst" },
            };
            for (const auto& [value, card] : bastings) {
                basting->setValue(value);
                drain();
                EXPECT_EQ(shown("stopBastingDeck"), card) << value;
            }
            UIF::CUIFDefaultValueModel* bright = binder.model(embroidery::eStopBright);
            bright->setValue(1.0F);
            drain();
            EXPECT_EQ(shown("stopLayerColourDeck"), "stopLayerBright");
            bright->setValue(0.0F);
            drain();
            EXPECT_EQ(shown("stopLayerColourDeck"), "stopLayerDark");
        });
    }

    TEST_F(UIMRXEmbroideryStitchOutLayers, ThePreviousAndNextButtonsStopAtTheFirstAndTheLastLayerAndRepeatWhileHeld)
    {
        onUi([this] {
            show();
            binder.model(embroidery::eViewNumber)->setMax(40.0F);
            binder.model(embroidery::eViewNumber)->setValue(7.0F);
            drain();
            UIF::CUIFDefaultValueModel* layer = binder.model(embroidery::eStopLayer);
            // With a maximum of 3 there are four layers, 0 to 3. From 1 the first press of
            // previous reaches 0 and the second must stay there; the five presses of next reach 3
            // with two to spare.
            layer->setMax(3.0F);
            layer->setValue(1.0F);
            press("stopPrevious");
            EXPECT_EQ(layer->getValue(), 0.0F);
            press("stopPrevious");
            EXPECT_EQ(layer->getValue(), 0.0F) << "no wrap below the first";
            for (int i = 0; i < 5; ++i)
                press("stopNext");
            EXPECT_EQ(layer->getValue(), 3.0F) << "no wrap above the last";
            // Held: a step on the press, the first repeat after 9 ticks, then every 7.
            layer->setValue(0.0F);
            UIF::CUIFClickable* next = reached("stopNext");
            ASSERT_NE(next, nullptr);
            const PegPoint at = centreOf(*next);
            touchAt(at, PegMessage::pointerDown);
            // The waits add up from the touch: value 1 at tick 0 and still at tick 8, 2 at tick 9,
            // 3 at tick 16. At tick 23 a repeat is due again, but the maximum holds the value at
            // 3.
            const std::pair<int, float> held[] = { { 0, 1.0F }, { 8, 1.0F }, { 1, 2.0F }, { 7, 3.0F }, { 7, 3.0F } };
            for (const auto& [wait, expected] : held) {
                for (int tick = 0; tick < wait; ++tick) {
                    queue->timerTick();
                    drain();
                }
                EXPECT_EQ(layer->getValue(), expected) << "after " << wait << " more ticks";
            }
            touchAt(at, PegMessage::pointerUp);
        });
    }

    // A view shown on the generated tree and drawn once its faders and
    // blinks have run 12 ticks.
    class CStitchOutFrameFixture : public test::CScreenTableFixture {
    protected:
        void draw(float view)
        {
            binder.model(embroidery::eViewNumber)->setValue(view);
            drain();
            // Twelve ticks stay below half a blink of the warnings, 18 on view 20 and 20 on view
            // 16, so the mark is still on when the frame is drawn.
            for (int tick = 0; tick < 12; ++tick) {
                queue->timerTick();
                drain();
            }
            paint();
        }
        bool matches(const char* name) const
        {
            // The rectangle's last row and column belong to it, so 0 to 799 by 0 to 479 is the
            // whole 800 x 480 screen. The name picks the reference frame in the directory.
            return platform::testing::matchesReference(*screen, PegRect(0, 0, 799, 479), name, ZEL_UIMRX_REFERENCE_DIR);
        }
    };

    // The frames of the stitch-stopped screen, the stitch-type dialog with
    // its switch on and the endless embroidery set-up, on placeholder faces.
    class UIMRXEmbroideryStitchOutFrames : public CStitchOutFrameFixture {
    protected:
        void SetUp() override
        {
            // A face is a name, a size and one flat colour in red, green and blue. The colours
            // differ between the kinds of control, so a single sampled pixel tells which face lies
            // on top there.
            setUpTree({ { "SWGBACKGROUND", 800, 480, 0xF0, 0xF0, 0xF0 },
                          { "PANELMAINMENUHOMEEMBROIDERYSTITCHOUTBIG", 800, 480, 0xDC, 0xDC, 0xC8 },
                          { "PANELIDIALOGBIG", 800, 480, 0xC8, 0xDC, 0xDC },
                          { "BUTTONIDIALOGSMALLNORMAL", 70, 65, 0x3C, 0x8C, 0x3C },
                          { "COLORSELECTORNAMEMEDIUM", 240, 60, 0x8C, 0x3C, 0x8C },
                          { "BUTTONIDIALOGVALUEEDITDIALNORMALTOP", 140, 70, 0x3C, 0x3C, 0x8C },
                          { "BUTTONIDIALOGVALUEEDITTOGGLENORMALMINUS", 70, 70, 0x8C, 0x8C, 0x3C },
                          { "BUTTONIDIALOGVALUEEDITTOGGLENORMALPLUS", 70, 70, 0x3C, 0x8C, 0x8C },
                          { "BUTTONPANELMARKERNORMAL", 60, 60, 0xC8, 0x50, 0x50 },
                          { "BUTTONPANELCONFIRMATIONBIGNORMAL", 130, 60, 0x50, 0xC8, 0x50 },
                          { "BUTTONPANELCANCELATIONBIGNORMAL", 130, 60, 0x50, 0x50, 0xC8 } },
                buildEmbroidery);
        }
        // Red, green and blue of a face put together in one number: 0x3C, 0x8C, 0x3C of the small
        // dialog button is 0x3C8C3C. These constants must follow a change of the faces above.
        static constexpr std::uint32_t kTool = 0x3C8C3Cu;
        static constexpr std::uint32_t kDial = 0x3C3C8Cu;
        static constexpr std::uint32_t kMarker = 0xC85050u;
    };

    TEST_F(UIMRXEmbroideryStitchOutFrames, TheStitchStoppedStitchTypeAndEndlessFrames)
    {
        onUi([&] {
            show();
            draw(7);
            // The sample point is the sum of the nested places plus 5 pixels: column 634, button 2
            // and 5 give x = 641, and 61 + 5 gives y = 66.
            EXPECT_EQ(pixel(634 + 2 + 5, 61 + 5), kTool) << "the strip's first button in its column";
            EXPECT_EQ(pixel(634 + 2 + 5, 61 + 325 + 5), kTool) << "the single-colour switch, sixth down";
            EXPECT_TRUE(matches("embroidery_view07"));
            // The switch is set before view 24 is drawn, because the dial that is sampled belongs
            // to the card for the switch on.
            UIF::CUIFDefaultValueModel* on = binder.model(embroidery::eStitchTypeOn);
            on->setMax(1.0F);
            on->setValue(1.0F);
            draw(24);
            EXPECT_EQ(pixel(93 + 134 + 98 + 10, 67 + 23 + 35), kDial) << "the live length dial";
            EXPECT_TRUE(matches("embroidery_view24_on"));
            draw(27);
            for (const auto& [x, y] : { std::pair { 160, 68 }, { 286, 68 }, { 410, 68 }, { 410, 235 }, { 410, 399 },
                     { 286, 399 }, { 160, 399 }, { 160, 235 } })
                EXPECT_EQ(pixel(x + 2, y + 2), kMarker) << "reference point at " << x << ", " << y;
            EXPECT_TRUE(matches("embroidery_view27"));
        });
    }

    // The stitch-out screen with its status bar and the four stitch-out
    // dialogs, on placeholder faces of their own.
    class UIMRXEmbroideryStitchOutDialogFrames : public CStitchOutFrameFixture {
    protected:
        void SetUp() override
        {
            // Levels 5 and 4 have faces of different colours, red 0xC85050 and blue 0x5050C8, so a
            // deck that is one level too low would be noticed in the sampled pixels.
            setUpTree({ { "PANELMAINMENUHOMEEMBROIDERYSTITCHOUTBIG", 800, 480, 0xDC, 0xDC, 0xC8 },
                          { "PANELMAINMENUHOMEEMBROIDERYSTITCHOUTNORMAL", 84, 480, 0xB4, 0xB4, 0xA0 },
                          { "PANELSTATUSBARBACKGROUNDNOBUTTON", 80, 480, 0x64, 0x64, 0x78 },
                          { "ICONSTATUSBARTHREADTENSIONALTERNATE05", 50, 30, 0xC8, 0x50, 0x50 },
                          { "ICONSTATUSBARTHREADTENSIONALTERNATE04", 50, 30, 0x50, 0x50, 0xC8 },
                          { "PROGRESSBARSTITCHOUTSMALLBACKGROUND", 338, 38, 0x8C, 0x8C, 0x8C },
                          { "BUTTONIDIALOGSMALLNORMAL", 70, 65, 0x3C, 0x8C, 0x3C },
                          { "BUTTONPANELBREADCRUMBFIRST", 60, 43, 0x8C, 0x3C, 0x8C },
                          { "PANELPOPUPNORMAL", 800, 480, 0xC8, 0xDC, 0xDC },
                          { "ICON_06_053_01ALTERNATE", 408, 146, 0xA0, 0x78, 0x50 },
                          { "BUTTONPANELCLOSENORMAL", 74, 70, 0x50, 0x50, 0x50 },
                          { "EXCLAMATION", 113, 99, 0xF0, 0xC8, 0x00 },
                          { "PANELMAINMENUHOMEEMBROIDERYSTITCHOUTALTERNATE02", 646, 480, 0xE6, 0xE6, 0xD2 },
                          { "BUTTONPANELCONFIRMATIONBIGNORMAL", 130, 60, 0x50, 0xC8, 0x50 },
                          { "BUTTONPANELCANCELATIONBIGNORMAL", 130, 60, 0x50, 0x50, 0xC8 } },
                buildEmbroidery);
        }
        static constexpr std::uint32_t kLevel5 = 0xC85050u;
        static constexpr std::uint32_t kMark = 0xF0C800u;
        static constexpr std::uint32_t kConfirm = 0x50C850u;
    };

    TEST_F(UIMRXEmbroideryStitchOutDialogFrames, TheStitchOutScreenAndItsDialogs)
    {
        onUi([&] {
            show();
            // No deviation from the default tension: the middle level, 5.
            UIF::CUIFDefaultValueModel* level = binder.model(embroidery::eBarTensionLevel);
            level->setMin(-100.0F);
            level->setMax(100.0F);
            level->setValue(0.0F);
            draw(8);
            // The picture sits inside the deck's place (14, 31, 50 x 30),
            // inset by the look's margin.
            for (const auto& [x, y] : { std::pair { 16, 33 }, { 61, 33 }, { 16, 58 }, { 61, 58 } })
                EXPECT_EQ(pixel(x, y), kLevel5) << "tension level 5 at " << x << ", " << y;
            // The deck covers x 14 to 63 and y 31 to 60. These four points lie one pixel outside,
            // left, right, above and below, so a picture even slightly too large or displaced
            // would be caught.
            for (const auto& [x, y] : { std::pair { 13, 45 }, { 64, 45 }, { 38, 30 }, { 38, 61 } })
                EXPECT_NE(pixel(x, y), kLevel5) << "outside the level's place at " << x << ", " << y;
            EXPECT_TRUE(matches("embroidery_view08"));
            draw(14);
            EXPECT_EQ(pixel(570 + 5, 340 + 5), kConfirm) << "the OK button";
            EXPECT_TRUE(matches("embroidery_view14"));
            draw(20);
            EXPECT_EQ(pixel(93 + 40, 330 + 40), kMark) << "the warning mark, shown first";
            EXPECT_TRUE(matches("embroidery_view20"));
            draw(16);
            // The mark is placed within the message area, so both places add up: x = 181 + 156 +
            // 50 = 387, y = 94 + 68 + 50 = 212.
            EXPECT_EQ(pixel(181 + 156 + 50, 94 + 68 + 50), kMark) << "the mark inside the message area";
            EXPECT_TRUE(matches("embroidery_view16"));
            draw(15);
            EXPECT_TRUE(matches("embroidery_view15"));
        });
    }

} // namespace
} // namespace UIMRX
