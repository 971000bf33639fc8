/*
 * Checks the embroidery messages from the outside: the byte list and the send lines by their exact
 * text, the kept messages by what a later reader gets, and the factory by name. The kept messages
 * belong to the classes and not to a test object, so they outlive a test, and the fixture clears
 * them before and after each of its tests.
 */
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "embroidery/ebyi/cmsgebystitchingstopped.h"
#include "embroidery/ebyi/ebyibytelist.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace EBYI;

// Builds the expected list for an [ACK] followed by 0x01 bytes, without a total: listOf(3) is
// "[ACK] 0x01 0x01 ".
std::string listOf(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += i == 0 ? "[ACK] " : "0x01 ";
    return text;
}

TEST(ModuleBytes, TheFirstByteIsNamedAndTheListStopsAfter66)
{
    // The last three rows sit around the limit of 66: 65 bytes have no total, 66 have one, and 200
    // are cut. The zero byte is built with a count because a literal would end at it and give an
    // empty string.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        { "", "" },
        { "\x06", "[ACK] " },
        { "\x15\x06", "[NACK] 0x06 " },
        { "A\x41", "'A'(0x41) 0x41 " },
        { "\x7F", "0x7F " },
        { std::string(1, '\0'), "0x00 " },
        { "\x06" + std::string(64, '\x01'), listOf(65) },
        { "\x06" + std::string(65, '\x01'), listOf(66) + " ...66 " },
        { "\x06" + std::string(199, '\x01'), listOf(66) + " ...200 " },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatModuleBytes(c.bytes), c.text) << c.bytes.size();
}

class EmbroideryMessagesTest : public MSBITest::WorkerFixture {
protected:
    // The base comes first because it provides the traces object used on the next line.
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        CMsgEBYHoopStatus::resetLast();
        CMsgEBYStitchingStopped::channel().clearKeptMessage();
    }
    // Runs in the reverse order of SetUp, so the kept messages are released while the worker
    // fixture still stands.
    void TearDown() override
    {
        CMsgEBYHoopStatus::resetLast();
        CMsgEBYStitchingStopped::channel().clearKeptMessage();
        WorkerFixture::TearDown();
    }
    bool traced(const std::string& text) { return SERI::test::traced(*traces, text); }
};

TEST_F(EmbroideryMessagesTest, TheLinkMessagesWriteTheirOwnSendLines)
{
    // The area is opened at info level because the send lines are written at that level and are
    // skipped below it.
    TCSI::CTraceArea area("EBYTEST", TCSI::eTraceInfo);
    CMsgEBYReceiveData empty;
    empty.mSenderId = 12;
    empty.traceSend(area);
    EXPECT_TRUE(traced(" >>> ???:  CMsgEBYReceiveData SenderId: 12 DataReceived Size: 0"));
    // Has to stand before the next message is traced, whose line does contain this word.
    EXPECT_FALSE(traced("Message:"));
    CMsgEBYReceiveData answer;
    answer.mSenderId = 13;
    // Two literals, because in a single one the letter a would be read as a further digit of the
    // hexadecimal escape.
    answer.mDataReceived = "\x06"
                           "a";
    answer.traceSend(area);
    EXPECT_TRUE(traced(" CMsgEBYReceiveData SenderId: 13 DataReceived Size: 2 Message: [ACK] 0x61 "));
    CMsgEBYSendData nothing;
    nothing.mResponseSize = 4;
    nothing.traceSend(area);
    EXPECT_TRUE(traced(" CMsgEBYSendData DataToSend Size: 0 ResponseSize: 4"));
    CMsgEBYSendData request;
    request.mDataToSend = "N";
    request.mResponseSize = 1;
    request.traceSend(area);
    EXPECT_TRUE(traced(" CMsgEBYSendData DataToSend Size: 1 Message: 'N'(0x4e) ResponseSize: 1"));
}

TEST_F(EmbroideryMessagesTest, TheLatestHoopStatusAndItsPositionAreKept)
{
    // Holds only because SetUp has cleared the status; the position falls back to 0 when there is
    // none.
    EXPECT_EQ(CMsgEBYHoopStatus::getLastMessage().get(), nullptr);
    EXPECT_EQ(CMsgEBYHoopStatus::getLastPosInHoopX(), 0);
    CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
    sender.send(std::uint16_t { 21 }, 1, 100, 200);
    // Differs from the first status in every value, so a reader that kept the older one would fail
    // each check below. The negative x also shows that the sign survives.
    sender.send(std::uint16_t { 22 }, 2, -5, 7);
    oxf::test::settle();
    const auto last = CMsgEBYHoopStatus::getLastMessage();
    ASSERT_NE(last.get(), nullptr);
    EXPECT_EQ(last->getHoopType(), 22);
    EXPECT_EQ(last->getMovingStatus(), 2);
    EXPECT_EQ(CMsgEBYHoopStatus::getLastPosInHoopX(), -5);
    EXPECT_EQ(CMsgEBYHoopStatus::getLastPosInHoopY(), 7);
}

TEST_F(EmbroideryMessagesTest, ASenderOfRequestsKeepsTheNumberOfItsLastOne)
{
    CMsgEBYSendData::CMsgEBYSendDataSender sender;
    // Before the first send the number is -1. It is therefore signed, while send answers an
    // unsigned one, hence the cast below.
    EXPECT_EQ(sender.getLastSequenceNumber(), -1);
    const std::uint32_t number = sender.send("N", 1);
    EXPECT_EQ(sender.getLastSequenceNumber(), static_cast<std::int32_t>(number));
}

TEST_F(EmbroideryMessagesTest, EveryMessageButTheLoadMessageIsMadeByName)
{
    registerMessages();
    for (const char* name : { "CMsgEBYHoopStatus", "CMsgEBYSendData", "CMsgEBYReceiveData", "CMsgEBYStitchData",
             "CMsgEBYEmbroideryTimes", "CMsgEBYWriteStitchIndexToEeprom", "CMsgEBYStitchingStopped" }) {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name);
        // Stops the test on null, because the next lines call methods on the message. The test
        // then gives it back with destroy and does not delete it.
        ASSERT_NE(message, nullptr) << name;
        EXPECT_EQ(std::string(message->getClassName()), name);
        message->destroy();
    }
    // The load message is left out of the registration, so its name gives null and exactly one
    // assertion.
    EXPECT_EQ(MSGI::IMsgFactory::getInstance().createMessage("CMsgEBYLoadStitchData"), nullptr);
    EXPECT_EQ(takeAssertions().size(), 1U) << "the factory reports the unknown name";
    EXPECT_EQ(CMsgEBYHoopStatus::kPoolSize, 100);
    EXPECT_EQ(CMsgEBYSendData::kPoolSize, 10);
}

} // namespace
