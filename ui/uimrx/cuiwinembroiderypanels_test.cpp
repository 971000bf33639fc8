// The embroidery side panels over the real embroidery sub-application: each
// panel's page beside its status bar, its slide out before the next card,
// its close, and the help pages' child order and resources.
#include "ui/uimrx/cuiwinembroidery.h"

#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"
#include "embroidery/ebyi/cmsgebymovemoduletoparkposition.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "machine/testing/mactestsupport.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebyshaper.h"
#include "ui/uiceby/cview.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifscrollablepanel.h"
#include "ui/uif/cuifvaluebutton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    class UIMRXEmbroideryPanels : public test::CEmbroideryWindowFixture {
    protected:
        float sidePanel() const
        {
            UIF::CUIFValueModel* model = deck("sidePanelDeck")->getValueModel();
            return model->getValue() - model->getMin();
        }
        void choose(int card)
        {
            UIF::CUIFValueModel* model = deck("sidePanelDeck")->getValueModel();
            model->setValue(model->getMin() + static_cast<float>(card));
            drain();
        }
        void press(const std::string& name)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
            ASSERT_NE(button, nullptr) << name;
            button->fireAction(0);
            drain();
        }
        static std::vector<int> placeOf(UIF::CUIFWidget* w)
        {
            const PegRect r = w->outerRect();
            const PegRect p = w->parent()->outerRect();
            return { r.left - p.left, r.top - p.top, r.right - r.left + 1, r.bottom - r.top + 1 };
        }
    };

    struct SPanel {
        int card;
        const char* page; // the sliding page under the card
        const char* close;
        int closeX;
        int slideOutMs;
    };
    const SPanel kPanels[] = {
        { 1, "sidePanel1Page", "sidePanel1Close", 646, 400 },
        { 2, "sidePanel2Page", "sidePanel2Close", 642, 500 },
        { 3, "sidePanel3Page", "sidePanel3Close", 656, 400 },
        { 4, "sidePanel4Page", "sidePanel4Close", 646, 500 },
        { 5, "sidePanel5Page", "sidePanel5Close", 646, 400 },
        { 6, "sidePanel6Page", "sidePanel6Close", 646, 400 },
        { 7, "sidePanel7Page", "sidePanel7Close", 646, 400 },
    };

    TEST_F(UIMRXEmbroideryPanels, EachPanelSlidesOutBeforeItsCloseReturnsToTheViewCard)
    {
        onUi([&] {
            start();
            for (const SPanel& p : kPanels) {
                SCOPED_TRACE(p.page);
                choose(p.card);
                ASSERT_EQ(sidePanel(), static_cast<float>(p.card));
                const std::string bar = "sidePanel" + std::to_string(p.card) + "Bar";
                ASSERT_NE(built(bar), nullptr);
                EXPECT_EQ(placeOf(built(bar)), (std::vector { 0, 0, 80, 480 }));
                EXPECT_TRUE(built(bar)->isShown());
                EXPECT_EQ(placeOf(built(p.page)), (std::vector { 800, 0, 720, 480 })) << "slides in from x 720";
                ticks(12);
                EXPECT_EQ(placeOf(built(p.page)), (std::vector { 80, 0, 720, 480 }));
                EXPECT_EQ(placeOf(built(p.close)), (std::vector { p.closeX, 0, 74, 70 }));
                EXPECT_EQ(built(p.close)->getStyle(), 0) << "the close acts on release";
                press(p.close);
                // The registered exit fader holds the view card back.
                ticks(p.slideOutMs / 50 - 2);
                EXPECT_EQ(sidePanel(), static_cast<float>(p.card)) << "still sliding out";
                ticks(4);
                EXPECT_EQ(sidePanel(), 0.0F);
                EXPECT_EQ(showing("sidePanelDeck"), "viewCard");
            }
        });
    }

    TEST_F(UIMRXEmbroideryPanels, AStatusBarPressSlidesTheOpenPanelOutFirstAndAgainItReturns)
    {
        onUi([&] {
            start();
            choose(1);
            ticks(12);
            press("sidePanel1BarFootButton");
            EXPECT_EQ(sidePanel(), 1.0F) << "the hoop page slides out first";
            ticks(10);
            EXPECT_EQ(sidePanel(), 6.0F);
            ticks(12);
            press("sidePanel6BarFootButton");
            ticks(10);
            EXPECT_EQ(sidePanel(), 0.0F) << "the shown panel's own button returns to the view card";
        });
    }

    TEST_F(UIMRXEmbroideryPanels, TheHelpPagesDifferInPageAndInTheStatusBarsPlace)
    {
        onUi([&] {
            start();
            auto* page4 = dynamic_cast<UIF::CUIFHTMLPanel*>(built("sidePanel4Help"));
            auto* page5 = dynamic_cast<UIF::CUIFHTMLPanel*>(built("sidePanel5Help"));
            ASSERT_NE(page4, nullptr);
            ASSERT_NE(page5, nullptr);
            // The child added first ends the kit's list.
            PegThing* last = built("sidePanel4")->first();
            while (last != nullptr && last->next() != nullptr)
                last = last->next();
            EXPECT_EQ(last, built("sidePanel4Bar")) << "panel 4: the bar first";
            EXPECT_EQ(built("sidePanel5")->first(), built("sidePanel5Bar")) << "panel 5: the bar after the help deck";
            choose(5);
            EXPECT_EQ(showing("sidePanel5HelpDeck"), "sidePanel5PageCard");
            EXPECT_TRUE(page5->isShown());
        });
    }

    TEST_F(UIMRXEmbroideryPanels, TheHoopButtonsMoveAndParkTheHoopAndTheViewFollowsTheViewNumber)
    {
        // The send actions find the message class by its name.
        EBYI::registerMessages();
        std::unique_ptr<CRecorder<EBYI::CMsgEBYMoveHoopToDefinedPosition>> defined;
        std::unique_ptr<CRecorder<EBYI::CMsgEBYMoveModuleToParkPosition>> parked;
        runOn(peer, [&] {
            defined = std::make_unique<CRecorder<EBYI::CMsgEBYMoveHoopToDefinedPosition>>(
                [](const auto& m) { return "defined " + std::to_string(m.getPositionId()); });
            parked = std::make_unique<CRecorder<EBYI::CMsgEBYMoveModuleToParkPosition>>(
                [](const auto&) { return std::string("park"); });
        });
        onUi([&] {
            start();
            choose(1);
            press("sidePanel1Position0");
            press("sidePanel1Position1");
            press("sidePanel1Park");
            EXPECT_STREQ(built("sidePanel1Endurance")->getHelpId(), "w4657");
            // The grid is the drawer's; the hoop-position mode toggles.
            auto* gridButton = dynamic_cast<UIF::CUIFValueButton*>(built("sidePanel1Grid"));
            ASSERT_NE(gridButton, nullptr);
            EXPECT_EQ(gridButton->getValueModel(),
                static_cast<UIF::CUIFValueModel*>(window->getDrawer()->getModelGrid()));
            EXPECT_FALSE(window->getDocument()->isHoopPosMode());
            press("sidePanel1PosMode");
            EXPECT_TRUE(window->getDocument()->isHoopPosMode());
            press("sidePanel1PosMode");
            EXPECT_FALSE(window->getDocument()->isHoopPosMode());
            // The view shows the shaping, the filling or the design.
            const std::pair<int, const char*> views[] = {
                { 32, "sidePanel1ShaperCard" },
                { 27, "sidePanel1FillCard" },
                { 6, "sidePanel1DesignCard" },
                { 0, "sidePanel1DesignCard" },
                { 34, "sidePanel1DesignCard" },
            };
            for (const auto& [view, shown] : views) {
                window->getControl()->setValue(view);
                drain();
                EXPECT_EQ(showing("sidePanel1ViewDeck"), shown) << "view " << view;
            }
            EXPECT_EQ(built("sidePanel1DesignView")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getDrawer()));
            EXPECT_EQ(built("sidePanel1DesignView")->getStyle() & 0x1600, 0x1600);
            EXPECT_EQ(built("sidePanel1ShaperView")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getShaper()));
            // The hoop list over the hoop model, in its scroller.
            auto* list = dynamic_cast<UIF::CUIFList*>(built("sidePanel1HoopList"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->getValueModel(), static_cast<UIF::CUIFValueModel*>(window->getHoopModel()));
            EXPECT_NE(dynamic_cast<UIF::CUIFScrollablePanel*>(built("sidePanel1Scroller")), nullptr);
            EXPECT_EQ(list->parent(), built("sidePanel1Scroller"));
        });
        runOn(peer, [&] {
            EXPECT_EQ(defined->take(), (std::vector<std::string> { "defined 0", "defined 1" }));
            EXPECT_EQ(parked->take(), (std::vector<std::string> { "park" }));
            defined.reset();
            parked.reset();
        });
    }

} // namespace
} // namespace UIMRX
