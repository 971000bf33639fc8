/*
 * Tests the modal advice window as a user would meet it. CAdviceWindow builds one content widget
 * and queues a press for it, so show() finds that press inside its modal run and the test's
 * callback executes there. Checks in the callback see the window open, checks after show() see it
 * closed. drain() then gives the kit the pass in which it deletes the old layout, which the count
 * CContent::gone records. The last test uses no fixture and checks only the factory slot.
 */
#include "ui/uicsew/iuicsewwinsolvaro.h"

#include "peg/L32Screen.h"
#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "trace/testing/ctestfileaccess.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uicsew/cuicsewsolvaro.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace UICSew {
namespace {

    constexpr std::uint16_t kPress = 0x3000;

    // The window's root: a press of its close button runs what it is told.
    class CContent : public UIF::test::CTestWidget {
    public:
        explicit CContent(std::function<void()> press)
            : CTestWidget(0, 0, 300, 200)
            , mPress(std::move(press))
        {
        }
        // Counted in a static, because once the kit has deleted the widget the test has no object
        // left to ask.
        ~CContent() override { ++gone; }
        int message(const PegMessage& msg) override
        {
            if (msg.type != kPress)
                return CTestWidget::message(msg);
            mPress();
            return 0;
        }
        static inline int gone = 0;

    private:
        std::function<void()> mPress;
    };

    // An advice window whose layout is one content widget; the press is
    // queued for the modal run to meet.
    class CAdviceWindow : public IUICSewWinSolvaro {
    public:
        CAdviceWindow(CUICSewSolvaro* advice, std::function<void(CAdviceWindow&)> press)
            : IUICSewWinSolvaro(advice)
            , mPress(std::move(press))
        {
        }
        UIF::CUIFWidget* buildLayout() override
        {
            ++builds;
            auto* content = new CContent([this] { mPress(*this); });
            // Addressed to the new content, so that only this layout's root reacts. Without a
            // waiting press nothing in the first test would call close(), and its show() would not
            // return.
            PegThing::messageQueue()->push(PegMessage(kPress, content));
            return content;
        }
        // Stays 0 when show() ends before asking for a layout, which the second test relies on.
        int builds = 0;

    private:
        std::function<void(CAdviceWindow&)> mPress;
    };

    class AdviceWindow : public UIF::test::CUIFKitFixtureOn<L32Screen> {
    protected:
        void SetUp() override
        {
            CUIFKitFixtureOn::SetUp();
            // A count left by an earlier test in the same process would spoil the checks for
            // exactly one deleted content.
            CContent::gone = 0;
            // The window only hands the model its renewal of the timers.
            advice = std::make_unique<CUICSewSolvaro>(reinterpret_cast<CUICSewControl*>(&controlStandIn));
            advice->ensureLoaded();
            below = addWidget(0, 0, 800, 480, nullptr);
        }
        void TearDown() override
        {
            // Reset here, since the member's own destructor runs only after TearDown(): the model
            // would then outlive what the base fixture takes down.
            advice.reset();
            CUIFKitFixtureOn::TearDown();
        }

        SERI::CTestFileAccess files;
        int controlStandIn = 0;
        std::unique_ptr<CUICSewSolvaro> advice;
        UIF::test::CTestWidget* below = nullptr;
    };

    TEST_F(AdviceWindow, ShowRunsModallyUntilCloseRanInsideAndTheScreenBelowComesBack)
    {
        // Needed first: if the receivers were unbound from the start, finding them unbound during
        // the run would prove nothing.
        ASSERT_TRUE(advice->areReceiversBound());
        // Both flags start with the value that the checks after show() reject, so a callback that
        // never ran fails the test as well.
        bool belowShownWhileOpen = true;
        bool boundWhileOpen = true;
        auto window = std::make_unique<CAdviceWindow>(advice.get(), [&](CAdviceWindow& w) {
            belowShownWhileOpen = below->isShown();
            boundWhileOpen = advice->areReceiversBound();
            EXPECT_TRUE(IUICSewWinSolvaro::isShown());
            EXPECT_NE(IUICSewWinSolvaro::getRoot(), nullptr);
            w.close();
            EXPECT_FALSE(IUICSewWinSolvaro::isShown());
        });
        window->show();
        // Only now does the factory destroy the window object.
        EXPECT_FALSE(belowShownWhileOpen) << "hidden at the opening";
        EXPECT_FALSE(boundWhileOpen) << "the timers are bound anew";
        EXPECT_TRUE(below->isShown()) << "shown again at the end";
        // The kit deletes the layout at its next pass.
        drain();
        // A count of 0 would mean a layout left behind, 2 a second one built.
        EXPECT_EQ(CContent::gone, 1);
        EXPECT_EQ(root->first(), below) << "no dialog is left";
        EXPECT_FALSE(IUICSewWinSolvaro::isShown());
        EXPECT_EQ(IUICSewWinSolvaro::getRoot(), nullptr);
        window.reset();
        // Closing a closed window does nothing.
        CAdviceWindow other(advice.get(), [](CAdviceWindow&) {});
        other.close();
        drain();
        EXPECT_EQ(root->first(), below);
    }

    TEST_F(AdviceWindow, ShowWhileOpenClosesItAndOpensNoSecondDialog)
    {
        // Still null after show() if the callback never ran.
        CAdviceWindow* second = nullptr;
        auto first = std::make_unique<CAdviceWindow>(advice.get(), [&](CAdviceWindow&) {
            // As the advice action would make a second window object.
            CAdviceWindow again(advice.get(), [](CAdviceWindow&) {});
            // The object is gone when the callback returns; the pointer is later compared with
            // null and never followed.
            second = &again;
            // This call is also what ends the outer show(), as the callback does not call close()
            // itself.
            again.show();
            EXPECT_EQ(again.builds, 0);
            EXPECT_FALSE(IUICSewWinSolvaro::isShown());
        });
        first->show();
        EXPECT_NE(second, nullptr);
        EXPECT_EQ(first->builds, 1);
        drain();
        EXPECT_EQ(CContent::gone, 1);
        EXPECT_TRUE(below->isShown());
    }

    TEST(AdviceWindowFactory, TheModulesNamesReachTheSlot)
    {
        class CFactory : public IUICSewWinSolvaro::IFactory {
        public:
            void create(CUICSewSolvaro*) override {}
        };
        // Compared by address only; the pointer is not used again after deleteFactory().
        auto* factory = new CFactory();
        IUICSewWinSolvaro::IFactory::setFactory(factory);
        EXPECT_EQ(IUICSewWinSolvaro::IFactory::getFactory(), factory);
        IUICSewWinSolvaro::IFactory::deleteFactory();
        EXPECT_EQ(IUICSewWinSolvaro::IFactory::getFactory(), nullptr);
    }

} // namespace
} // namespace UICSew
