#include "io/smxi/cmsgsmxstepperstatechanged.h"

#include "io/smxi/cmsgsmxsteppercalibrate.h"
#include "io/smxi/cmsgsmxsteppermovetoposition.h"
#include "io/smxi/smxiregistration.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using SMXI::CMsgSMXStepperStateChanged;

class StepperStateTest : public MSBITest::WorkerFixture {
protected:
    void TearDown() override
    {
        runOn(peer, [this] { mSender.reset(); });
        WorkerFixture::TearDown();
    }

    void send(const std::string& name, std::int32_t position)
    {
        runOn(peer, [&] {
            if (!mSender)
                mSender = std::make_unique<CMsgSMXStepperStateChanged::Sender>();
            mSender->send(name, position, -100, 100, false);
        });
    }

    std::unique_ptr<CMsgSMXStepperStateChanged::Sender> mSender;
};

TEST_F(StepperStateTest, KeepsTheLastDeliveredMessagePerStepper)
{
    const std::size_t before = CMsgSMXStepperStateChanged::getStepperCount();
    const std::int32_t freeBefore = CMsgSMXStepperStateChanged::getPool()->getFreeCount();
    EXPECT_FALSE(CMsgSMXStepperStateChanged::getLast("stKeepA"));
    send("stKeepA", 1);
    send("stKeepA", 2);
    send("stKeepB", 3);

    CMsgSMXStepperStateChanged::TRef a = CMsgSMXStepperStateChanged::getLast("stKeepA");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->mPositionSteps, 2);
    EXPECT_EQ(a->mMinSteps, -100);
    EXPECT_EQ(a->mMaxSteps, 100);
    ASSERT_TRUE(CMsgSMXStepperStateChanged::getLast("stKeepB"));
    EXPECT_EQ(CMsgSMXStepperStateChanged::getLast("stKeepB")->mPositionSteps, 3);
    EXPECT_FALSE(CMsgSMXStepperStateChanged::getLast("stkeepa"));
    EXPECT_EQ(CMsgSMXStepperStateChanged::getStepperCount(), before + 2);
    // The first message went back to the pool: the table holds two.
    EXPECT_EQ(CMsgSMXStepperStateChanged::getPool()->getFreeCount(), freeBefore - 2);
}

TEST(StepperMessages, RegisteredByClassNameWithTheirPools)
{
    if (!OSSI::hasInstance())
        OSSI::setInstance(new OSSWin32::COSServiceMGR());
    SMXI::registerMessages();
    for (const char* name :
        { "CMsgSMXStepperCalibrate", "CMsgSMXStepperMoveToPosition", "CMsgSMXStepperStateChanged" }) {
        const MSGI::TMsgCreator creator = MSGI::IMsgFactory::getInstance().findCreator(name);
        ASSERT_NE(creator, nullptr) << name;
        MSGI::IMessage* message = creator(true);
        EXPECT_STREQ(message->getClassName(), name);
        EXPECT_STREQ(message->getChannel()->getName(), name);
        message->destroy();
    }
    EXPECT_EQ(SMXI::CMsgSMXStepperCalibrate::getPool()->getCount(), 8);
    EXPECT_EQ(SMXI::CMsgSMXStepperMoveToPosition::getPool()->getCount(), 8);
    EXPECT_EQ(CMsgSMXStepperStateChanged::getPool()->getCount(), 64);
}

} // namespace
