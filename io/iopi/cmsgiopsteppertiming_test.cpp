#include "io/iopi/cmsgiopsteppertiming.h"

#include "io/iopi/cmsgiopbobbinrecognition.h"
#include "io/iopi/iopiregistration.h"
#include "io/testing/iopitestsupport.h"
#include "messaging/msgi/imsgfactory.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

namespace {

using namespace IOPI;

std::string toXml(SERI::IComplexType& message)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(message);
    return text;
}

int fromXml(const std::string& text, SERI::IComplexType& message)
{
    SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(message);
    return streamer.getState();
}

TEST(IOMessages, StepTimesRoundTripEvenWhenThereAreNone)
{
    test::COsServices os;
    TCSI::CTestTraceController trace;
    for (const std::vector<std::int32_t>& times : { std::vector<std::int32_t> {}, { 120, -5, 70000 } }) {
        CMsgIOPStepperTiming* written = CMsgIOPStepperTiming::create(false, std::string("stPresserFoot"), times);
        const std::string text = toXml(*written);
        if (times.empty()) {
            EXPECT_NE(text.find("<SteppingTimesUs SIZE=\"0 \""), std::string::npos) << text;
        }
        CMsgIOPStepperTiming* read = CMsgIOPStepperTiming::create(false);
        read->mSteppingTimesUs = { 9, 9 };
        EXPECT_EQ(fromXml(text, *read), SERI::IStreamer::eGood) << text;
        EXPECT_EQ(read->getStepperName(), "stPresserFoot");
        EXPECT_EQ(read->getSteppingTimesUs(), times);
        written->destroy();
        read->destroy();
    }
    EXPECT_TRUE(trace.takeAssertions().empty());
}

TEST(IOMessages, BobbinRecognisedIsMandatory)
{
    test::COsServices os;
    TCSI::CTestTraceController trace;
    CMsgIOPBobbinRecognition message;
    EXPECT_EQ(fromXml("<CMsgIOPBobbinRecognition ID=\"1\"><BobbinRecognised>1</BobbinRecognised>"
                      "</CMsgIOPBobbinRecognition>\r\n",
                  message),
        SERI::IStreamer::eGood);
    EXPECT_TRUE(message.isBobbinRecognised());
    testing::internal::CaptureStdout();
    EXPECT_NE(
        fromXml("<CMsgIOPBobbinRecognition ID=\"1\"></CMsgIOPBobbinRecognition>\r\n", message), SERI::IStreamer::eGood);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(trace.takeAssertions().empty());
}

TEST(IOMessages, CreatedByClassNameFromThePoolOrTheHeap)
{
    test::COsServices os;
    registerMessages();
    for (const char* name : { "CMsgIOPBobbinRecognition", "CMsgIOPStepperTiming" }) {
        SCOPED_TRACE(name);
        for (bool pooled : { true, false }) {
            ASSERT_NE(MSGI::IMsgFactory::getInstance().findCreator(name), nullptr);
            MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().findCreator(name)(pooled);
            ASSERT_NE(message, nullptr);
            EXPECT_STREQ(message->getClassName(), name);
            EXPECT_EQ(message->isPooled(), pooled);
            ASSERT_NE(message->getChannel(), nullptr);
            EXPECT_STREQ(message->getChannel()->getName(), name);
            message->destroy();
        }
    }
    EXPECT_EQ(CMsgIOPBobbinRecognition::getPool()->getCount(), 8);
    EXPECT_EQ(CMsgIOPStepperTiming::getPool()->getCount(), 8);
}

} // namespace
