/*
 * Tests the message package as a whole: the XML form of the range, creation of the message classes
 * by name, their pool sizes, and the numbering of sew requests. Delivery is not immediate, so the
 * tests that send call settle before they look at the result.
 */
#include "asl/asli/asliregistration.h"
#include "asl/asli/cmsgasldisabletieon.h"
#include "asl/asli/cmsgaslfabricmovedtoofast.h"
#include "asl/asli/cmsgaslforceupdate.h"
#include "asl/asli/cmsgaslrange.h"
#include "asl/asli/cmsgaslsetstitchlength.h"
#include "asl/asli/cmsgaslsew.h"
#include "asl/asli/cmsgaslsewactive.h"
#include "asl/asli/cmsgaslsewresult.h"
#include "asl/asli/cmsgaslupdatefailed.h"
#include "asl/asli/cmsgaslupdatesuccessful.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

class StitchRegulatorMessages : public MSBITest::WorkerFixture {
protected:
    void TearDown() override
    {
        // The channel outlives a test; without this the range kept by one test would still be
        // there for the next and would go on occupying its pool entry.
        ASLI::CMsgASLRange::channel().clearKeptMessage();
        WorkerFixture::TearDown();
    }
};

std::string toXml(SERI::IComplexType& object)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    return text;
}

TEST_F(StitchRegulatorMessages, TheRangeIsWrittenInDescribeOrder)
{
    ASLI::CMsgASLRange::CMsgASLRangeSender sender;
    sender.send(2000U, 4000U, 0.9F);
    oxf::test::settle();
    const auto last = ASLI::CMsgASLRange::getLastRange();
    ASSERT_NE(last.get(), nullptr);
    // The streamer takes a non-const reference, while the kept message is handed out as const.
    const std::string xml = toXml(const_cast<ASLI::CMsgASLRange&>(*last));
    const auto min = xml.find("<StitchLengthMin>2000 ");
    const auto max = xml.find("<StitchLengthMax>4000 ");
    // The search text stops after 0.9 because the float 0.9F is not exactly 0.9 and further digits
    // may follow.
    const auto resolution = xml.find("<StitchLengthResolution>0.9");
    ASSERT_NE(min, std::string::npos) << xml;
    EXPECT_LT(min, max) << xml;
    EXPECT_LT(max, resolution) << xml;
}

TEST_F(StitchRegulatorMessages, EveryClassIsCreatedByNameWithItsPoolAndChannel)
{
    // Creation by name finds a class only after its creator is registered, so this comes first.
    ASLI::registerMessages();
    const std::vector<std::string> names = { "CMsgASLDisableTieOn", "CMsgASLFabricMovedTooFast", "CMsgASLForceUpdate",
        "CMsgASLRange", "CMsgASLSetStitchLength", "CMsgASLSew", "CMsgASLSewActive", "CMsgASLSewResult",
        "CMsgASLUpdateFailed", "CMsgASLUpdateSuccessful" };
    for (const auto& name : names) {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name.c_str());
        ASSERT_NE(message, nullptr) << name;
        EXPECT_STREQ(message->getClassName(), name.c_str());
        ASSERT_NE(message->getChannel(), nullptr) << name;
        message->destroy();
    }
    const auto poolOfEight = [](auto* message) {
        using M = std::remove_pointer_t<decltype(message)>;
        EXPECT_EQ(M::getPool()->getCount(), 8U) << M::kClassName;
    };
    // The tuple's pointers are all null and serve only to carry the types; the fold calls the
    // check once per class and never dereferences them.
    std::apply([&](auto*... m) { (poolOfEight(m), ...); },
        std::tuple<ASLI::CMsgASLDisableTieOn*, ASLI::CMsgASLFabricMovedTooFast*, ASLI::CMsgASLForceUpdate*,
            ASLI::CMsgASLRange*, ASLI::CMsgASLSetStitchLength*, ASLI::CMsgASLSew*, ASLI::CMsgASLSewActive*,
            ASLI::CMsgASLSewResult*, ASLI::CMsgASLUpdateFailed*, ASLI::CMsgASLUpdateSuccessful*> {});
}

// The sew result's Id is the request's number: a sender learns it from send.
class CSewLog : public ASLI::CMsgASLSew::CMsgASLSewReceiver {
public:
    void onMessage(const ASLI::CMsgASLSew& message) override
    {
        commands.push_back(message.getCommand());
        // Cast to the signed type that send returns, so that the test can compare both lists
        // directly.
        numbers.push_back(static_cast<std::int32_t>(message.getSequenceNumber()));
    }
    std::vector<std::int32_t> commands;
    std::vector<std::int32_t> numbers;
};

TEST_F(StitchRegulatorMessages, ASewRequestCarriesTheNumberItsSenderWasGiven)
{
    std::unique_ptr<CSewLog> log;
    // The receiver is created on the worker and also destroyed there at the end of the test, so
    // its life starts and ends in the same context.
    runOn(worker, [&] { log = std::make_unique<CSewLog>(); });
    ASLI::CMsgASLSew::CMsgASLSewSender sender;
    const std::int32_t first = sender.send(1);
    const std::int32_t second = sender.send(0);
    oxf::test::settle();
    EXPECT_NE(first, second);
    EXPECT_EQ(log->commands, (std::vector<std::int32_t> { 1, 0 }));
    EXPECT_EQ(log->numbers, (std::vector<std::int32_t> { first, second }));
    runOn(worker, [&] { log.reset(); });
}

} // namespace
