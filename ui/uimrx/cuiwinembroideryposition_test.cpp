// The design file, layer-finished, position check, positioning and border
// embroidery screens: what their buttons run and in which order, over a
// binder whose actions record their binding; and what their bindings are
// and do over the real embroidery sub-application.
#include "embroidery/testing/publishparameter.h"
#include "parameters/pari/paramids.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uiceby/cuiactionebyadddesign.h"
#include "ui/uiceby/cuiactionebydeletedesign.h"
#include "ui/uiceby/cuiactionebynewdesign.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebyendlesseby.h"
#include "ui/uiceby/cuicebymodeldesignstackadd.h"
#include "ui/uiceby/cmodeldesigntransformation.h"
#include "ui/uiceby/cview.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/iuifactiongesturecb.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace UIMRX {
namespace {

    using embroidery::EBinding;

    // An action that writes its binding into a log when run.
    class CLoggedAction : public UIF::IUIFActionCB {
    public:
        CLoggedAction(std::vector<std::int32_t>& log, std::int32_t binding)
            : mLog(log)
            , mBinding(binding)
        {
        }
        void execute(UIF::CUIFWidget*) override { mLog.push_back(mBinding); }

    private:
        std::vector<std::int32_t>& mLog;
        std::int32_t mBinding;
    };

    // Plain models as the recording binder hands them, and one logged
    // action per action binding.
    class CLoggingBinder : public test::CRecordingScreenBinder {
    public:
        ~CLoggingBinder() override
        {
            for (auto& [binding, action] : mActions)
                UIF::dropReference(action);
        }
        UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override
        {
            UIF::IUIFActionCB*& action = mActions[binding];
            if (action == nullptr)
                UIF::assignReference(action, static_cast<UIF::IUIFActionCB*>(new CLoggedAction(log, binding)));
            return action;
        }
        std::vector<std::int32_t> log;

    private:
        std::map<std::int32_t, UIF::IUIFActionCB*> mActions;
    };

