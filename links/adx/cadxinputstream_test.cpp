#include "links/adx/cadxinputstream.h"

#include "frame/bti/cbytearray.h"
#include "links/adx/adxrecord.h"
#include "links/adx/cadxoutputstreamcounter.h"
#include "links/adx/ccmdbase.h"
#include "links/testing/adxtestsupport.h"
#include "messaging/testing/cfakeprotocol.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ADX {
namespace {

    using ADXTest::frame;
    using ADXTest::u32;

    class CCountingCB : public IDataReceivedCB {
    public:
        void onDataReceived() override { ++notices; }
        int notices = 0;
    };

    class ADXInputStreamTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            protocol = std::make_unique<SPDI::test::CFakeProtocol>();
            THM::registerThreadOwner(protocol.get());
            stream = std::make_unique<CADXInputStream>(&callback);
            port = protocol->port(CADXInputStream::kPortId);
            ASSERT_NE(port, nullptr);
        }
        void TearDown() override
        {
            stream.reset();
            protocol.reset();
            WorkerFixture::TearDown();
        }
        // The message as the current frame.
        bool begin(const std::string& message)
        {
            port->deliver(message);
            return stream->beginFrame();
        }
        std::string raw(std::uint32_t n)
        {
            std::string out(n, '\0');
            out.resize(stream->readBlock(out.data(), n));
            return out;
        }

        CCountingCB callback;
        std::unique_ptr<SPDI::test::CFakeProtocol> protocol;
        std::unique_ptr<CADXInputStream> stream;
        SPDI::test::CFakePort* port = nullptr;
    };

    TEST_F(ADXInputStreamTest, FindsTheFrameBehindJunkAndARestartedMagic)
    {
        struct {
            std::string message;
            bool found;
            std::string body;
        } cases[] = {
            { "xy" + frame("abc"), true, "abc" },
            { std::string("\xAA", 1) + frame("abc"), true, "abc" },
            { std::string("\xAA\x77\x23", 3), false, "" },
            { std::string("\xAA\x77\x23\x55\x03\x00", 6), false, "" },
            { frame(""), true, "" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.message.size());
            ASSERT_EQ(begin(c.message), c.found);
            if (!c.found)
                continue;
            EXPECT_EQ(stream->getFrameLength(), c.body.size());
            EXPECT_EQ(raw(100), c.body);
            EXPECT_TRUE(stream->isAtEnd());
        }
        EXPECT_FALSE(stream->beginFrame()) << "no message left";
    }

    TEST_F(ADXInputStreamTest, RawReadsStopAtTheFrameAndAtTheMessage)
    {
        ASSERT_TRUE(begin(frame("abc") + "def"));
        EXPECT_EQ(raw(10), "abc");
        EXPECT_FALSE(stream->hasMore());

        // The lengths promise more than the message holds.
        ASSERT_TRUE(begin(std::string("\xAA\x77\x23\x55", 4) + u32(0xFFFFFFFF) + "tail"));
        EXPECT_EQ(raw(1000), "tail");
        EXPECT_FALSE(stream->isGood());
        EXPECT_TRUE(stream->hasMore());
        EXPECT_EQ(raw(1000), "");
    }

    TEST_F(ADXInputStreamTest, SeeksBackAtMost255Bytes)
    {
        std::string body;
        for (int i = 0; i < 600; ++i)
            body.push_back(static_cast<char>(i % 251));
        ASSERT_TRUE(begin(frame(body)));
        raw(300);
        raw(200);
        stream->seek(500 - 255);
        EXPECT_EQ(stream->getPosition(), 245u);
        EXPECT_EQ(raw(255), body.substr(245, 255));

        stream->seek(0);
        EXPECT_EQ(stream->getPosition(), 500u - 255u) << "further back moves 255";
        EXPECT_EQ(raw(10), body.substr(245, 10));

        stream->seek(590);
        EXPECT_EQ(raw(100), body.substr(590));
        stream->seek(5000);
        EXPECT_EQ(stream->getPosition(), 600u);
    }

    TEST_F(ADXInputStreamTest, NumbersNeedTheirEndInsideTheFrame)
    {
        std::int32_t value = 7;
        ASSERT_TRUE(begin(frame("x42")));
        stream->readLong(value);
        EXPECT_EQ(value, 7);
        EXPECT_FALSE(stream->isGood());

        ASSERT_TRUE(begin(frame("x42 ")));
        stream->readLong(value);
        EXPECT_EQ(value, 42);
        EXPECT_EQ(stream->getPosition(), 3u) << "the blank stays unread";

        ASSERT_TRUE(begin(frame("-12 7 1.5e1 300 ")));
        std::int16_t s = 0;
        std::uint16_t us = 0;
        float f = 0;
        std::int8_t small = 0;
        stream->readShort(s).readUShort(us).readFloat(f);
        stream->readSmall(small);
        EXPECT_EQ(s, -12);
        EXPECT_EQ(us, 7);
        EXPECT_FLOAT_EQ(f, 15.0F);
        EXPECT_EQ(small, static_cast<std::int8_t>(300 & 0xFF));

        // A token of 300 digits is cut at 256 and never overflows the buffer.
        ASSERT_TRUE(begin(frame(std::string(300, '9') + " ")));
        double d = 0;
        stream->readDouble(d);
        EXPECT_TRUE(stream->isGood());
        EXPECT_EQ(stream->getPosition(), 256u);
    }

    TEST_F(ADXInputStreamTest, ReadsQuotedTextAndBase64)
    {
        ASSERT_TRUE(begin(frame(R"(  "a\"b" "QUJD" "QQ==" "unterminated)")));
        std::string text;
        stream->readString(text);
        EXPECT_EQ(text, "a\"b");
        BTI::CByteArray bytes;
        stream->readByteArray(bytes);
        ASSERT_EQ(bytes.getLength(), 3u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.getData()), 3), "ABC");
        stream->readByteArray(bytes);
        ASSERT_EQ(bytes.getLength(), 1u);
        EXPECT_EQ(bytes.getData()[0], 'A');
        stream->readString(text);
        EXPECT_EQ(text, "unterminated");
        EXPECT_FALSE(stream->isGood());
    }

    TEST_F(ADXInputStreamTest, TheReceivedNoticeIsOneShotAndArmingCatchesUp)
    {
        port->deliver(frame("a"));
        port->deliver(frame("b"));
        EXPECT_EQ(callback.notices, 1);
        stream->armDataNotice();
        EXPECT_EQ(callback.notices, 2) << "messages were waiting";
        ASSERT_TRUE(stream->beginFrame());
        ASSERT_TRUE(stream->beginFrame());
        stream->armDataNotice();
        EXPECT_EQ(callback.notices, 2) << "both taken";
        port->deliver(frame("c"));
        EXPECT_EQ(callback.notices, 3);
    }

    TEST_F(ADXInputStreamTest, SendsAFrameAsOneMessage)
    {
        stream->sendText(frameHeader(3), false);
        stream->sendText("abc", true);
        const std::vector<std::string> sent = port->takeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], frame("abc"));
    }

    TEST(ADXRecordTest, StatusRecordIsByteExact)
    {
        const std::string failed = CCmdBase::makeStatus(false, 17);
        const std::string expected = u32(6) + "Status" + u32(0x26) + u32(6) + "Result" + u32(5) + "false" + u32(7)
            + "Message" + u32(4) + u32(17);
        EXPECT_EQ(failed, expected);
        const std::string ok = CCmdBase::makeStatus(true, 0);
        EXPECT_EQ(ok.substr(10, 4), u32(0x25));
        EXPECT_EQ(frame(failed).substr(0, 8), std::string("\xAA\x77\x23\x55\x34\x00\x00\x00", 8));
    }

    TEST(ADXOutputStreamCounterTest, CountsWhatATextWriterWrites)
    {
        CADXOutputStreamCounter counter;
        counter.writeLong(42);
        EXPECT_EQ(counter.getCount(), 3u);
        counter.writeString("");
        EXPECT_EQ(counter.getCount(), 5u);
        EXPECT_EQ(counter.writeBlock(nullptr, 17), 17u);
        EXPECT_EQ(counter.getCount(), 22u);
        counter.setPosition(0);
        counter.writeULong(4000000000U).writeShort(-5).writeChar('x');
        EXPECT_EQ(counter.getCount(), 11u + 3u + 1u);
    }

} // namespace
} // namespace ADX
