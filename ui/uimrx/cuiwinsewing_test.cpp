#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using UIMRXSewingWindow = test::CSewingWindowFixture;
    using test::CSewing;

    TEST_F(UIMRXSewingWindow, TheFrameHoldsItsDecksCardsAndModels)
    {
        onUi([this] { sewing->init(); });
        ASSERT_NE(window, nullptr);
        onUi([this] {
            ASSERT_NE(window->getRoot(), nullptr);
            EXPECT_EQ(window->getRoot(), built("root"));
            EXPECT_EQ(built("outerDeck")->parent(), built("root"));
            EXPECT_EQ(cards("outerDeck"), (std::vector { built("backgroundPanel"), built("blankPanel") }));
            EXPECT_EQ(cards("tutorialDeck"), (std::vector { built("screensPanel"), built("overlayPanel") }));
            std::vector<UIF::CUIFWidget*> screens;
            for (int i = 0; i < 16; ++i)
                screens.push_back(built(("screen" + std::to_string(i)).c_str()));
            EXPECT_EQ(cards("screenDeck"), screens);
            EXPECT_EQ(cards("pageDeck"), (std::vector { built("hourglassCard"), built("pageCard") }));
            for (const char* name : { "root", "outerDeck", "backgroundPanel", "tutorialDeck", "screensPanel",
                     "screenDeck", "overlayPanel" })
                EXPECT_TRUE(built(name)->hasStatus(0x8000)) << name;
            EXPECT_FALSE(built("blankPanel")->hasStatus(0x8000));

            // Each deck's model runs over its cards; the outer deck follows
            // the hidden model, the tutorial deck the tutorial-active model.
            EXPECT_EQ(deck("outerDeck")->getValueModel(), window->getSubAppStateModel());
            EXPECT_EQ(deck("tutorialDeck")->getValueModel(), window->getSewControl()->getTutorialActiveModel());
            UIF::CUIFValueModel* screen = deck("screenDeck")->getValueModel();
            EXPECT_EQ(screen, window->getScreenModel());
            EXPECT_NE(dynamic_cast<UIF::CUIFFader::CModel*>(screen), nullptr);
            EXPECT_FLOAT_EQ(screen->getMax() - screen->getMin(), 15.0F);
            for (const char* name : { "outerDeck", "tutorialDeck", "pageDeck" }) {
                UIF::CUIFValueModel* m = deck(name)->getValueModel();
                EXPECT_FLOAT_EQ(m->getMax() - m->getMin(), 1.0F) << name;
            }
            // The shared models, made after the root in the frame's order;
            // only the disabled twin is disabled.
            const std::vector<UIF::CUIFValueModel*> shared = window->getSharedModels();
            const std::int32_t order[] = { sewing::eSettingsOpen, sewing::eDisabledTwin, sewing::ePersonalPage,
                sewing::eSettingsPage, sewing::eBalanceOpen };
            ASSERT_EQ(shared.size(), std::size(order));
            for (std::size_t i = 0; i < shared.size(); ++i) {
                EXPECT_EQ(shared[i], window->getBoundValueModel(order[i])) << i;
                EXPECT_EQ(shared[i]->isEnabled(), i != 1) << i;
            }
            // The hidden model was set before the build: the blank card shows.
            EXPECT_FLOAT_EQ(window->getSubAppStateModel()->getValue(), 1.0F);
        });
        // The wiring ends with the tutorial's history links and its close.
        const auto& late = sewing::kLateBindings;
        ASSERT_GE(late.size(), 3U);
        EXPECT_STREQ(late[late.size() - 3], "tutorialHelp history back pageBack");
        EXPECT_STREQ(late[late.size() - 2], "tutorialHelp history forward pageForward");
        EXPECT_STREQ(late[late.size() - 1], "tutorialClose selects tutorialDeck+0");
        onUi([this] { sewing->deinit(); });
    }

    TEST_F(UIMRXSewingWindow, ASecondBuildOnlyRedrawsAndCloseMakesRoomForANewTree)
    {
        onUi([this] {
            sewing->init();
            UIF::CUIFWidget* first = window->getRoot();
            drain();
            window->buildLayout(root);
            EXPECT_EQ(window->getRoot(), first);
            ASSERT_FALSE(queue->isEmpty());
            PegMessage m;
            queue->pop(m);
            EXPECT_EQ(m.type, PegMessage::draw);
            EXPECT_EQ(m.target, root);
            EXPECT_TRUE(queue->isEmpty());

            window->close();
            EXPECT_EQ(window->getRoot(), nullptr);
            EXPECT_EQ(window->findBuilt("screenDeck"), nullptr);
            window->close();
            drain();
            window->buildLayout(root);
            ASSERT_NE(window->getRoot(), nullptr);
            EXPECT_EQ(cards("screenDeck").size(), 16U);
            sewing->deinit();
            EXPECT_EQ(window->getRoot(), nullptr);
            drain();
            // Initialise again: a complete new tree.
            sewing->init();
            EXPECT_EQ(cards("screenDeck").size(), 16U);
            // The sub-application's adapter (its table holds it without a
            // reference: the binders take one).
            UICI::CUIParamAdapter* offset = window->getParamAdapter(214);
            offset->addRef();
            EXPECT_EQ(window->getParamAdapter(214), offset);
            offset->release();
            sewing->deinit();
        });
    }

    // The hidden model over the sub-application's steps: the blank card
    // while initialising, in setup and while going down.
    TEST_F(UIMRXSewingWindow, TheOuterDeckFollowsTheSubApplicationsSteps)
    {
        struct SStep {
            const char* step;
            float hidden;
        };
        const SStep steps[] = { { "initialise", 1 }, { "start run mode", 0 }, { "enter setup", 1 },
            { "exit setup", 0 }, { "deinitialise", 1 } };
        onUi([this, &steps] {
            for (const SStep& s : steps) {
                const std::string step = s.step;
                if (step == "initialise")
                    sewing->init();
                else if (step == "start run mode")
                    sewing->onStartRunMode(0, 1);
                else if (step == "enter setup")
                    sewing->onEnterSetup();
                else if (step == "exit setup")
                    sewing->onExitSetup();
                else
                    sewing->deinit();
                EXPECT_FLOAT_EQ(window->getSubAppStateModel()->getValue(), s.hidden) << s.step;
            }
            // Going down closes the tree.
            EXPECT_EQ(window->getRoot(), nullptr);
        });
    }

    // The deck shows the card of the model's value less its minimum; an empty
    // card never shows, so the value stands for the card until the screens
    // hold their widgets.
    TEST_F(UIMRXSewingWindow, TheScreenModelReselectsTheMainScreen)
    {
        struct SCase {
            float value;
            float shown;
        };
        const SCase cases[] = { { 7, 7 }, { 7, 0 }, { 0, 0 }, { 15, 15 }, { 15, 0 } };
        onUi([this, &cases] {
            sewing->init();
            UIF::CUIFValueModel* screen = window->getScreenModel();
            for (const SCase& c : cases) {
                screen->setValue(screen->getMin() + c.value);
                EXPECT_FLOAT_EQ(screen->getValue() - screen->getMin(), c.shown) << "after " << c.value;
            }
            sewing->deinit();
        });
    }

    // The stitch views need the control's combination preview.
    class UIMRXSewingViews : public test::CSewingWindowFixture {
    protected:
        void SetUp() override
        {
            UICSew::CUICSewControl::setPartsFactory(&UICSew::CUICSewStitchSnapshotPartsFactory::getInstance());
            CSewingWindowFixture::SetUp();
        }
        void TearDown() override
        {
            CSewingWindowFixture::TearDown();
            UICSew::CUICSewControl::setPartsFactory(nullptr);
        }
    };

    using UICSew::rgb;
    using UICSew::TColour;
    constexpr TColour kWhite = rgb(240, 240, 240);
    constexpr TColour kBlue = rgb(20, 20, 255, 50);

    // Every setting of the fourteen views after the first build: what the
    // view table sets, the view's defaults where it sets nothing.
    struct SView {
        const char* name;
        bool combination;
        TColour line;
        TColour highlight;
        int relief, highlightMode, highlightWidth, placement, scaleNum, scaleDen;
        float zoom;
        int shiftX, offsetY;
        std::optional<TColour> grid;
        int repeat, patternRepetitions, icon, inset;
        bool balanced, multiMove, needle;
        std::optional<TColour> marker;
    };
    const std::optional<TColour> kNone;
    const SView kViews[] = {
        { "CombiView", true, kWhite, kBlue, 1, 1, 3, 5, 54, 9000, 1.0F, 0, 76, kNone, 1, 1, 2, 0, false, false, true,
            kNone },
        { "SingleView", true, kWhite, kBlue, 1, 3, 3, 5, 54, 9000, 1.0F, 0, 76, kNone, 1, 10, 2, 0, false, false, true,
            kNone },
        { "BalanceView", true, kWhite, kWhite, 1, 0, 1, 4, 54, 9000, 1.0F, 0, 0, kNone, 1, 10, 2, 0, true, false,
            false, kNone },
        { "BalanceViewSideWay", true, kWhite, kWhite, 1, 0, 1, 0, 1, 1, 0.7F, 0, 0, kNone, 1, 10, 2, 0, true, false,
            false, kNone },
        { "ModifyView", true, kWhite, kBlue, 1, 1, 3, 1, 1, 1, 1.0F, 0, 0, rgb(255, 255, 255, 220), 1, 1, 2, 0, false,
            true, false, kNone },
        { "ModifyPreviewView", true, kWhite, kWhite, 0, 0, 1, 4, 54, 30000, 1.0F, 0, 0, kNone, 30, 1, 0, 0, false,
            false, false, kNone },
        { "EditorView", false, kWhite, kBlue, 1, 1, 3, 4, 320, 9000, 1.0F, 35, 0, rgb(255, 255, 255, 220), 1, 1, 0, 0,
            false, false, true, kNone },
        { "EditorPreviewView", false, kWhite, kWhite, 0, 0, 1, 4, 80, 20000, 1.0F, 0, 0, kNone, 1, 30, 0, 0, false,
            false, false, kNone },
        { "SaveCombiView", true, kWhite, kWhite, 1, 0, 1, 3, 1, 1, 1.0F, 0, 0, kNone, 1, 1, 0, 0, false, false, false,
            kNone },
        { "FitToWindowCombi", true, kWhite, kBlue, 1, 1, 3, 0, 1, 1, 0.9F, 0, 0, kNone, 1, 1, 0, 0, false, false, true,
            kNone },
        { "FitToWindowSingle", true, kWhite, kBlue, 1, 3, 3, 0, 1, 1, 0.9F, 0, 0, kNone, 1, 1, 0, 0, false, false,
            true, kNone },
        { "SingleActionView", true, rgb(0, 0, 0, 220), rgb(0, 0, 255), 0, 3, 1, 0, 1, 1, 0.8F, 0, 0, kNone, 1, 1, 0,
            0, false, false, false, kNone },
        { "CombiActionView", true, rgb(0, 0, 0, 200), rgb(0, 0, 0, 50), 0, 1, 1, 0, 1, 1, 0.8F, 0, 0, kNone, 1, 1, 1,
            5, false, false, false, rgb(0, 0, 0, 80) },
        { "CombiHorizontalActionView", true, rgb(0, 0, 0, 200), rgb(0, 0, 0, 50), 0, 1, 1, 2, 1, 1, 0.8F, 0, 0, kNone,
            1, 1, 1, 5, false, false, false, rgb(0, 0, 0, 80) },
    };

    void expectView(const SView& e, UICSew::CUICSewStitchView* v, UICSew::CUICSewStitchSnapshot* source)
    {
        ASSERT_NE(v, nullptr) << e.name;
        SCOPED_TRACE(e.name);
        EXPECT_EQ(v->snapshot, e.combination ? source : nullptr);
        EXPECT_EQ(v->lineColour, e.line);
        EXPECT_EQ(v->highlightColour, std::optional<TColour>(e.highlight));
        EXPECT_EQ(v->reliefMode, e.relief);
        EXPECT_EQ(v->highlightMode, e.highlightMode);
        EXPECT_EQ(v->highlightWidth, e.highlightWidth);
        EXPECT_EQ(v->lineWidth, 1);
        EXPECT_EQ(v->mappingMode, e.placement);
        EXPECT_EQ(v->mapping.scaleNumX, e.scaleNum);
        EXPECT_EQ(v->mapping.scaleNumY, e.scaleNum);
        EXPECT_EQ(v->mapping.scaleDenX, e.scaleDen);
        EXPECT_EQ(v->mapping.scaleDenY, e.scaleDen);
        EXPECT_FLOAT_EQ(v->mapping.zoom, e.zoom);
        EXPECT_EQ(v->focusShiftX, e.shiftX);
        EXPECT_EQ(v->originOffsetY, e.offsetY);
        EXPECT_EQ(v->gridColour, e.grid);
        EXPECT_EQ(v->repeatCount, e.repeat);
        EXPECT_EQ(v->patternRepetitions, e.patternRepetitions);
        EXPECT_EQ(v->iconMode, e.icon);
        EXPECT_EQ(v->markerInset, e.inset);
        EXPECT_EQ(v->balanced, e.balanced);
        EXPECT_EQ(v->multiMove, e.multiMove);
        EXPECT_EQ(v->markCurrentStitch, e.needle);
        EXPECT_EQ(v->markerColour, e.marker);
    }

    TEST_F(UIMRXSewingViews, TheBuildSetsEveryCellOfTheViewsAndLeavesTheRest)
    {
        onUi([this] {
            // A fresh registry: the first build meets the views' defaults.
            UICSew::CUICSewStitchView::releaseViews();
            sewing->init();
            auto* source = dynamic_cast<UICSew::CUICSewStitchSnapshot*>(window->getCombinationSnapshot());
            ASSERT_NE(source, nullptr);
            std::vector<UICSew::CUICSewStitchView*> first;
            for (const SView& e : kViews) {
                first.push_back(UICSew::CUICSewStitchView::findView(e.name));
                expectView(e, first.back(), source);
            }
            // What the table leaves is the view's own: a zoom and an offset
            // changed on screen survive a rebuild, the set cells are set
            // again, and each name keeps its one view.
            UICSew::CUICSewStitchView* modify = UICSew::CUICSewStitchView::findView("ModifyView");
            modify->getZoom()->setValue(2.0F);
            modify->highlightMode = 2;
            modify->originOffsetY = 9;
            sewing->deinit();
            sewing->init();
            EXPECT_FLOAT_EQ(modify->mapping.zoom, 2.0F);
            EXPECT_EQ(modify->originOffsetY, 9);
            EXPECT_EQ(modify->highlightMode, 1);
            for (std::size_t i = 0; i < std::size(kViews); ++i)
                EXPECT_EQ(UICSew::CUICSewStitchView::findView(kViews[i].name), first[i]) << kViews[i].name;
            sewing->deinit();
        });
    }

} // namespace
} // namespace UIMRX