    class UIMRXEmbroideryPositionTables : public test::CScreenTableFixture {
    protected:
        void SetUp() override
        {
            setUpTree({ { "SWGBACKGROUND", 800, 480, 0xF0, 0xF0, 0xF0 },
                          { "PANELMAINMENUHOMEEMBROIDERYSTITCHOUTBIG", 800, 480, 0xE0, 0xE0, 0xD0 },
                          { "BUTTONPANELMARKERNORMAL", 60, 60, 0x3C, 0x8C, 0x3C },
                          { "PANELSTATUSBARNORMAL", 80, 480, 0x3C, 0x3C, 0x8C },
                          { "PANELSTATUSBARALTERNATE", 80, 480, 0x3C, 0x3C, 0x8C },
                          { "PANELMAINMENUHOMEEMBROIDERYEDITSMALL", 715, 480, 0xD0, 0xE0, 0xE0 },
                          { "PANELIDIALOGSMALL", 300, 480, 0x8C, 0x3C, 0x3C } },
                [this](IScreenBinder&) { return buildEmbroidery(actions); });
            onUi([this] { show(); });
        }
        UIF::CUIFWidget* w(const char* name) const { return actions[name]; }
        UIF::CUIFDefaultValueModel* model(EBinding binding) { return actions.model(binding); }
        void showView(float view)
        {
            model(embroidery::eViewNumber)->setValue(view);
            drain();
        }
        // The bindings a touch at the button's centre ran, in their order;
        // the touch goes through the kit's hit test and must reach it.
        std::vector<std::int32_t> press(const char* name)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(w(name));
            EXPECT_NE(button, nullptr) << name;
            actions.log.clear();
            if (button != nullptr) {
                EXPECT_EQ(test::clickableAt(root, centreOf(*button)), button) << name << " takes the touch";
                UICI::test::CUIKitWorkerFixture::tap(*button);
            }
            return actions.log;
        }
        void ticks(int n)
        {
            for (int tick = 0; tick < n; ++tick) {
                queue->timerTick();
                drain();
            }
        }
        std::string shown(const char* name) const
        {
            auto* d = dynamic_cast<UIF::CUIFCardDeck*>(w(name));
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "none";
            for (const auto& [key, widget] : actions.index)
                if (widget == d->getCurrentCard()->getWidget())
                    return key;
            return "unnamed";
        }
        // A breadcrumb edits the design, then puts the tool deck back at
        // its grid for the next visit of the tool panel.
        void expectCrumbSelectsTheGrid(const char* crumb)
        {
            auto* tools = dynamic_cast<UIF::CUIFCardDeck*>(w("toolDeck"));
            ASSERT_NE(tools, nullptr);
            tools->getValueModel()->setValue(3);
            EXPECT_EQ(press(crumb), Log { embroidery::eEbyEditDesign }) << crumb;
            EXPECT_EQ(tools->getValueModel()->getValue(), 0.0F) << crumb;
        }
        using Log = std::vector<std::int32_t>;
        CLoggingBinder actions;
    };

    using Log = std::vector<std::int32_t>;

    // Every design-handling button posts edit design before its own event;
    // the side bar's colours go to view 30 without an action.
    TEST_F(UIMRXEmbroideryPositionTables, TheDesignFileButtonsEditTheDesignFirst)
    {
        onUi([this] {
            showView(31);
            ASSERT_EQ(shown("viewDeck"), "view31Card");
            struct SCase {
                const char* button;
                Log ran;
                const char* help;
            };
            const SCase cases[] = {
                { "fileNewButton", { embroidery::eEbyEditDesign, embroidery::eFileNewDesign }, "w0351" },
                { "fileSaveButton", { embroidery::eEbyEditDesign, embroidery::eEbySaveDesign }, "w4972" },
                { "fileAddButton", { embroidery::eEbyEditDesign, embroidery::eFileAddDesign }, "w0356" },
                { "fileDeleteButton", { embroidery::eEbyEditDesign, embroidery::eFileDeleteDesign }, "w4973" },
                { "fileStartButton", { embroidery::eEbyEditDesign, embroidery::eFileNewDesign }, "w0351" },
                { "fileEditButton", { embroidery::eEbyEditDesign }, "w0134" },
                { "fileStitchOutButton", { embroidery::eEbyEscape, embroidery::eEbyStitchOut }, "w0361" },
                { "fileColoursButton", {}, "w0402" },
            };
            for (const SCase& c : cases) {
                EXPECT_EQ(press(c.button), c.ran) << c.button;
                EXPECT_STREQ(w(c.button)->getHelpId(), c.help) << c.button;
                showView(31);
            }
            press("fileColoursButton");
            EXPECT_EQ(model(embroidery::eViewNumber)->getValue(), 30.0F);
            // Save and add act only while shown.
            for (const char* name : { "fileSaveButton", "fileAddButton" })
                EXPECT_NE(dynamic_cast<UIF::CUIFClickable*>(w(name))->getOptionFlags() & 1U, 0U) << name;
            EXPECT_EQ(shown("fileStartDeck"), "fileStartCard");
        });
    }

    // The check page runs one check per button; every way out posts edit
    // design first, the close buttons then leave the tool panel; the page
    // holds the knob mode at 0 while it shows.
    TEST_F(UIMRXEmbroideryPositionTables, ThePositionCheckButtonsRunTheirChecksAndLeaveThroughEditDesign)
    {
        onUi([this] {
            model(embroidery::eToolKnobMode)->setValue(5);
            showView(12);
            ASSERT_EQ(shown("viewDeck"), "view12Card");
            EXPECT_EQ(model(embroidery::eToolKnobMode)->getValue(), 0.0F);
            ticks(10); // the page's content slides in
            const std::pair<const char*, Log> cases[] = {
                { "checkCentreButton", { embroidery::eCheckCentre } },
                { "checkTopLeftButton", { embroidery::eCheckTopLeft } },
                { "checkTopRightButton", { embroidery::eCheckTopRight } },
                { "checkBottomLeftButton", { embroidery::eCheckBottomLeft } },
                { "checkBottomRightButton", { embroidery::eCheckBottomRight } },
                { "checkNext", { embroidery::eEditNext } },
                { "checkPrevious", { embroidery::eEditPrevious } },
            };
            for (const auto& [button, ran] : cases)
                EXPECT_EQ(press(button), ran) << button;
            expectCrumbSelectsTheGrid("checkCrumb");
            EXPECT_STREQ(w("checkNext")->getHelpId(), "w0326");
            EXPECT_STREQ(w("checkPrevious")->getHelpId(), "w0219");
            for (const char* close : { "checkClose", "checkPageClose" }) {
                model(embroidery::eEditViewMode)->setValue(1);
                EXPECT_EQ(press(close), Log { embroidery::eEbyEditDesign }) << close;
                EXPECT_EQ(model(embroidery::eEditViewMode)->getValue(), 0.0F) << close;
                showView(12);
            }
            // The zoom indicators are panels: nothing to press.
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(w("checkZoomIn")), nullptr);
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(w("checkZoomOut")), nullptr);
            EXPECT_EQ(w("checkDesignView")->getStyle() & 0xFF00U, 0x1F00U);
            showView(31);
            EXPECT_EQ(model(embroidery::eToolKnobMode)->getValue(), -1.0F);
        });
    }

    // The positioning page: a release of one mode button ends the other
    // mode; the content's show resets the marks, then pushes the
    // transformations, its hide pops them; hiding the card keeps the
    // positioning, and key function 17 is mapped only while it shows.
    TEST_F(UIMRXEmbroideryPositionTables, ThePositioningPageEndsTheOtherModeAndPushesTheTransformations)
    {
        onUi([this] {
            actions.log.clear();
            showView(33);
            ASSERT_EQ(shown("viewDeck"), "view33Card");
            const Log shownLog = actions.log;
            ticks(10); // the page's content slides in
            auto at = [&](std::int32_t binding) {
                return std::find(shownLog.begin(), shownLog.end(), binding) - shownLog.begin();
            };
            EXPECT_LT(at(embroidery::ePositionResetMarks), at(embroidery::ePositionPushTransformations));
            EXPECT_NE(at(embroidery::ePositionPushTransformations), static_cast<long>(shownLog.size()));
            EXPECT_NE(at(embroidery::eEditResetKeyOn), static_cast<long>(shownLog.size()));
            model(embroidery::ePositionBox)->setValue(1);
            press("positionPointsButton");
            EXPECT_EQ(model(embroidery::ePositionBox)->getValue(), 0.0F);
            EXPECT_EQ(model(embroidery::ePositionPoints)->getValue(), 1.0F);
            press("positionBoxButton");
            EXPECT_EQ(model(embroidery::ePositionPoints)->getValue(), 0.0F);
            EXPECT_EQ(model(embroidery::ePositionBox)->getValue(), 1.0F);
            for (const char* close : { "positionClose", "positionPageClose" }) {
                model(embroidery::eEditViewMode)->setValue(1);
                EXPECT_EQ(press(close), Log { embroidery::eEbyEditDesign }) << close;
                EXPECT_EQ(model(embroidery::eEditViewMode)->getValue(), 0.0F) << close;
            }
            expectCrumbSelectsTheGrid("positionCrumb");
            actions.log.clear();
            showView(31);
            EXPECT_EQ(model(embroidery::ePositionPositioned)->getValue(), 1.0F);
            EXPECT_NE(std::find(actions.log.begin(), actions.log.end(), embroidery::ePositionPopTransformations),
                actions.log.end());
            EXPECT_NE(std::find(actions.log.begin(), actions.log.end(), embroidery::eEditResetKeyOff),
                actions.log.end());
        });
    }

    // The border screens' confirm and cancel post their events; the link
    // grid's buttons choose their link points; the arrow turns every second.
    TEST_F(UIMRXEmbroideryPositionTables, TheBorderScreensPostTheirEventsAndTurnTheArrow)
    {
        onUi([this] {
            showView(25);
            ASSERT_EQ(shown("viewDeck"), "view25Card");
            EXPECT_STREQ(w("view25Card")->getHelpId(), "t129");
            EXPECT_EQ(press("moveConfirm"), Log { embroidery::eBorderOK });
            EXPECT_EQ(press("moveCancel"), Log { embroidery::eBorderFillHoop });
            EXPECT_EQ(shown("moveArrowDeck"), "moveArrowLowCard");
            EXPECT_EQ(w("moveArrowLow")->getPosition().y - w("moveArrowLowCard")->getPosition().y, 78);
            ticks(20);
            EXPECT_EQ(shown("moveArrowDeck"), "moveArrowHighCard");
            ticks(20);
            EXPECT_EQ(shown("moveArrowDeck"), "moveArrowLowCard") << "wraps";
            showView(26);
            ASSERT_EQ(shown("viewDeck"), "view26Card");
            EXPECT_EQ(press("referenceConfirm"), Log { embroidery::eBorderFillHoop });
            EXPECT_EQ(press("referenceCancel"), Log { embroidery::eEbyEscape });
            for (int n = 0; n < 9; ++n) {
                const std::string name = "referenceLink" + std::to_string(n);
                EXPECT_EQ(press(name.c_str()), Log { embroidery::eBorderSelect0 + n }) << n;
            }
            EXPECT_STREQ(w("referenceLink0")->getHelpId(), "w4724");
            // A press on a position button resets its coordinate to 0.
            for (auto [button, binding] : { std::pair { "referenceX", embroidery::eBorderX },
                     std::pair { "referenceY", embroidery::eBorderY } }) {
                model(binding)->setMin(-100000);
                model(binding)->setMax(100000);
                model(binding)->setValue(250);
                press(button);
                EXPECT_EQ(model(binding)->getValue(), 0.0F) << button;
            }
            // The grid reads 7 6 5 / 4 0 8 / 1 2 3.
            const int order[3][3] = { { 7, 6, 5 }, { 4, 0, 8 }, { 1, 2, 3 } };
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column) {
                    UIF::CUIFWidget* link = w(("referenceLink" + std::to_string(order[row][column])).c_str());
                    EXPECT_EQ(link->getPosition().x, 60 * column) << row << column;
                    EXPECT_EQ(link->getPosition().y, 60 * row) << row << column;
                }
            // The status column lies over the status bar.
            UIF::CUIFWidget* card = w("view26Card");
            EXPECT_EQ(w("view26ColumnHolder")->parent(), card);
            showView(18);
            EXPECT_EQ(shown("viewDeck"), "view18Card");
            EXPECT_STREQ(w("view18Card")->getHelpId(), "w0129");
        });
    }

    // The reference-point and positioning screens as drawn, placeholder
    // faces for the archive's few: the link grid's markers in the grid,
    // the status column over the bar.
    TEST_F(UIMRXEmbroideryPositionTables, TheReferencePointAndPositioningFrames)
    {
        onUi([this] {
            showView(26);
            paint();
            const std::uint32_t marker = 0x3C8C3C;
            EXPECT_TRUE(anyIn(530, 220, 181, 182, marker)) << "the markers in the link grid";
            EXPECT_FALSE(anyIn(0, 0, 530, 480, marker));
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view26", ZEL_UIMRX_REFERENCE_DIR));
            showView(33);
            paint();
            const PegRect bar = w("view33SmallBar")->outerRect();
            EXPECT_EQ(bar.left, 0) << "the status bar at the left edge";
            EXPECT_EQ(bar.right, 79);
            EXPECT_TRUE(w("view33SmallBar")->isShown());
            EXPECT_TRUE(anyIn(0, 0, 500, 480, 0xD0E0E0)) << "the small view's face";
            EXPECT_TRUE(anyIn(500, 0, 300, 480, 0x8C3C3C)) << "the tool panel's face at the right";
            EXPECT_FALSE(anyIn(0, 0, 500, 480, 0x8C3C3C));
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view33", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    class UIMRXEmbroideryPosition : public test::CEmbroideryWindowFixture {
    protected:
    };

    // The design file screen's buttons run the sub-application's actions;
    // save and add follow whether the combination holds a design.
    TEST_F(UIMRXEmbroideryPosition, TheDesignFileScreenRunsTheSubApplicationsActions)
    {
        onUi([&] { start(); });
        onUi([&] {
            EXPECT_EQ(window->getBoundAction(embroidery::eFileNewDesign),
                static_cast<UIF::IUIFActionCB*>(window->getActionNewDesign()));
            EXPECT_EQ(window->getBoundAction(embroidery::eFileAddDesign),
                static_cast<UIF::IUIFActionCB*>(window->getActionAddDesign()));
            EXPECT_EQ(window->getBoundAction(embroidery::eFileDeleteDesign),
                static_cast<UIF::IUIFActionCB*>(window->getActionDeleteDesign()));
            show(31);
            ASSERT_EQ(showing("viewDeck"), "view31Card");
            EXPECT_EQ(built("fileSaveButton")->getPresentationModel(),
                window->getDocument()->getViewModels()->hasDesign);
            // An empty combination: save and add disabled, new and delete not.
            EXPECT_FALSE(built("fileSaveButton")->isEnabled());
            EXPECT_FALSE(built("fileAddButton")->isEnabled());
            EXPECT_TRUE(built("fileNewButton")->isEnabled());
            EXPECT_TRUE(built("fileDeleteButton")->isEnabled());
            EXPECT_EQ(built("fileStopLayerPanel")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getDocument()->getViewModels()->stopLayerMode));
            show(13);
            EXPECT_EQ(showing("viewDeck"), "view13Card");
        });
    }

    // The two positioning parameters choose the design view and the bullet:
    // A and the disabled bullet with both off, B with selection points
    // alone, C whenever the bounding box is on.
    TEST_F(UIMRXEmbroideryPosition, ThePositioningParametersChooseTheDesignViewAndTheBullet)
    {
        onUi([&] {
            start();
            show(33);
            ASSERT_EQ(showing("viewDeck"), "view33Card");
        });
        struct SCase {
            bool box, points;
            const char* variant;
            const char* pointsCard;
            const char* bullet;
        };
        const SCase cases[] = {
            { false, false, "positionSmallBoxOff", "positionSmallViewAHolder", "positionBulletBoxOff" },
            { false, true, "positionSmallBoxOff", "positionSmallViewBHolder", "positionBulletBoxOff" },
            { true, false, "positionSmallViewCHolder", "-", "positionBulletBoxOn" },
            { true, true, "positionSmallViewCHolder", "-", "positionBulletBoxOn" },
        };
        for (const SCase& c : cases) {
            EmbroideryTest::publish(PARI::EBY_DESIGN_BOUNDING_BOX, new PARI::CVariant(c.box));
            EmbroideryTest::publish(
                PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE, new PARI::CVariant(c.points));
            onUi([&] {
                drain();
                EXPECT_EQ(showing("positionSmallVariants"), c.variant) << c.box << c.points;
                if (!c.box) {
                    EXPECT_EQ(showing("positionSmallPointsDeck"), c.pointsCard) << c.points;
                    EXPECT_EQ(showing("positionBulletPoints"), c.points ? "positionBulletPoint" : "positionBulletIdle");
                }
                EXPECT_EQ(showing("positionBulletDeck"), c.bullet) << c.box << c.points;
            });
        }
        onUi([&] {
            EXPECT_FALSE(built("positionBulletIdle")->isEnabled());
            EXPECT_EQ(built("positionSmallViewA")->getStyle() & 0xFF00U, 0x1600U);
            EXPECT_EQ(built("positionSmallViewB")->getStyle() & 0xFF00U, 0x1200U);
            EXPECT_EQ(built("positionBoxButton")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getDrawer()->getModelBoundingBox()));
        });
    }

    // The positioning screen's zoom: in from the small view opens the big
    // one; back at level 1 returns to the small view only after the
    // status-bar holder's 500 ms slide, and the next visit restores the
    // level the big view was left at.
    TEST_F(UIMRXEmbroideryPosition, ThePositioningZoomSwitchesTheViewPairAfterTheSlide)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(33);
            ASSERT_EQ(showing("positionPair"), "positionSmall");
            press("positionSmallZoomIn");
            EXPECT_EQ(showing("positionPair"), "positionBig");
            UIF::CUIFValueModel* zoom = value(embroidery::ePositionZoom);
            EXPECT_NE(zoom, value(embroidery::eEditZoom)) << "a view of its own";
            zoom->setValue(3);
            press("positionBigZoomIn");
            EXPECT_EQ(zoom->getValue(), 4.0F);
            zoom->setValue(1);
            drain();
            EXPECT_EQ(showing("positionBigZoomOut"), "positionBigBackCard");
            press("positionBigBack");
            EXPECT_EQ(zoom->getValue(), 0.0F);
            EXPECT_EQ(showing("positionPair"), "positionBig") << "while the holder slides";
            ticks(11);
            EXPECT_EQ(showing("positionPair"), "positionSmall");
            EXPECT_EQ(value(embroidery::ePositionSavedZoom)->getValue(), 0.0F);
        });
    }

    // Every design view of the positioning screen, small and big, takes the
    // gestures of a drawer view, one callback each.
    TEST_F(UIMRXEmbroideryPosition, ThePositioningDesignViewsTakeTheGestures)
    {
        onUi([&] { start(); });
        onUi([&] {
            UIF::IUIFActionGestureCB* gesture = nullptr;
            UIF::assignReference(gesture, window->getBoundGestureAction(embroidery::ePositionGesture));
            EXPECT_NE(dynamic_cast<UICEby::CView::CActionGesture*>(gesture), nullptr);
            UIF::dropReference(gesture);
            for (const char* view : { "positionSmallViewA", "positionSmallViewB", "positionSmallViewC",
                     "positionBigViewA", "positionBigViewB", "positionBigViewC" }) {
                UIF::CUIFWidget* widget = built(view);
                ASSERT_NE(widget, nullptr) << view;
                EXPECT_EQ(widget->addGestureCB(nullptr), 1U) << view;
            }
        });
    }

    // The scale lock's label shows the selected design's width in whole
    // percent and turns to its alert look from 121 % on and below 80 %, both
    // read from the rounded width.
    TEST_F(UIMRXEmbroideryPosition, TheScaleLabelRoundsTheWidthAndAlertsOutsideItsRange)
    {
        onUi([&] { start(); });
        onUi([&] {
            UICEby::CUICEbyCombinedDesign* document = loadDesign();
            show(33);
            ASSERT_EQ(showing("viewDeck"), "view33Card");
            auto* label
                = dynamic_cast<UIF::CUIFNumericTextPresentationModel*>(built("positionWidth")->getPresentationModel());
            ASSERT_NE(label, nullptr);
            UICEby::CModelDesignTransformation* width = document->createDesignTransformationModel(10, true);
            width->addRef();
            const std::tuple<float, const char*, bool> cases[] = {
                { 100.0F, "100 %", false },
                { 120.4F, "120 %", false },
                { 120.5F, "121 %", true },
                { 79.6F, "80 %", false },
                { 79.4F, "79 %", true },
            };
            for (const auto& [percent, text, alert] : cases) {
                width->setValue(percent);
                drain();
                ASSERT_FLOAT_EQ(width->getValue(), percent);
                EXPECT_STREQ(label->getText(), text) << percent;
                EXPECT_EQ(label->isActive(), alert) << percent;
            }
            width->release();
        });
    }

    // The screens of one build show one design stack, the process's.
    TEST_F(UIMRXEmbroideryPosition, TheStacksOfTheScreensAreOne)
    {
        onUi([&] { start(); });
        onUi([&] {
            UIF::CUIFValueModel* stack = window->createModelDesignStackAdd();
            ASSERT_NE(stack, nullptr);
            for (const char* list : { "checkStack", "positionStack" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFList*>(built(list))->getValueModel(), stack) << list;
        });
    }

    // Closing the window while the big view's status-bar holder slides out
    // leaves nothing to run afterwards.
    TEST_F(UIMRXEmbroideryPosition, ClosingWhileTheHolderSlidesRunsNothingAfterwards)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(33);
            press("positionSmallZoomIn");
            value(embroidery::ePositionZoom)->setValue(1);
            drain();
            press("positionBigBack");
            ticks(2);
            window->close();
            drain();
            ticks(20);
            EXPECT_EQ(window->getRoot(), nullptr);
        });
    }

    // The reference-point screen maps both knobs while it shows, once
    // however often it is entered, and gives each back by its own pop; a
    // link point chosen twice stays the only one chosen.
    TEST_F(UIMRXEmbroideryPosition, TheReferencePointScreenMapsTheKnobsAndChoosesOneLinkPoint)
    {
        std::unique_ptr<test::CKnobApp> knobs;
        onUi([&] {
            knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
            start();
        });
        onUi([&] {
            knobs->log.clear();
            knobs->ran.clear();
            show(26);
            ASSERT_EQ(showing("viewDeck"), "view26Card");
            show(26);
            EXPECT_EQ(knobs->log, (std::vector<std::string> { "push", "push" })) << "pushed once";
            // Knob 1 moves across (kind 1), knob 2 up and down (kind 3), 100 a turn.
            std::set<std::tuple<std::int16_t, std::int32_t, float>> moves;
            for (const test::CKnobApp::SPush& push : knobs->ran) {
                auto* move = dynamic_cast<UICEby::CUIActionEbyTransformDesign*>(push.action);
                ASSERT_NE(move, nullptr);
                moves.insert({ push.code, move->getKind(), push.perRotation });
            }
            EXPECT_EQ(moves, (std::set<std::tuple<std::int16_t, std::int32_t, float>> {
                                 { 1, 1, 100.0F }, { 2, 3, 100.0F } }));
            UICEby::CUICEbyEndlessEby* endless = window->getEndlessEby();
            ASSERT_NE(endless, nullptr);
            for (int n : { 3, 3, 0 }) {
                auto* link = dynamic_cast<UIF::CUIFClickable*>(built("referenceLink" + std::to_string(n)));
                ASSERT_NE(link, nullptr);
                EXPECT_EQ(link->getPresentationModel(),
                    static_cast<UIF::CUIFPresentationModel*>(endless->getLinkPointModel(n)));
                press("referenceLink" + std::to_string(n));
                for (int other = 0; other < 9; ++other)
                    EXPECT_EQ(endless->getLinkPointModel(other)->getValue(), other == n ? 1.0F : 0.0F)
                        << n << " " << other;
            }
            knobs->log.clear();
            show(25);
            std::sort(knobs->log.begin(), knobs->log.end());
            EXPECT_EQ(knobs->log, (std::vector<std::string> { "pop 1 of push", "pop 2 of push" }));
            // Ten visits give back every mapping they took, each by its own pop.
            knobs->log.clear();
            for (int visit = 0; visit < 10; ++visit) {
                show(26);
                show(25);
            }
            const auto count = [&](const std::string& entry) {
                return std::count(knobs->log.begin(), knobs->log.end(), entry);
            };
            EXPECT_EQ(count("push"), 20);
            EXPECT_EQ(count("pop 1 of push"), 10);
            EXPECT_EQ(count("pop 2 of push"), 10);
            EXPECT_EQ(knobs->log.size(), 40U);
        });
        onUi([&] { app->deinit(); });
        onUi([&] { endApp(); });
        onUi([&] { knobs.reset(); });
    }

} // namespace
} // namespace UIMRX
