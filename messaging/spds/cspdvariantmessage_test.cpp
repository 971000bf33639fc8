/*
 * Runs the same three tests on both message classes: creation by name from the pool, a round trip
 * through the binary streamers, and a round trip without a value. Free pool blocks show whether a
 * message was really deleted, and reference counts show who holds the variant.
 */
#include "messaging/spds/cspdvariantmessage.h"

#include "messaging/msgi/imsgfactory.h"
#include "messaging/spds/cmsgspdreceive.h"
#include "messaging/spds/cmsgspdsend.h"
#include "messaging/spds/spdsregistration.h"
#include "messaging/testing/spdstestsupport.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace SPDS::test;

struct SpdMessageFixture : ::testing::Test {
    COsServices services;
    TCSI::CTestTraceController traces;
};

template <class M> class SpdMessageTest : public SpdMessageFixture {
};

using TMessages = ::testing::Types<SPDS::CMsgSPDSend, SPDS::CMsgSPDReceive>;
TYPED_TEST_SUITE(SpdMessageTest, TMessages);

TYPED_TEST(SpdMessageTest, RegisteredUnderItsNameWithAPoolOfEight)
{
    SPDS::registerMessages();
    EXPECT_EQ(TypeParam::getPool()->getFreeCount(), 8);
    MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(TypeParam::kClassName);
    ASSERT_NE(dynamic_cast<TypeParam*>(message), nullptr);
    EXPECT_EQ(TypeParam::getPool()->getFreeCount(), 7);
    // A new message counts no references, so it takes one addRef and one release to delete it and
    // bring the pool from 7 back to 8.
    message->addRef();
    message->release();
    EXPECT_EQ(TypeParam::getPool()->getFreeCount(), 8);
}

TYPED_TEST(SpdMessageTest, ChannelAndValueTravelAndTheValueIsHeldByReference)
{
    auto* value = new PARI::CVariant(std::string("ping"));
    // This reference belongs to the test. It keeps the variant alive after the message is deleted,
    // so that its count can still be read.
    value->addRef();
    std::string data;
    {
        TypeParam* message = TypeParam::create(true, std::int32_t { -7 }, value);
        message->addRef();
        // One reference is the test's, the other was taken by the message's constructor through
        // setMessage.
        EXPECT_EQ(value->getReferenceCount(), 2);
        SERI::CBinaryBufferWriter writer(data);
        SERI::CObj2ByteStream out(&writer);
        out.streamObject(*message);
        writer.flush();
        // The last release deletes the message, and its destructor drops the reference on the
        // value: 2 becomes 1.
        message->release();
    }
    EXPECT_EQ(value->getReferenceCount(), 1) << "the message let go of the value";
    value->release();

    TypeParam* back = TypeParam::create(true);
    back->addRef();
    SERI::CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
    SERI::CByteStream2Obj in(&reader);
    in.streamObject(*back);
    EXPECT_EQ(in.getState(), SERI::IStreamer::eGood);
    EXPECT_EQ(back->getChannelNumber(), -7);
    ASSERT_NE(back->getMessage(), nullptr);
    EXPECT_EQ(back->getMessage()->getString(), "ping");
    // The variant was created during reading, and the message holds the one reference on it; a
    // count of 2 would mean a leak.
    EXPECT_EQ(back->getMessage()->getReferenceCount(), 1);
    back->release();
}

TYPED_TEST(SpdMessageTest, NoValueTravelsAsAnEmptyVariant)
{
    std::string data;
    TypeParam* message = TypeParam::create(true, std::int32_t { 3 }, nullptr);
    message->addRef();
    SERI::CBinaryBufferWriter writer(data);
    SERI::CObj2ByteStream out(&writer);
    out.streamObject(*message);
    writer.flush();
    message->release();
    // The zeros are added one by one because a literal converted to a string would end at the
    // first of them. The tail is 7 + 2 = 9 bytes, so whatever stands before the class name is not
    // compared.
    const std::string tail = std::string("VARIANT") + '\0' + '\0';
    EXPECT_EQ(data.substr(data.size() - tail.size()), tail) << "class VARIANT, type 0, no value";

    TypeParam* back = TypeParam::create(true);
    back->addRef();
    // The message gets a value first, so that the null found after reading proves that the old
    // value was let go. An empty message would pass that check without any work done.
    back->setMessage(new PARI::CVariant(std::int32_t { 1 }));
    SERI::CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
    SERI::CByteStream2Obj in(&reader);
    in.streamObject(*back);
    EXPECT_EQ(in.getState(), SERI::IStreamer::eGood);
    EXPECT_EQ(back->getMessage(), nullptr) << "the value read replaces the one held";
    back->release();
}

} // namespace
