/*
 * Checks that the latest hoop selection stays readable after sending, and that the message can be
 * created by its class name.
 */
#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"

#include "embroidery/ebyi/ebyiregistration.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using EBYI::CMsgEBYSelectedVirtualHoop;

class SelectedVirtualHoopTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        // The channel belongs to the class, not to the fixture, so a message kept by an earlier
        // test would still be there.
        CMsgEBYSelectedVirtualHoop::channel().clearKeptMessage();
    }
    void TearDown() override
    {
        CMsgEBYSelectedVirtualHoop::channel().clearKeptMessage();
        WorkerFixture::TearDown();
    }
};

TEST_F(SelectedVirtualHoopTest, TheLatestSelectionIsKeptForItsReaders)
{
    EXPECT_EQ(CMsgEBYSelectedVirtualHoop::getLastMessage().get(), nullptr);
    CMsgEBYSelectedVirtualHoop::CMsgEBYSelectedVirtualHoopSender sender;
    // The values go in the order attributes() lists them: hardware id, then object id.
    sender.send(7U, std::uint16_t { 3 });
    sender.send(9U, std::uint16_t { 65535 });
    // Lets the sent messages get through before the kept one is read.
    oxf::test::settle();
    const auto last = CMsgEBYSelectedVirtualHoop::getLastMessage();
    ASSERT_NE(last.get(), nullptr);
    EXPECT_EQ(last->getHardwareId(), 9U);
    EXPECT_EQ(last->getObjectId(), 65535);
}

TEST_F(SelectedVirtualHoopTest, ScriptsCreateItByName)
{
    // Comes before createMessage, which looks the class up by name.
    EBYI::registerMessages();
    MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage("CMsgEBYSelectedVirtualHoop");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message->getClassName()), "CMsgEBYSelectedVirtualHoop");
    // The factory gives a plain pointer, so the test ends the message itself.
    message->destroy();
}

} // namespace
