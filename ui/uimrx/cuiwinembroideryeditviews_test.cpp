// The edit view's design views, its design stack and its tool panel over the
// real embroidery sub-application: zooming between the small and the big
// view, the stack's navigation and swipe delete, the tool panel's slides and
// the tool pages' navigation, knob modes and knob pushes.
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/istitchiterator.h"
#include "embroidery/uepi/iuepmgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/uiceby/cmodeldesigntransformation.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uiceby/cuicebymodelincrementknobactions.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

namespace UIMRX {
namespace {

    std::string helpOf(UIF::CUIFWidget* widget)
    {
        const char* help = widget->getHelpId();
        return help != nullptr ? help : "";
    }

    // Confirms every box it is asked to show, and counts them.
    class CConfirmingBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        std::int32_t createAndShow(std::int32_t, const std::string&, const PARI::CParameterPtr&,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            ++shown;
            return UICUtil::IUIWinMsgBox::kResultConfirmed;
        }
        int shown = 0;
    };

    class UIMRXEmbroideryEditViews : public test::CEmbroideryWindowFixture {
    protected:
        // A press and a release at (x, y) relative to the widget.
        void stroke(const std::string& name, std::int16_t x, std::int16_t y)
        {
            UIF::CUIFWidget* widget = built(name);
            ASSERT_NE(widget, nullptr) << name;
            const PegRect r = widget->clipRect();
            PegMessage down(PegMessage::pointerDown, widget, 1);
            down.point = PegPoint { static_cast<std::int16_t>(r.left + 5), static_cast<std::int16_t>(r.top + 5) };
            widget->message(down);
            PegMessage up(PegMessage::pointerUp, widget, 1);
            up.point = PegPoint { static_cast<std::int16_t>(r.left + x), static_cast<std::int16_t>(r.top + y) };
            widget->message(up);
            drain();
        }
        UICEby::CUICEbyCombinedDesign* document() const { return window->getDocument(); }
        // A design of one stitch line from (x, 0); the fixture's document
        // gets its combined design from the module first.
        void addDesign(float x)
        {
            if (document()->getDesignCount() == 0)
                document()->replaceCombinedDesign(UEPI::IUepMGR::getInstance()->createCombinedDesign());
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            stitches->addStitch(x, 0.0F, 0);
            stitches->addStitch(x + 100.0F, 100.0F, 0);
            document()->addDesignFromStitches(access, 0, false);
            drain();
        }
        float zoom() { return value(embroidery::eEditZoom)->getValue(); }
        float saved() { return value(embroidery::eEditSavedZoom)->getValue(); }
        float knobMode() { return window->getIncrementKnobActions()->getValue(); }
        void announce(std::int32_t id, bool on)
        {
            window->getParamAdapter(id)->onParameter(
                PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(on))));
            drain();
        }
        std::unique_ptr<test::CKnobApp> knobs;
    };

    // Places, help ids and drawing options: the design views keep their
    // fire-on-press bit; card 1's views are narrower.
    TEST_F(UIMRXEmbroideryEditViews, TheDesignViewsAndStacksSitWhereTheEditScreensPutThem)
    {
        onUi([&] { start(); });
        onUi([&] {
            struct SPlace {
                const char* name;
                std::int16_t x, y, w, h;
                const char* help;
                std::int32_t style; // -1: not checked
            };
            const SPlace places[] = {
                { "editSmallDesign", 226, 19, 365, 442, "", 0x1608 },
                { "editBigDesign", 161, 19, 432, 442, "", 0x1608 },
                { "editBigOverview", 23, 25, 127, 235, "", 0x1A28 },
                { "editBigHolder", -80, 0, 80, 480, "", -1 },
                { "toolSmallDesign", 226, 19, 271, 442, "", 0x1608 },
                { "toolBigDesign", 161, 19, 336, 442, "", 0x1608 },
                { "toolFrame", 500, 0, 300, 480, "", -1 },
                { "toolClose", 430, 25, 70, 71, "w4860", -1 },
                { "toolGridClose", 114, 0, 66, 69, "w5312", 0 },
                { "toolMoveClose", 114, 0, 66, 69, "", 0 },
                { "editStack", 595, 100, 110, 290, "", -1 },
                { "toolStack", 0, 100, 110, 290, "", -1 },
            };
            for (const SPlace& p : places) {
                UIF::CUIFWidget* widget = built(p.name);
                ASSERT_NE(widget, nullptr) << p.name;
                EXPECT_EQ(widget->getPosition().x, p.x) << p.name;
                EXPECT_EQ(widget->getPosition().y, p.y) << p.name;
                EXPECT_EQ(widget->getWidth(), p.w) << p.name;
                EXPECT_EQ(widget->getHeight(), p.h) << p.name;
                EXPECT_EQ(helpOf(widget), p.help) << p.name;
                if (p.style >= 0) {
                    EXPECT_EQ(widget->getStyle(), p.style) << p.name;
                }
            }
            const std::int16_t itemY[] = { 210, 158, 104, 52, 0 };
            for (int i = 0; i < 5; ++i)
                for (const auto& [prefix, help] :
                    { std::pair { "editStackItem", "w0356" }, { "toolStackItem", "w0163" } }) {
                    UIF::CUIFWidget* item = built(prefix + std::to_string(i));
                    ASSERT_NE(item, nullptr);
                    EXPECT_EQ(item->getPosition().y, itemY[i]) << prefix << i;
                    EXPECT_EQ(helpOf(item), help) << prefix << i;
                }
            EXPECT_STREQ(built("toolSmallDesign")->getName(), "self");
            EXPECT_EQ(built("editSmallDesign")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getDrawer()));
            // One stack a build behind both lists.
            EXPECT_EQ(dynamic_cast<UIF::CUIFList*>(built("toolStack"))->getValueModel(),
                dynamic_cast<UIF::CUIFList*>(built("editStack"))->getValueModel());
        });
    }

    // One table over presses from the small view, each from a fresh entry.
    TEST_F(UIMRXEmbroideryEditViews, ZoomingMovesBetweenTheSmallAndTheBigView)
    {
        onUi([&] { start(); });
        struct SCase {
            const char* what;
            std::vector<const char*> presses;
            int ticks;
            float zoom;
            const char* card;
            float saved;
        };
        const SCase cases[] = {
            { "zoom in", { "editSmallZoomIn" }, 0, 1, "editBigView", 1 },
            { "to the top and stays",
                { "editSmallZoomIn", "editBigZoomIn", "editBigZoomIn", "editBigZoomIn", "editBigZoomIn",
                    "editBigZoomIn" },
                0, 5, "editBigView", 1 },
            { "out at 2", { "editSmallZoomIn", "editBigZoomIn", "editBigZoomOut" }, 0, 1, "editBigView", 1 },
            { "out at 1, before the slide", { "editSmallZoomIn", "editBigBack" }, 3, 0, "editBigView", 1 },
            { "out at 1, after the slide", { "editSmallZoomIn", "editBigBack" }, 11, 0, "editSmallView", 0 },
            { "the small view's zoom out", { "editSmallZoomOut" }, 0, 0, "editSmallView", 0 },
        };
        for (const SCase& c : cases)
            onUi([&] {
                show(30);
                show(6);
                for (const char* name : c.presses)
                    press(name);
                ticks(c.ticks);
                EXPECT_EQ(zoom(), c.zoom) << c.what;
                EXPECT_EQ(showing("editPairDeck"), c.card) << c.what;
                EXPECT_EQ(saved(), c.saved) << c.what;
            });
        onUi([&] {
            // The holder's fader stays registered: from the small view the
            // big one comes without a slide.
            press("editSmallZoomIn");
            EXPECT_EQ(showing("editPairDeck"), "editBigView");
        });
    }

    // The big view's level goes with the tool panel's big view and back:
    // level 3 survives although the pair's range set the saved maximum to 1.
    TEST_F(UIMRXEmbroideryEditViews, TheBigViewsLevelCarriesOverToTheToolPanelsBigView)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(6);
            press("editSmallZoomIn");
            press("editBigZoomIn");
            press("editBigZoomIn");
            ASSERT_EQ(zoom(), 3.0F);
            press("editToolsButton");
            EXPECT_EQ(showing("editModeDeck"), "editToolCard");
            EXPECT_EQ(showing("toolPairDeck"), "toolBigView");
            EXPECT_EQ(saved(), 3.0F);
            EXPECT_EQ(zoom(), 3.0F);
            press("toolBigZoomIn");
            press("toolClose");
            ticks(11);
            EXPECT_EQ(showing("editModeDeck"), "editPlainCard");
            EXPECT_EQ(zoom(), 4.0F);
            EXPECT_EQ(saved(), 4.0F);
        });
    }

    // Pan and move toggle the panning model; undo and redo follow their
    // counters; the size card follows the length unit.
    TEST_F(UIMRXEmbroideryEditViews, ThePanButtonsToggleAndTheSizeCardFollowsTheUnit)
    {
        onUi([&] { start(); });
        onUi([&] {
            addDesign(0);
            show(6);
            press("editSmallZoomIn");
            UIF::CUIFValueModel* panning = value(embroidery::eEditPanning);
            ASSERT_NE(panning, nullptr);
            const float before = panning->getValue();
            press("editBigPanButton");
            const float toggled = panning->getValue();
            EXPECT_NE(toggled, before);
            press("editBigMoveButton");
            EXPECT_EQ(panning->getValue(), before);
            EXPECT_FALSE(built("editSmallUndo")->getPresentationModel()->isEnabled());
            EXPECT_FALSE(built("editSmallRedo")->getPresentationModel()->isEnabled());
            announce(833, false);
            EXPECT_EQ(showing("editBigSize"), "editBigMm");
            announce(833, true);
            EXPECT_EQ(showing("editBigSize"), "editBigInch");
        });
    }

    // With one design neither stack button acts; with two and the whole
    // combination selected only the next one does. A release beside an
    // item deletes the selected design, one inside it does not.
    TEST_F(UIMRXEmbroideryEditViews, TheStackStepsThroughTheDesignsAndASwipeDeletes)
    {
        onUi([&] { start(); });
        onUi([&] {
            addDesign(0);
            show(6);
            UIF::CUIFValueModel* stack = value(embroidery::eEditStack);
            ASSERT_NE(stack, nullptr);
            EXPECT_EQ(stack->getMin(), 0.0F);
            EXPECT_FALSE(built("editNextButton")->getPresentationModel()->isEnabled());
            EXPECT_FALSE(built("editPreviousButton")->getPresentationModel()->isEnabled());
            addDesign(300);
            document()->selectDesign(-1);
            drain();
            EXPECT_EQ(stack->getMin(), -1.0F);
            EXPECT_TRUE(built("editNextButton")->getPresentationModel()->isEnabled());
            EXPECT_FALSE(built("editPreviousButton")->getPresentationModel()->isEnabled());
            press("editNextButton");
            EXPECT_EQ(document()->getSelectedDesignIndex(), 0);

            auto* boxes = new CConfirmingBoxes();
            UICUtil::IUIWinMsgBox::installFactory(boxes);
            stroke("editStackItem1", 50, 30);
            EXPECT_EQ(document()->getDesignCount(), 2) << "released inside";
            stroke("editStackItem1", -40, 30);
            EXPECT_EQ(document()->getDesignCount(), 1) << "released left of the item";
            EXPECT_EQ(boxes->shown, 1) << "the deletion's confirmation";
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
    }

    // Without a design the stack holds its add entry only; with 60 it
    // pages entry by entry and the selected one stays on an item.
    TEST_F(UIMRXEmbroideryEditViews, TheStackKeepsTheSelectedDesignInView)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(6);
            UIF::CUIFValueModel* stack = value(embroidery::eEditStack);
            ASSERT_NE(stack, nullptr);
            EXPECT_EQ(stack->getMin(), stack->getMax()) << "the add entry alone";
            for (int i = 0; i < 60; ++i)
                addDesign(static_cast<float>(i * 10));
            ASSERT_EQ(document()->getDesignCount(), 60);
            auto onAnItem = [&](float entry) {
                UIF::CUIFPresentationModel* model = stack->getItemModel(entry);
                for (int i = 0; i < 5; ++i)
                    if (built("editStackItem" + std::to_string(i))->getPresentationModel() == model)
                        return true;
                return false;
            };
            for (int selected : { 0, 7, 30, 59, 12 }) {
                document()->selectDesign(selected);
                drain();
                EXPECT_TRUE(onAnItem(static_cast<float>(selected))) << selected;
            }
            // Stepping up from the top design reaches the add entry's neighbour.
            document()->selectDesign(58);
            drain();
            press("editNextButton");
            EXPECT_EQ(document()->getSelectedDesignIndex(), 59);
            EXPECT_TRUE(onAnItem(60.0F)) << "the entry above the selection stays in view";
        });
    }

    // The tool panel slides in, and out before card 0 shows, also when
    // closed while it still slides in.
    TEST_F(UIMRXEmbroideryEditViews, TheToolPanelClosesOnlyAfterItsSlideOut)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(6);
            for (int ticksBefore : { 12, 3 }) {
                press("editToolsButton");
                EXPECT_EQ(showing("editModeDeck"), "editToolCard");
                ticks(ticksBefore);
                press("toolClose");
                ticks(9);
                EXPECT_EQ(showing("editModeDeck"), "editToolCard") << ticksBefore;
                ticks(3);
                EXPECT_EQ(showing("editModeDeck"), "editPlainCard") << ticksBefore;
            }
        });
    }

    // One table over the tiles that open a page, with the page's knob mode,
    // its breadcrumb back to the grid and its close button.
    TEST_F(UIMRXEmbroideryEditViews, EachTileOpensItsPageAndEveryPageLeadsBack)
    {
        onUi([&] { start(); });
        onUi([&] {
            addDesign(0);
            document()->selectDesign(0);
            show(6);
            press("editToolsButton");
            ticks(12);
            EXPECT_EQ(showing("toolDeck"), "toolGridCard");
        });
        struct SPage {
            const char* tile;
            const char* help;
            const char* card;
            const char* prefix;
            float mode;
        };
        const SPage pages[] = {
            { "toolMoveTile", "w0147", "toolMoveCard", "toolMove", 0 },
            { "toolRotateTile", "w0148", "toolRotateCard", "toolRotate", 2 },
            { "toolResizeTile", "w5516", "toolResizeCard", "toolResize", -1 },
            { "toolGroupTile", "w5610", "toolGroupCard", "toolGroup", 0 },
            { "toolArrangeTile", "w5611", "toolArrangeCard", "toolArrange", 0 },
            { "toolLetteringButton", "", "toolLetteringCard", "toolLettering", 0 },
        };
        // The tiles low in the grid come into view when the grid is dragged
        // up; the lettering button shows only for a lettering design.
        auto open = [&](const SPage& p) {
            if (built(p.tile)->clipRect().isEmpty())
                drag("toolGrid", 200);
            if (std::string(p.tile) == "toolLetteringButton")
                pressDirect(p.tile);
            else
                press(p.tile);
        };
        for (const SPage& p : pages)
            onUi([&] {
                EXPECT_EQ(helpOf(built(p.tile)), p.help) << p.tile;
                open(p);
                EXPECT_EQ(showing("toolDeck"), p.card) << p.tile;
                EXPECT_EQ(knobMode(), p.mode) << p.tile;
                press(std::string(p.prefix) + "Crumb");
                EXPECT_EQ(showing("toolDeck"), "toolGridCard") << p.tile;
                EXPECT_EQ(knobMode(), -1.0F) << p.tile;
                open(p);
                press(std::string(p.prefix) + "Close");
                ticks(12);
                EXPECT_EQ(showing("editModeDeck"), "editPlainCard") << p.tile;
                press("editToolsButton");
                ticks(12);
                EXPECT_EQ(showing("toolDeck"), "toolGridCard") << "each show starts at the grid";
            });
    }

    // The move page's centre with mode 0 current runs the move mode's own
    // operation; the mirror tiles toggle; the resize page follows 806.
    TEST_F(UIMRXEmbroideryEditViews, TheMovePageTheMirrorTilesAndTheResizeCards)
    {
        onUi([&] { start(); });
        onUi([&] {
            addDesign(0);
            document()->selectDesign(0);
            show(6);
            press("editToolsButton");
            ticks(12);
            announce(806, false);
            press("toolResizeTile");
            EXPECT_EQ(showing("toolResizeDeck"), "toolSeparateCard");
            announce(806, true);
            EXPECT_EQ(showing("toolResizeDeck"), "toolCombinedCard");
            // Linked only above 0.1.
            for (const auto& [scaling, card] : { std::pair { 0.1F, "toolSeparateCard" },
                     std::pair { 0.0F, "toolSeparateCard" }, std::pair { 0.11F, "toolCombinedCard" } }) {
                window->getParamAdapter(806)->onParameter(PARI::CParameterPtr(
                    new PARI::CParameter(static_cast<PARI::PARAM_ID>(806), new PARI::CVariant(scaling))));
                drain();
                EXPECT_EQ(showing("toolResizeDeck"), card) << scaling;
            }
            press("toolResizeCrumb");

            // A plain design: the lettering tile's button stays hidden.
            EXPECT_EQ(built("toolLetteringPanel")->getPresentationModel(), document()->getIsLetteringDesignModel());
            EXPECT_FALSE(built("toolLetteringPanel")->getPresentationModel()->isVisible());

            auto* mirror = dynamic_cast<UIF::CUIFValueButton*>(built("toolMirrorXTile"));
            ASSERT_NE(mirror, nullptr);
            const float before = mirror->getValueModel()->getValue();
            press("toolMirrorXTile");
            EXPECT_NE(mirror->getValueModel()->getValue(), before);
            press("toolMirrorXTile");
            EXPECT_EQ(mirror->getValueModel()->getValue(), before);

            // A moved design comes back to 0 through the value button's reset.
            auto* x = dynamic_cast<UIF::CUIFValueButton*>(built("toolMoveX"));
            ASSERT_NE(x, nullptr);
            press("toolMoveTile");
            ticks(12); // the controls slide in
            x->getValueModel()->setValue(250);
            drain();
            EXPECT_EQ(x->getValueModel()->getValue(), 250.0F);
            press("toolMoveX");
            EXPECT_EQ(x->getValueModel()->getValue(), 0.0F);
            press("toolMoveCentre");
            EXPECT_EQ(knobMode(), 0.0F);
            // With its mode current, the rotate page's step runs the mode's
            // own turn on the selected design: one undo step, a quarter turn.
            press("toolMoveCrumb");
            press("toolRotateTile");
            ticks(12);
            ASSERT_EQ(knobMode(), 2.0F);
            const std::int32_t undos = document()->getUndoControl()->getUndoCount();
            press("toolRotateStep");
            EXPECT_EQ(knobMode(), 2.0F);
            EXPECT_EQ(document()->getUndoControl()->getUndoCount(), undos + 1);
            press("toolRotateCrumb");
            press("toolMoveTile");
            ticks(12);
            // The value labels: their formats over the design's values.
            auto text = [&](const char* name) {
                UIF::IUIFTextProvider* provider = built(name)->getPresentationModel()->getTextProvider();
                return std::string(provider != nullptr && provider->getText() != nullptr ? provider->getText() : "");
            };
            EXPECT_EQ(text("toolMoveXLabel"), "X: 0");
            EXPECT_EQ(text("toolRotateAngleLabel"), "90\260") << "the step turned a quarter";
            EXPECT_EQ(text("toolProportionalSizeLabel"), "100 %");
        });
    }

    // The knob pushes of the tool pages, each with its kind and value per
    // full turn, made with the tree; a page's show pushes, its hide pops.
    TEST_F(UIMRXEmbroideryEditViews, ThePagesPushTheirKnobsWhileShown)
    {
        onUi([&] {
            knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
            start();
        });
        onUi([&] {
            std::vector<std::tuple<std::int16_t, std::int32_t, float>> made;
            // The design moves of the whole tree; the edit card's and its
            // pages' stand together, in build order, among the other screens'.
            std::vector<test::CKnobApp::SPush> moves;
            for (const test::CKnobApp::SPush& push : knobs->pushes)
                if (auto* transform = dynamic_cast<UICEby::CUIActionEbyTransformDesign*>(push.action)) {
                    made.emplace_back(push.code, transform->getKind(), push.perRotation);
                    moves.push_back(push);
                }
            const std::vector<std::tuple<std::int16_t, std::int32_t, float>> expected = {
                { 1, 1, 100.0F }, { 2, 3, 100.0F }, // the edit card
                { 1, 1, 100.0F }, { 2, 3, 100.0F }, // move
                { 1, 6, 60.0F }, { 2, 6, 60.0F }, // rotate
                { 1, 11, 20.0F }, { 2, 14, 20.0F }, // resize, separate
                { 1, 9, 20.0F }, { 2, 9, 20.0F }, // resize, combined
                { 1, 9, 20.0F }, { 2, 9, 20.0F }, // proportional
                { 1, 26, 100.0F }, { 2, 24, 100.0F }, // lettering
            };
            const auto found = std::search(made.begin(), made.end(), expected.begin(), expected.end());
            ASSERT_NE(found, made.end()) << testing::PrintToString(made);
            const test::CKnobApp::SPush& editMove = moves[static_cast<std::size_t>(found - made.begin())];
            // A full turn of knob 1 hands its 100 to the edit card's move:
            // the selected design moves by 100.
            addDesign(0);
            document()->selectDesign(0);
            drain();
            UIF::CUIFValueModel* x = document()->createDesignTransformationModel(0, true);
            x->addRef();
            const float before = x->getValue();
            auto* move = dynamic_cast<UICEby::CUIActionEbyTransformDesign*>(editMove.action);
            move->onIncrement(editMove.perRotation);
            move->execute(nullptr);
            drain();
            EXPECT_EQ(x->getValue(), before + 100.0F);
            x->release();
            show(6);
            press("editToolsButton");
            ticks(12);
            knobs->log.clear();
            press("toolMoveTile");
            EXPECT_EQ(knobs->log, (std::vector<std::string> { "push", "push" }));
            knobs->log.clear();
            // Leaving the edit view with the move page up pops both pushes
            // of each knob, each its own.
            show(30);
            EXPECT_EQ(knobs->log.size(), 4U);
            for (const std::string& entry : knobs->log)
                EXPECT_EQ(entry.rfind("pop ", 0), 0U) << entry;
        });
        onUi([&] { app->deinit(); });
        onUi([&] { endApp(); });
        onUi([&] { knobs.reset(); });
    }

    // Closing the window while the tool panel or the big view's holder
    // slides out leaves nothing that runs afterwards.
    TEST_F(UIMRXEmbroideryEditViews, ClosingTheWindowDuringASlideOutIsClean)
    {
        for (const char* leave : { "toolClose", "editBigBack" })
            onUi([&] {
                start();
                show(6);
                if (std::string(leave) == "toolClose") {
                    press("editToolsButton");
                    ticks(12);
                } else {
                    press("editSmallZoomIn");
                }
                press(leave);
                ticks(2);
                window->close();
                drain();
                ticks(20);
            });
    }

} // namespace
} // namespace UIMRX
