#include "ui/uif/cuifdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "peg/L32Screen.h"
#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "trace/testing/ctesttracecontroller.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifcontexthelpdialog.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuifwincontexthelp.h"

namespace UIF {
namespace {

    using Assertions = std::vector<std::pair<std::string, std::int32_t>>;

    Assertions assertionsOf(const TCSI::CTestTraceController& trace)
    {
        Assertions out;
        for (const auto& a : trace.assertions)
            out.emplace_back(a.file, a.line);
        return out;
    }

    class UIFDialog : public test::CUIFKitFixtureOn<L32Screen> {
    protected:
        test::CTestWidget* widget(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h)
        {
            return new test::CTestWidget(x, y, w, h, new CUIFDefaultPresentationModel());
        }
    };

    TEST_F(UIFDialog, DialogsStackAndShowAgainWhatTheyHid)
    {
        PegThing* screenWidget = widget(0, 0, 800, 480);
        root->addChild(screenWidget, false);
        auto* first = new CUIFDialog(widget(0, 0, 200, 100));
        first->show(root);
        EXPECT_FALSE(screenWidget->isShown()) << "a dialog hides what is below";
        EXPECT_TRUE(first->isShown());
        EXPECT_EQ(first->getStatus() & CUIFDialog::kDialogLayer, CUIFDialog::kDialogLayer);
        EXPECT_EQ(first->getStyle(), 1);
        auto* second = new CUIFDialog(widget(0, 0, 100, 50));
        second->show(root);
        EXPECT_FALSE(first->isShown());

        // The modeless dialog closes when its content goes.
        second->destroy(second->getContent());
        drain();
        EXPECT_TRUE(first->isShown()) << "closing shows the dialog below again";
        EXPECT_FALSE(screenWidget->isShown()) << "but not what the first one hid";
        EXPECT_EQ(root->first(), first);

        // A top thing that keeps what is below shown.
        first->destroy(first->getContent());
        drain();
        screenWidget->message(PegMessage(PegMessage::show, screenWidget));
        screenWidget->addStatus(CUIFDialog::kKeepBelowShown);
        auto* third = new CUIFDialog(widget(0, 0, 100, 50));
        third->show(root);
        EXPECT_TRUE(screenWidget->isShown());
    }

    TEST_F(UIFDialog, AScreenBuiltWhileDialogsAreOpenWaitsBehindThemUntilTheyClose)
    {
        PegThing* lower = widget(0, 0, 800, 480);
        root->addChild(lower, false);
        auto* box = new CUIFDialog(widget(0, 0, 800, 480));
        box->show(root);
        auto* popup = new CUIFDialog(widget(0, 0, 200, 100));
        popup->show(root);
        PegThing* screenTree = widget(0, 0, 800, 480);
        CUIFDialog::addBelowDialogs(root, screenTree);
        EXPECT_EQ(root->first(), popup);
        EXPECT_EQ(box->next(), screenTree) << "behind every dialog in front";
        EXPECT_FALSE(screenTree->isShown()) << "hidden like what the dialogs hid";

        popup->destroy(popup->getContent());
        drain();
        EXPECT_TRUE(box->isShown());
        EXPECT_FALSE(screenTree->isShown()) << "the box in front still covers it";
        box->destroy(box->getContent());
        drain();
        EXPECT_EQ(root->first(), screenTree);
        EXPECT_TRUE(screenTree->isShown()) << "shows once the last dialog closed";

        // Without a dialog in front a tree goes in front, shown.
        PegThing* next = widget(0, 0, 800, 480);
        CUIFDialog::addBelowDialogs(root, next);
        EXPECT_EQ(root->first(), next);
        EXPECT_TRUE(next->isShown());
    }

    TEST_F(UIFDialog, AScreenBuiltBehindADialogThatHidNothingShows)
    {
        PegThing* lower = widget(0, 0, 800, 480);
        lower->addStatus(CUIFDialog::kKeepBelowShown);
        root->addChild(lower, false);
        auto* dialog = new CUIFDialog(widget(0, 0, 200, 100));
        dialog->show(root);
        PegThing* screenTree = widget(0, 0, 800, 480);
        CUIFDialog::addBelowDialogs(root, screenTree);
        EXPECT_EQ(root->first(), dialog);
        EXPECT_EQ(dialog->next(), screenTree);
        EXPECT_TRUE(screenTree->isShown());
    }

    // Content that takes itself away when told, as a window's close action does.
    class CClosingContent : public test::CTestWidget {
    public:
        static constexpr std::uint16_t kClose = 0x3000;
        CClosingContent()
            : CTestWidget(0, 0, 200, 100, new CUIFDefaultPresentationModel())
        {
        }
        int message(const PegMessage& msg) override
        {
            if (msg.type != kClose)
                return CTestWidget::message(msg);
            destroy(this);
            return 0;
        }
    };

    TEST_F(UIFDialog, AModalDialogReturnsWhenItsContentGoes)
    {
        PegThing* screenWidget = widget(0, 0, 800, 480);
        root->addChild(screenWidget, false);
        auto* content = new CClosingContent();
        auto* dialog = new CUIFDialog(content);
        // Met by the dialog's loop.
        queue->push(PegMessage(CClosingContent::kClose, content));
        dialog->showModal(root);
        drain();
        EXPECT_EQ(root->first(), screenWidget) << "the dialog closed";
        EXPECT_TRUE(screenWidget->isShown());
    }

