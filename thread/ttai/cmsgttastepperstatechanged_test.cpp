#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"

#include "messaging/testing/msbitestsupport.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/cmdi/icmd.h"
#include "messaging/cmdi/icmdfactory.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttai/cmsgttasettension.h"
#include "thread/ttai/ttairegistration.h"

#include <gtest/gtest.h>

#include <optional>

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
    EXPECT_EQ(CMsgTTAStepperStateChanged::getLastStepperState().get(), nullptr);
    EXPECT_EQ(CMsgTTAApparatusConfigurationChanged::getLastConfiguration().get(), nullptr);

    auto* first = CMsgTTAStepperStateChanged::create(true);
    CMsgTTAStepperStateChanged::channel().publish(first);
    auto* second = CMsgTTAStepperStateChanged::create(true, std::optional<std::int32_t>(120), 0, 400, -1);
    CMsgTTAStepperStateChanged::channel().publish(second);
    oxf::test::settle();
    const auto latest = CMsgTTAStepperStateChanged::getLastStepperState();
    ASSERT_NE(latest.get(), nullptr);
    EXPECT_TRUE(latest->hasPositionSteps());
    EXPECT_EQ(latest->getPositionSteps(), 120);

    // The reader's reference keeps it while the channel moves on.
    CMsgTTAStepperStateChanged::channel().publish(CMsgTTAStepperStateChanged::create(true));
    oxf::test::settle();
    EXPECT_EQ(latest->getPositionSteps(), 120);
    EXPECT_FALSE(CMsgTTAStepperStateChanged::getLastStepperState()->hasPositionSteps());

    auto* configuration = CMsgTTAApparatusConfigurationChanged::create(true);
    configuration->mLowerTensionWeight = 50.0F;
    configuration->mHigherTensionWeight = 150.0F;
    CMsgTTAApparatusConfigurationChanged::channel().publish(configuration);
    oxf::test::settle();
    EXPECT_FLOAT_EQ(CMsgTTAApparatusConfigurationChanged::getLastConfiguration()->mHigherTensionWeight, 150.0F);
}

TEST_F(LatestTtaMessageTest, RegisteredByClassNameWithTheirPools)
{
    registerMessages();
    registerCommands();
    struct Case {
        const char* name;
        std::size_t pool;
    };
    for (const Case c :
        { Case { "CMsgTTAApparatusConfigurationChanged", 64 }, Case { "CMsgTTAStepperStateChanged", 64 },
            Case { "CMsgTTARegulationStateChanged", 8 }, Case { "CMsgTTAResetNoTension", 8 },
            Case { "CMsgTTAScriptStateChanged", 8 }, Case { "CMsgTTASetApparatusMode", 8 },
            Case { "CMsgTTASetNoTension", 8 }, Case { "CMsgTTASetTension", 8 }, Case { "CMsgTTAStepperCalibrate", 8 },
            Case { "CMsgTTAStepperMoveToPosition", 8 }, Case { "CMsgTTAStepperMoveToRegulatorPosition", 8 },
            Case { "CMsgTTAStepperMoveToTension", 8 }, Case { "CMsgTTAStepperStrategy", 8 } }) {
        SCOPED_TRACE(c.name);
        const MSGI::TMsgCreator creator = MSGI::IMsgFactory::getInstance().findCreator(c.name);
        ASSERT_NE(creator, nullptr);
        MSGI::IMessage* message = creator(true);
        EXPECT_STREQ(message->getClassName(), c.name);
        message->destroy();
    }
    EXPECT_EQ(CMsgTTAStepperStateChanged::getPool()->getCount(), 64);
    EXPECT_EQ(CMsgTTASetTension::getPool()->getCount(), 8);
    // Created by name, the state codes start at -1 and the position is none.
    auto* state = static_cast<CMsgTTAStepperStateChanged*>(
        MSGI::IMsgFactory::getInstance().findCreator("CMsgTTAStepperStateChanged")(true));
    EXPECT_FALSE(state->hasPositionSteps());
    state->destroy();
    auto* script = static_cast<CMsgTTAScriptStateChanged*>(
        MSGI::IMsgFactory::getInstance().findCreator("CMsgTTAScriptStateChanged")(true));
    EXPECT_EQ(script->mState, -1);
    script->destroy();
    for (const char* name : { "CCmdTTAScriptStateChanged", "CCmdTTASetThreadTension", "CCmdTTAStepperMoveToPosition",
             "CCmdTTAStepperMoveToVariable", "CCmdTTAStepperPopPosition", "CCmdTTAStepperPushPosition" }) {
        SCOPED_TRACE(name);
        CMDI::ICmd* command = CMDI::ICmdFactory::getInstance().createCommand(name);
        ASSERT_NE(command, nullptr);
        EXPECT_STREQ(command->getClassName(), name);
        delete command;
    }
}

} // namespace
