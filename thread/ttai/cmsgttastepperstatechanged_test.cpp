#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"

#include "messaging/testing/msbitestsupport.h"
#include "messaging/msgi/imsgfactory.h"
#include "thread/ttai/ttairegistration.h"

#include <gtest/gtest.h>

namespace {

using namespace TTAI;

class LatestTtaMessageTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        CMsgTTAStepperStateChanged::channel().clearKeptMessage();
        CMsgTTAApparatusConfigurationChanged::channel().clearKeptMessage();
    }
    void TearDown() override
    {
        CMsgTTAStepperStateChanged::channel().clearKeptMessage();
        CMsgTTAApparatusConfigurationChanged::channel().clearKeptMessage();
        WorkerFixture::TearDown();
    }
};

TEST_F(LatestTtaMessageTest, TheLastPublishedOneIsKeptForLateReaders)
{
    EXPECT_EQ(CMsgTTAStepperStateChanged::getLast().get(), nullptr);
    EXPECT_EQ(CMsgTTAApparatusConfigurationChanged::getLast().get(), nullptr);

    auto* first = CMsgTTAStepperStateChanged::create(true);
    CMsgTTAStepperStateChanged::channel().publish(first);
    auto* second = CMsgTTAStepperStateChanged::create(true);
    second->mPositionSteps = 120;
    second->mPositionStepsSet = true;
    CMsgTTAStepperStateChanged::channel().publish(second);
    oxf::test::settle();
    const auto latest = CMsgTTAStepperStateChanged::getLast();
    ASSERT_NE(latest.get(), nullptr);
    EXPECT_TRUE(latest->hasPositionSteps());
    EXPECT_EQ(latest->mPositionSteps, 120);

    // The reader's reference keeps it while the channel moves on.
    CMsgTTAStepperStateChanged::channel().publish(CMsgTTAStepperStateChanged::create(true));
    oxf::test::settle();
    EXPECT_EQ(latest->mPositionSteps, 120);
    EXPECT_FALSE(CMsgTTAStepperStateChanged::getLast()->hasPositionSteps());

    auto* configuration = CMsgTTAApparatusConfigurationChanged::create(true);
    configuration->mLowerTensionWeight = 50.0F;
    configuration->mHigherTensionWeight = 150.0F;
    CMsgTTAApparatusConfigurationChanged::channel().publish(configuration);
    oxf::test::settle();
    EXPECT_FLOAT_EQ(CMsgTTAApparatusConfigurationChanged::getLast()->mHigherTensionWeight, 150.0F);
}

TEST_F(LatestTtaMessageTest, RegisteredByClassName)
{
    registerMessages();
    for (const char* name : { "CMsgTTAApparatusConfigurationChanged", "CMsgTTAStepperStateChanged" }) {
        const MSGI::TMsgCreator creator = MSGI::IMsgFactory::getInstance().findCreator(name);
        ASSERT_NE(creator, nullptr) << name;
        MSGI::IMessage* message = creator(true);
        EXPECT_STREQ(message->getClassName(), name);
        message->destroy();
    }
    EXPECT_EQ(CMsgTTAStepperStateChanged::getPool()->getCount(), 64);
}

} // namespace