    TEST_F(UIFDialog, MissingContentWindowOrRootAreReported)
    {
        TCSI::CTestTraceController trace;
        delete new CUIFDialog(nullptr);
        auto* dialog = new CUIFDialog(widget(0, 0, 10, 10));
        dialog->showModal(nullptr);
        dialog->show(nullptr);
        delete dialog;
        delete new CUIFContextHelpDialog(nullptr);
        EXPECT_EQ(assertionsOf(trace),
            (Assertions {
                { "cuifdialog", 28 }, { "cuifdialog", 133 }, { "cuifdialog", 133 }, { "cuifcontexthelpdialog", 32 } }));
    }

    // A help window whose layout is a transparent widget over the whole screen.
    class CHelpWindow : public IUIFWinContextHelp {
    public:
        explicit CHelpWindow(std::vector<std::string>* shown)
            : mLayout(new test::CTestWidget(0, 0, 800, 480, new CUIFDefaultPresentationModel()))
            , mShown(shown)
        {
            getModeModel()->setMax(1.0F);
            mListener.window = this;
            getModeModel()->addListener(&mListener);
        }
        ~CHelpWindow() override { getModeModel()->removeListener(&mListener); }
        CUIFWidget* getLayout() override { return mLayout; }

    private:
        struct CListener : CUIFModelCB {
            void modelChanged() override
            {
                if (window->getModeModel()->getValue() == 1.0F)
                    window->mShown->push_back(window->getPageModel()->getPageName());
            }
            CHelpWindow* window = nullptr;
        };
        CUIFWidget* mLayout;
        std::vector<std::string>* mShown;
        CListener mListener;
    };

    class UIFContextHelp : public UIFDialog {
    protected:
        void TearDown() override
        {
            CUIFContextHelpDialog::closeActive();
            drain();
            UIFDialog::TearDown();
        }
        CUIFContextHelpDialog* open()
        {
            auto* dialog = new CUIFContextHelpDialog(new CHelpWindow(&shown));
            EXPECT_TRUE(dialog->show(root));
            return dialog;
        }
        // A press at the point, through the kit's hit test.
        void touch(CUIFContextHelpDialog*, int x, int y)
        {
            PegMessage down(PegMessage::pointerDown);
            down.point = PegPoint { x, y };
            down.data = 1;
            queue->push(down);
            drain();
        }
        std::vector<std::string> shown;
    };

    TEST_F(UIFContextHelp, ATouchShowsTheHelpOfTheWidgetBelow)
    {
        auto* panel = widget(100, 100, 300, 200);
        panel->setHelpId("w0315");
        auto* inner = widget(10, 10, 50, 50);
        panel->addChild(inner, false);
        root->addChild(panel, false);
        CUIFContextHelpDialog* dialog = open();
        touch(dialog, 120, 120);
        EXPECT_EQ(shown, (std::vector<std::string> { "w0315" }));
        EXPECT_FALSE(panel->isShown()) << "the thing below the overlay is hidden";
        touch(dialog, 5, 5);
        EXPECT_EQ(shown.size(), 1u) << "touches after the page is shown do nothing";

        dialog->getWindow()->getModeModel()->setValue(0.0F);
        touch(dialog, 5, 5);
        EXPECT_EQ(shown.back(), "w4724.htm") << "no widget with a help id";
    }

    TEST_F(UIFContextHelp, ASecondRequestClosesTheOpenOne)
    {
        CUIFContextHelpDialog* dialog = open();
        EXPECT_EQ(CUIFContextHelpDialog::getActive(), dialog);
        auto* again = new CUIFContextHelpDialog(new CHelpWindow(&shown));
        EXPECT_FALSE(again->show(root));
        drain();
        EXPECT_EQ(CUIFContextHelpDialog::getActive(), nullptr);
        EXPECT_EQ(root->first(), nullptr) << "nothing opened";
        CUIFContextHelpDialog* next = open();
        EXPECT_EQ(CUIFContextHelpDialog::getActive(), next);
        CUIFContextHelpDialog::closeActive();
        drain();
        EXPECT_EQ(CUIFContextHelpDialog::getActive(), nullptr);
    }

    TEST_F(UIFContextHelp, TheOverlayLeavesTheScreenAsItWas)
    {
        auto* below = widget(50, 50, 300, 200);
        below->getVisualAspect(0)->getFillColor() = CUIFColor(0x336699u);
        root->addChild(below, false);
        CUIFWidget::addDirtyRect(root->clipRect());
        CUIFWidget::flushDirtyRect();
        std::vector<std::uint32_t> before;
        for (int y = 0; y < 480; y += 3)
            for (int x = 0; x < 800; x += 3)
                before.push_back(screen->getPixel(x, y));
        open();
        CUIFWidget::addDirtyRect(root->clipRect());
        CUIFWidget::flushDirtyRect();
        std::size_t i = 0;
        int changed = 0;
        for (int y = 0; y < 480; y += 3)
            for (int x = 0; x < 800; x += 3)
                changed += screen->getPixel(x, y) != before[i++];
        EXPECT_EQ(changed, 0);
    }

} // namespace
} // namespace UIF
