#include "machine/pdci/cmsgpdccalibrationresult.h"
#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "machine/pdci/cmsgpdcsetcalibrationpoint.h"
#include "machine/pdci/pdciregistration.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using PDCI::CMsgPDCPointingStateChanged;

// "<action> (x, y) d(dx, dy)" for each message taken.
class CPointingLog : public CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver {
public:
    void onMessage(const CMsgPDCPointingStateChanged& m) override
    {
        std::lock_guard lock(mMutex);
        mTaken.push_back(std::to_string(m.mAction) + " (" + std::to_string(m.mPositionX) + ", "
            + std::to_string(m.mPositionY) + ") d(" + std::to_string(m.mDeltaX) + ", " + std::to_string(m.mDeltaY)
            + ")");
    }
    std::vector<std::string> taken()
    {
        std::lock_guard lock(mMutex);
        return mTaken;
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mTaken;
};

class PdciPointingTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        CMsgPDCPointingStateChanged::resetLastState();
        runOn(worker, [this] { log = std::make_unique<CPointingLog>(); });
    }
    void TearDown() override
    {
        runOn(worker, [this] { log.reset(); });
        CMsgPDCPointingStateChanged::resetLastState();
        WorkerFixture::TearDown();
    }
    // Sent from the receiver's own thread: it takes them only afterwards,
    // as a receiver that lags behind.
    void sendWhileBusy(std::function<void(CMsgPDCPointingStateChanged::Sender&)> sends)
    {
        runOn(worker, [&] {
            CMsgPDCPointingStateChanged::Sender sender;
            sends(sender);
        });
    }

    std::unique_ptr<CPointingLog> log;
};

TEST_F(PdciPointingTest, MovesToALaggingReceiverMergeIntoOne)
{
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) {
        s.send(2, 1, 10, 10);
        s.send(2, 1, 12, 15);
        s.send(2, 1, 20, 20);
    });
    EXPECT_EQ(log->taken(), (std::vector<std::string> { "2 (20, 20) d(20, 20)" }));

    // Taken: the next move is delivered on its own.
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) { s.send(2, 1, 25, 18); });
    EXPECT_EQ(log->taken().back(), "2 (25, 18) d(5, -2)");
    EXPECT_EQ(CMsgPDCPointingStateChanged::getLastX(), 25);
    EXPECT_EQ(CMsgPDCPointingStateChanged::getLastY(), 18);
}

TEST_F(PdciPointingTest, PressesAndReleasesNeverMergeAndCarryTheirMovement)
{
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) {
        s.send(2, 1, 1, 1);
        s.send(1, 1, 5, 5);
        s.send(2, 1, 6, 7);
        s.send(2, 1, 8, 9);
        EXPECT_TRUE(CMsgPDCPointingStateChanged::isPointerDown());
        s.send(0, 1, 8, 9);
    });
    EXPECT_EQ(log->taken(),
        (std::vector<std::string> { "2 (1, 1) d(1, 1)", "1 (5, 5) d(4, 4)", "2 (8, 9) d(3, 4)", "0 (8, 9) d(0, 0)" }));
    EXPECT_FALSE(CMsgPDCPointingStateChanged::isPointerDown());
}

TEST_F(PdciPointingTest, PositionsFarApartWrapTheirMovement)
{
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) {
        s.send(1, 1, 2147483647, -2147483647 - 1);
        s.send(0, 1, -2147483647 - 1, 2147483647);
    });
    EXPECT_EQ(log->taken().back(), "0 (-2147483648, 2147483647) d(1, -1)");
}

TEST_F(PdciPointingTest, AnEmptyPoolDropsTheSend)
{
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) {
        for (int i = 0; i < 12; ++i)
            s.send(i % 2, 1, i, i);
    });
    EXPECT_EQ(log->taken().size(), 8U) << "the ninth and later find no free block";
    EXPECT_EQ(CMsgPDCPointingStateChanged::getPool()->getFreeCount(), 9U);
    EXPECT_TRUE(takeAssertions().empty());
}

std::string toXml(SERI::IComplexType& object)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    return text;
}

TEST_F(PdciPointingTest, FormsNameTheAttributesInOrderWithoutTheMovement)
{
    PDCI::registerMessages();
    auto* message = static_cast<CMsgPDCPointingStateChanged*>(
        MSGI::IMsgFactory::getInstance().createMessage("CMsgPDCPointingStateChanged"));
    ASSERT_NE(message, nullptr);
    message->mAction = 1;
    message->mButton = 1;
    message->mDeltaX = 99;
    message->mPositionX = 100;
    message->mPositionY = 50;
    const std::string xml = toXml(*message);
    EXPECT_EQ(xml.substr(xml.find('>') + 1),
        "\r\n  <Action>1 </Action>\r\n  <Button>1 </Button>\r\n  <PositionX>100 </PositionX>\r\n  <PositionY>50 "
        "</PositionY>\r\n</CMsgPDCPointingStateChanged>\r\n")
        << "in order, without the movement";

    CMsgPDCPointingStateChanged read;
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(read);
    EXPECT_EQ(read.mPositionX, 100);
    EXPECT_EQ(read.mPositionY, 50);
    message->destroy();

    for (const char* name : { "CMsgPDCCalibrationDone", "CMsgPDCCalibrationResult", "CMsgPDCSetCalibrationPoint" }) {
        MSGI::IMessage* other = MSGI::IMsgFactory::getInstance().createMessage(name);
        ASSERT_NE(other, nullptr) << name;
        EXPECT_STREQ(other->getClassName(), name);
        other->destroy();
    }
    PDCI::CMsgPDCCalibrationResult result;
    const std::string resultXml = toXml(result);
    EXPECT_LT(resultXml.find("<MsgId>"), resultXml.find("<Result>")) << resultXml;
    PDCI::CMsgPDCSetCalibrationPoint point;
    const std::string pointXml = toXml(point);
    EXPECT_LT(pointXml.find("<PositionX>"), pointXml.find("<PositionY>")) << pointXml;
}

} // namespace
