/*
 * Tests that the two kept message types serve late readers, that the configuration carries more
 * than it writes, and that messages and commands can be created by class name. Kept messages live
 * in channels shared by the whole process, so the fixture empties both around each test. The tests
 * publish or send, let the worker settle, and then read back through the static getters.
 * Serialised output is checked by searching the XML text.
 */
#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"

#include "messaging/testing/msbitestsupport.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/cmdi/icmd.h"
#include "messaging/cmdi/icmdfactory.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttai/cmsgttasettension.h"
#include "thread/ttai/ttairegistration.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace TTAI;

// Clears before as well as after each test, so neither a message left by earlier code nor one from
// this fixture can leak into the next expectation.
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
        // The base fixture goes down last, so the channels are cleared while its environment still
        // stands, mirroring SetUp().
        WorkerFixture::TearDown();
    }
};

TEST_F(LatestTtaMessageTest, TheLastPublishedOneIsKeptForLateReaders)
{
    // With nothing published the getters return an empty pointer, which callers have to check
    // before use.
    EXPECT_EQ(CMsgTTAStepperStateChanged::getLastStepperState().get(), nullptr);
    EXPECT_EQ(CMsgTTAApparatusConfigurationChanged::getLastConfiguration().get(), nullptr);

    // Without further arguments create() uses the default constructor, so this first message has
    // no position.
    auto* first = CMsgTTAStepperStateChanged::create(true);
    CMsgTTAStepperStateChanged::channel().publish(first);
    // The extra arguments go to the constructor: position 120, range 0 to 400, tension state -1.
    auto* second = CMsgTTAStepperStateChanged::create(true, std::optional<std::int32_t>(120), 0, 400, -1);
    CMsgTTAStepperStateChanged::channel().publish(second);
    // The kept message is read only after settling, so that both publications have gone through;
    // the second must then have replaced the first.
    oxf::test::settle();
    const auto latest = CMsgTTAStepperStateChanged::getLastStepperState();
    ASSERT_NE(latest.get(), nullptr);
    EXPECT_TRUE(latest->hasPositionSteps());
    EXPECT_EQ(latest->getPositionSteps(), 120);

    // The reader's reference keeps it while the channel moves on.
    CMsgTTAStepperStateChanged::channel().publish(CMsgTTAStepperStateChanged::create(true));
    oxf::test::settle();
    // Two messages are now alive: latest still refers to the one with 120, while the channel keeps
    // the newer one without a position.
    EXPECT_EQ(latest->getPositionSteps(), 120);
    EXPECT_FALSE(CMsgTTAStepperStateChanged::getLastStepperState()->hasPositionSteps());

    // The three weights differ, so reading 150 proves that the middle entry is the one returned as
    // the higher weight.
    CMsgTTAApparatusConfigurationChanged::channel().publish(
        CMsgTTAApparatusConfigurationChanged::create(true, CMsgTTAApparatusConfigurationChanged::TCalibrationPoints {},
            CMsgTTAApparatusConfigurationChanged::TWeights { 50.0F, 150.0F, 0.0F }));
    oxf::test::settle();
    EXPECT_FLOAT_EQ(CMsgTTAApparatusConfigurationChanged::getLastConfiguration()->getHigherTensionWeight(), 150.0F);
}

