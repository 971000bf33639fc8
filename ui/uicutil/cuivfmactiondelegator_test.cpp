#include "ui/uicutil/cuivfmactiondelegator.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/testing/cmachinefixture.h"
#include "machine/vfm/ckeycodehandler.h"
#include "machine/vfm/ckeycodemap.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "ui/testing/keycodemaptestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    // A key-code map with one key per function, so that every function
    // can be registered.
    std::string mapXml(const std::vector<std::uint16_t>& functions)
    {
        std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> entries;
        std::uint16_t key = 1;
        for (std::uint16_t function : functions)
            entries.push_back({ function, { key++ } });
        return UICI::test::keyCodeMapXml(entries);
    }

    class CLogAction : public UICI::IUIAction {
    public:
        CLogAction(MachineTest::CLog& log, std::string name)
            : mLog(log)
            , mName(std::move(name))
        {
        }
        void doAction(UICI::CUIConfirmationTokenPtr token) override
        {
            mLog.add(token.get() == nullptr ? mName : mName + " with a token");
        }

    private:
        MachineTest::CLog& mLog;
        std::string mName;
    };

    class CTop : public UICI::IUIConfirmationCB {
    public:
        void onUIConfirmDone() override {}
        void onUIConfirmFailed() override {}
    };

    class UICUtilKeyFunctions : public MachineTest::CMachineFixture {
    protected:
        void SetUp() override
        {
            CMachineFixture::SetUp();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            mPersistence->stored[VFM::CKeyCodeMap::kClassName] = mapXml({ 5, 6, 7, 12, 41 });
            VFM::CKeyCodeMap::release();
            onThread([this] {
                mDelegator = std::make_unique<CUIVFMActionDelegator>();
                ASSERT_TRUE(mDelegator->create());
                ASSERT_TRUE(mDelegator->startBehavior(thread()));
            });
            initialize();
        }
        void TearDown() override
        {
            onThread([this] {
                mDelegator->terminate();
                mDelegator.reset();
                for (CLogAction* action : mActions)
                    action->release();
            });
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            VFM::CKeyCodeMap::release();
            CMachineFixture::TearDown();
        }
        void initialize()
        {
            onThread([this] {
                mDelegator->initialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &mTop));
            });
        }
        void deinitialize()
        {
            onThread([this] {
                mDelegator->deinitialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &mTop));
            });
        }
        UICI::IUIAction* action(const std::string& name)
        {
            mActions.push_back(new CLogAction(mLog, name));
            mActions.back()->addRef();
            return mActions.back();
        }
        void fire(std::int32_t function)
        {
            mFunctions.send(function);
            oxf::test::settle();
        }
        void on(std::function<void(CUIVFMActionDelegator&)> work)
        {
            onThread([&] { work(*mDelegator); });
        }

        CTop mTop;
        VFMI::CMsgVFMVirtualFunction::Sender mFunctions;
        std::unique_ptr<CUIVFMActionDelegator> mDelegator;
        std::vector<CLogAction*> mActions;
    };

    TEST_F(UICUtilKeyFunctions, InTheRestrictedSubModeOnlyTheServiceFunctionPasses)
    {
        on([&](CUIVFMActionDelegator& d) {
            EXPECT_EQ(d.addAction(12, action("twelve")), 1U);
            EXPECT_EQ(d.addAction(41, action("forty-one")), 2U);
        });
        fire(12);
        EXPECT_THAT(mLog.take(), ElementsAre("twelve")) << "run without a token";

        MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
        modes.send(3, CUIVFMActionDelegator::kRestrictedSubMode);
        oxf::test::settle();
        fire(12);
        fire(41);
        EXPECT_THAT(mLog.take(), ElementsAre("forty-one"));
        MACI::CMsgMACSystemModeChanged::channel().clearKeptMessage();
    }

    TEST_F(UICUtilKeyFunctions, AStackServesItsTopAndPopsBackToThePreviousBinding)
    {
        on([&](CUIVFMActionDelegator& d) {
            d.popAction(5); // nothing there yet
            d.pushAction(5, action("first"));
            d.pushAction(5, action("second"));
        });
        fire(5);
        on([](CUIVFMActionDelegator& d) { d.popAction(5); });
        fire(5);
        on([](CUIVFMActionDelegator& d) {
            d.popAction(5);
            d.popAction(5);
        });
        fire(5);
        EXPECT_THAT(mLog.take(), ElementsAre("second", "first"));

        UICI::IUIAction* push = nullptr;
        UICI::IUIAction* pop = nullptr;
        on([&](CUIVFMActionDelegator& d) {
            push = d.createPushAction(6, action("pushed"));
            pop = d.createPopAction(6);
            push->addRef();
            pop->addRef();
            push->doAction({});
        });
        fire(6);
        on([&](CUIVFMActionDelegator&) { pop->doAction({}); });
        fire(6);
        EXPECT_THAT(mLog.take(), ElementsAre("pushed"));
        on([&](CUIVFMActionDelegator&) {
            push->release();
            pop->release();
        });
    }

    TEST_F(UICUtilKeyFunctions, ARepeatingBindingRunsAtThePressThenEachPeriodUntilTheRelease)
    {
        on([&](CUIVFMActionDelegator& d) { d.addRepeatAction(5, 6, 300, action("repeat")); });
        // Half a tick into the timer's period, so that the first repeat
        // falls between one period and one period plus a tick.
        advance(50);
        fire(5);
        EXPECT_THAT(mLog.take(), ElementsAre("repeat"));
        advance(290);
        EXPECT_THAT(mLog.take(), IsEmpty()) << "not before one period";
        advance(110);
        EXPECT_THAT(mLog.take(), ElementsAre("repeat"));

        fire(5); // the key state sent again while it repeats
        EXPECT_THAT(mLog.take(), IsEmpty()) << "a second press neither runs nor restarts";
        EXPECT_THAT(texts("UICUtil"), IsEmpty()) << "nor is it a fault";
        advance(300);
        EXPECT_THAT(mLog.take(), ElementsAre("repeat"));
        advance(300);
        EXPECT_THAT(mLog.take(), ElementsAre("repeat"));

        fire(6);
        advance(1000);
        EXPECT_THAT(mLog.take(), IsEmpty()) << "released";
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(UICUtilKeyFunctions, RemovingDisablingAndDeinitializingSilenceTheBindings)
    {
        on([&](CUIVFMActionDelegator& d) {
            d.addAction(7, action("a"));
            d.addAction(12, action("b"));
            d.addAction(7, action("c"));
            d.pushAction(7, action("over seven"));
            d.pushAction(41, action("stacked"));
            d.removeActions(7);
            EXPECT_EQ(d.getActionCount(), 1U);
        });
        fire(7);
        EXPECT_THAT(mLog.take(), ElementsAre("over seven")) << "every fixed binding of 7 is gone, below the stack's";

        on([](CUIVFMActionDelegator& d) { d.setActionsEnabled(false); });
        fire(12);
        fire(41);
        EXPECT_THAT(mLog.take(), IsEmpty());
        on([](CUIVFMActionDelegator& d) { d.setActionsEnabled(true); });
        fire(12);
        fire(41);
        EXPECT_THAT(mLog.take(), ElementsAre("b", "stacked"));

        deinitialize();
        on([](CUIVFMActionDelegator& d) {
            EXPECT_EQ(d.getActionCount(), 0U);
            EXPECT_EQ(d.getStackCount(), 0U);
        });
        fire(7);
        fire(12);
        fire(41);
        EXPECT_THAT(mLog.take(), IsEmpty());
        initialize();
    }

} // namespace
} // namespace UICUtil
