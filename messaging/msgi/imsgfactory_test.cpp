/*
 * Checks how messages are created by class name in the pooled and the heap form, which share one
 * registry. Each test starts with the message classes registered and compares the free blocks of a
 * pool, the trace output and the recorded assertions. The factory lives as long as the process, so
 * names that a test registers remain there for later tests.
 */
#include "messaging/msgi/imsgfactory.h"

#include "messaging/msgi/cmsgvalue.h"
#include "messaging/msgi/msgiregistration.h"
#include "messaging/testing/msgitestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace MSGITest {
namespace {

    using ::testing::ElementsAre;
    using ::testing::HasSubstr;
    using ::testing::IsEmpty;
    using ::testing::Pair;

    class MsgiFactoryTest : public MsgiTest {
    protected:
        void SetUp() override
        {
            MsgiTest::SetUp();
            // The creation tests look up CMsgValue, which is known to the factory only after this
            // registration.
            MSGI::registerMessages();
        }
        static std::int32_t freeValueBlocks() { return MSGI::CMsgValue::getPool()->getFreeCount(); }
    };

    TEST_F(MsgiFactoryTest, PooledFormTakesABlockAndTheOtherTheHeap)
    {
        MSGI::IMessage* pooled = MSGI::IMsgFactory::getInstance().createMessage("CMsgValue");
        ASSERT_NE(pooled, nullptr);
        EXPECT_TRUE(pooled->isPooled());
        EXPECT_STREQ(pooled->getClassName(), "CMsgValue");
        // The pooled message takes one of 8 blocks. The heap message created next must leave this
        // 7 unchanged.
        EXPECT_EQ(freeValueBlocks(), 7);

        MSGI::IMessage* heap = MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().createMessage("CMsgValue");
        ASSERT_NE(heap, nullptr);
        EXPECT_FALSE(heap->isPooled());
        EXPECT_EQ(freeValueBlocks(), 7);
        // Both forms draw from the same sequence counter, so two creations in a row differ by
        // exactly one.
        EXPECT_EQ(heap->getSequenceNumber(), pooled->getSequenceNumber() + 1);

        // Either form leaves through a release (or, for message attributes, delete).
        pooled->addRef();
        // A new message has count 0, so a reference is taken first and the release then brings the
        // count from 1 to 0, which returns the block.
        pooled->release();
        // Deleting directly is allowed here because nobody holds a reference. The empty assertion
        // list below confirms it.
        delete heap;
        EXPECT_EQ(freeValueBlocks(), 8);
        EXPECT_THAT(mAssertions->takeAssertions(), IsEmpty());
    }

    TEST_F(MsgiFactoryTest, UnknownNameIsTracedAndAssertedWithTheLineOfItsForm)
    {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(MSGI::IMsgFactory::getInstance().createMessage("CMsgNone"), nullptr);
        EXPECT_EQ(MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().createMessage("CMsgNone"), nullptr);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(out,
            HasSubstr("MSGI/Error/Default> MSGI::IMsgFactory: no class creator registered "
                      "for class: CMsgNone\n"));
        // The line number tells the forms apart: 105 comes from the pooled one, 48 from the heap
        // one.
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("imsgfactory", 105), Pair("imsgfactory", 48)));
    }

    TEST_F(MsgiFactoryTest, ReadersEntryTreatsAnUnknownNameAsBadDataWithoutAssertion)
    {
        ::testing::internal::CaptureStdout();
        // The same look-up as in createMessage, but here the name may come from outside data, so
        // both calls return null with a trace and no assertion.
        EXPECT_EQ(MSGI::IMsgFactory::getInstance().create("CMsgFromThePC"), nullptr);
        EXPECT_EQ(MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().create("CMsgFromThePC"), nullptr);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(out, HasSubstr("no class creator registered for class: CMsgFromThePC"));
        EXPECT_THAT(mAssertions->takeAssertions(), IsEmpty());

        SERI::IComplexType* value = MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().create("CMsgValue");
        ASSERT_NE(value, nullptr);
        // The count is still 8, since this form built the value on the heap.
        EXPECT_EQ(freeValueBlocks(), 8);
        delete value;
    }

    TEST_F(MsgiFactoryTest, FindCreatorIsSilentAndASecondRegistrationReplacesTheFirst)
    {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(MSGI::IMsgFactory::getInstance().findCreator("CMsgNone"), nullptr);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_THAT(mAssertions->takeAssertions(), IsEmpty());

        MSGI::IMsgFactory& factory = MSGI::IMsgFactory::getInstance();
        factory.registerCreator("CMsgTestAlias", &CMsgTestNumber::creator);
        // Replaces the creator stored under the same name, so the message built below is of the
        // second class.
        factory.registerCreator("CMsgTestAlias", &CMsgTestOther::creator);
        MSGI::IMessage* message = factory.createMessage("CMsgTestAlias");
        ASSERT_NE(message, nullptr);
        // The message reports the name of its class, not the alias it was created by.
        EXPECT_STREQ(message->getClassName(), "CMsgTestOther");
        delete message;
        EXPECT_EQ(factory.findCreator("CMsgValue"), &MSGI::CMsgValue::creator);

        // The class list holds each name once, and none whose creator was
        // taken back.
        factory.registerCreator("CMsgTestGone", nullptr);
        // The alias was registered twice but is one map key, so it is listed once. CMsgTestGone
        // still has an entry, but its null creator keeps it out of the list.
        const std::vector<std::string> names = factory.getClassNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "CMsgTestAlias"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "CMsgTestGone"), 0);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    }

} // namespace
} // namespace MSGITest