// The whole calibration block and the weights travel with the message; only
// the three forces and the three weights are written.
TEST_F(LatestTtaMessageTest, TheConfigurationCarriesItsSevenPointsAndThreeWeightsAndWritesSix)
{
    // All seven values differ, so a swapped index would show. The break point's 4.5 appears
    // nowhere else, which lets the search at the end prove that it was left out.
    const CMsgTTAApparatusConfigurationChanged::TCalibrationPoints points { 1.5F, 2.5F, 3.5F, 4.5F, 0.25F, 0.5F,
        0.75F };
    const CMsgTTAApparatusConfigurationChanged::TWeights weights { 50.0F, 150.0F, 250.0F };
    // Uses the sender instead of create() and publish(); the message must end up kept by the
    // channel just the same.
    CMsgTTAApparatusConfigurationChanged::Sender().send(points, weights);
    oxf::test::settle();
    const auto latest = CMsgTTAApparatusConfigurationChanged::getLastConfiguration();
    ASSERT_NE(latest.get(), nullptr);
    EXPECT_EQ(latest->getCalibrationPoints(), points);
    EXPECT_EQ(latest->getWeights(), weights);
    // The highest force is the third point, index 2, hence 3.5.
    EXPECT_FLOAT_EQ(latest->getHighestTensionFs(), 3.5F);

    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer streamer(&writer);
    // Streaming needs a non-const object because describe() is not const, although here it is only
    // read.
    streamer.streamObject(const_cast<CMsgTTAApparatusConfigurationChanged&>(*latest));
    // Each search starts where the previous element was found, so the elements must appear in this
    // order, force before weight for each point. Once one is missing, at becomes npos and the
    // remaining searches fail too; the first failure reported is the one to look at.
    std::size_t at = 0;
    for (const char* element : { "<LowerTensionFs>1.500000e+00 ", "<LowerTensionWeight>5.000000e+01 ",
             "<HigherTensionFs>2.500000e+00 ", "<HigherTensionWeight>1.500000e+02 ", "<HighestTensionFs>3.500000e+00 ",
             "<HighestTensionWeight>2.500000e+02 " }) {
        at = xml.find(element, at);
        EXPECT_NE(at, std::string::npos) << element << " in order\n" << xml;
    }
    EXPECT_EQ(xml.find("4.500000e+00"), std::string::npos) << "the break point is not written\n" << xml;
}

// Checks the link between registration and the factories: a class left out of the registration
// functions, or entered under another name, fails here.
TEST_F(LatestTtaMessageTest, RegisteredByClassNameWithTheirPools)
{
    // Has to run before the lookups below, which go through the factories by name.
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
        // Adds the class name to a failure inside the loop, which otherwise would not tell which
        // entry it belongs to.
        SCOPED_TRACE(c.name);
        const MSGI::TMsgCreator creator = MSGI::IMsgFactory::getInstance().findCreator(c.name);
        // Stops the test instead of going on, since the next line calls the creator.
        ASSERT_NE(creator, nullptr);
        MSGI::IMessage* message = creator(true);
        EXPECT_STREQ(message->getClassName(), c.name);
        // The message was never published, so the test itself has to give it up.
        message->destroy();
    }
    // One type of each pool size in use here: 64 for a message kept by its channel, 8 for a plain
    // order.
    EXPECT_EQ(CMsgTTAStepperStateChanged::getPool()->getCount(), 64);
    EXPECT_EQ(CMsgTTASetTension::getPool()->getCount(), 8);
    // Created by name, the state codes start at -1 and the position is none.
    auto* state = static_cast<CMsgTTAStepperStateChanged*>(
        MSGI::IMsgFactory::getInstance().findCreator("CMsgTTAStepperStateChanged")(true));
    EXPECT_FALSE(state->hasPositionSteps());
    // A peer still sees the attribute, flagged null.
    std::string xml;
    {
        SERI::CStringBufferWriter writer(xml);
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(*state);
    }
    EXPECT_NE(xml.find("<PositionSteps TYPE=\"NullableValue\">"), std::string::npos) << xml;
    // The null flag is written as 1 and no Value element follows, so a reader need not interpret a
    // placeholder number.
    EXPECT_NE(xml.find("<IsNull>1 </IsNull>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<Value>"), std::string::npos) << xml;
    state->destroy();
    auto* script = static_cast<CMsgTTAScriptStateChanged*>(
        MSGI::IMsgFactory::getInstance().findCreator("CMsgTTAScriptStateChanged")(true));
    // -1 is none of the codes 0, 100 and 999, so a message whose state was not set neither starts,
    // stops nor fails a regulation.
    EXPECT_EQ(script->mState, -1);
    script->destroy();
    for (const char* name : { "CCmdTTAScriptStateChanged", "CCmdTTASetThreadTension", "CCmdTTAStepperMoveToPosition",
             "CCmdTTAStepperMoveToVariable", "CCmdTTAStepperPopPosition", "CCmdTTAStepperPushPosition" }) {
        SCOPED_TRACE(name);
        CMDI::ICmd* command = CMDI::ICmdFactory::getInstance().createCommand(name);
        ASSERT_NE(command, nullptr);
        EXPECT_STREQ(command->getClassName(), name);
        // Unlike the messages, which are given up with destroy(), a command created by the factory
        // belongs to the caller and is deleted.
        delete command;
    }
}

} // namespace
