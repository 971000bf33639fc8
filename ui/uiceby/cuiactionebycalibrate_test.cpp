#include "ui/uiceby/cuiactionebycalibrate.h"

#include "messaging/msgi/imsgchannel.h"

#include <gtest/gtest.h>

namespace UICEby {
namespace {

    class CCalibrations : public EBYI::CMsgEBYCalibrateModule::Receiver {
    public:
        CCalibrations() { setDirectCall(true); }
        void onMessage(const EBYI::CMsgEBYCalibrateModule& /*message*/) override { ++mCount; }
        int mCount = 0;
    };

    class CalibrateAction : public ::testing::Test {
    protected:
        void SetUp() override
        {
            MSGI::IMsgChannel::resetMessaging();
            MSGI::IMsgChannel::startMessaging();
        }
        void TearDown() override { MSGI::IMsgChannel::resetMessaging(); }
    };

    TEST_F(CalibrateAction, EveryPressSendsOneCalibrationAndSetUpHoldsTheActionUntilTerminate)
    {
        CCalibrations received;
        auto* action = new CUIActionEbyCalibrate();
        ASSERT_TRUE(action->create());
        ASSERT_TRUE(action->create());
        EXPECT_EQ(action->getRefCount(), 1);

        action->execute(nullptr);
        EXPECT_EQ(received.mCount, 1);
        action->doAction(nullptr);
        EXPECT_EQ(received.mCount, 2);

        action->addRef();
        action->terminate();
        action->terminate();
        EXPECT_EQ(action->getRefCount(), 1);
        action->release();
    }

} // namespace
} // namespace UICEby
