/*
 * Opens boxes through the installed factory and checks how showMsgBox blocks, nests and returns.
 * SetUp replaces the queue's wait function, so each wait of an open box's loop takes one lambda
 * from steps and runs it inside the showMsgBox call that is still going on. A test therefore fills
 * steps first and then calls showMsgBox; the steps reach the box through outer or inner, the
 * pointers handed to the call. The script has to end its box, or the wait function reports a
 * failure and closes outer.
 */
#include "ui/uimrx/cuiwinmsgbox.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "peg/PegMessageQueue.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uif/cuifcarddeck.h"

namespace UIMRX {
namespace {

    using UICUtil::IUIWinMsgBox;

    // The real factory; while a box is open the kit's wait runs the next
    // step of the script.
    class UIMRXMsgBox : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            onUi([this] {
                IUIWinMsgBox::installFactory(new CUIWinMsgBox::CFactory());
                queue->setWaitFunction([this] {
                    if (steps.empty()) {
                        ADD_FAILURE() << "a box is open and the script is over";
                        if (outer != nullptr)
                            outer->close();
                        return;
                    }
                    // Taken off the queue before it runs: a step may open a nested box, whose wait
                    // comes back into this function and must find the next step in front.
                    std::function<void()> step = std::move(steps.front());
                    steps.pop_front();
                    step();
                });
            });
            atKitEnd([this] { onUi([] { IUIWinMsgBox::uninstallFactory(); }); });
        }

        std::deque<std::function<void()>> steps;
        IUIWinMsgBox* outer = nullptr;
        IUIWinMsgBox* inner = nullptr;
    };

    TEST_F(UIMRXMsgBox, TheCloseButtonAnswersOneAndThePointerReachesTheOpenBoxOnly)
    {
        onUi([this] {
            IUIWinMsgBox* seen = nullptr;
            bool shown = false;
            UIF::CUIFWidget* layout = nullptr;
            steps.push_back([&] {
                seen = outer;
                shown = outer != nullptr && outer->isShown();
                layout = root->first() != nullptr ? dynamic_cast<UIF::CUIFWidget*>(root->first()->first()) : nullptr;
                outer->getCloseAction()->execute(nullptr);
            });
            EXPECT_EQ(IUIWinMsgBox::showMsgBox(2, "Really?", {}, &outer, ""), IUIWinMsgBox::kResultCancelled);
            EXPECT_NE(seen, nullptr);
            EXPECT_TRUE(shown);
            EXPECT_EQ(outer, nullptr) << "nothing keeps the window after the box has answered";
            // The layout is read before drain(), after which the root has no child left.
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->getWidth(), 800);
            EXPECT_EQ(layout->getHeight(), 480);
            drain();
            EXPECT_EQ(root->first(), nullptr);
        });
    }

    TEST_F(UIMRXMsgBox, ABoxOpenedInAnOpenBoxNestsAndEachAnswersItsOwnCode)
    {
        onUi([this] {
            std::int32_t innerResult = -1;
            steps.push_back([&] {
                IUIWinMsgBox* first = outer;
                innerResult = IUIWinMsgBox::showMsgBox(16, "Clean Thread Cutter", {}, &inner, "");
                EXPECT_EQ(outer, first) << "the outer box stays reachable";
                EXPECT_TRUE(outer->isShown());
                outer->confirm(IUIWinMsgBox::kResultConfirmed);
            });
            // Runs inside the showMsgBox call of the step above, as the inner box's wait takes it.
            // So innerResult is set before the outer box is confirmed.
            steps.push_back([&] {
                EXPECT_NE(inner, outer);
                inner->getCloseAction()->execute(nullptr);
            });
            EXPECT_EQ(IUIWinMsgBox::showMsgBox(0, "outer", {}, &outer, ""), IUIWinMsgBox::kResultConfirmed);
            EXPECT_EQ(innerResult, IUIWinMsgBox::kResultCancelled);
            EXPECT_EQ(inner, nullptr);
            EXPECT_EQ(outer, nullptr);
            drain();
        });
    }

} // namespace
} // namespace UIMRX
