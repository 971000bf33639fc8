#include "trace/seri/cobj2stringstreamer.h"
#include "trace/seri/cstring2objstreamer.h"

#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

namespace SERI {
namespace {

    using test::CFormAll;
    using test::CFormOptional;
    using test::CFormValues;
    using test::CMsgKICActivateLED;

    class CStringStreamerTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            test::registerFormClasses();
            trace.connected = true;
        }

        template <class T> std::string write(T& object)
        {
            std::string text;
            CStringBufferWriter writer(text);
            CObj2StringStreamer streamer(&writer);
            streamer.streamObject(object);
            writer.flush();
            return text;
        }

        template <class T> int read(const std::string& text, T& object)
        {
            CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
            CString2ObjStreamer streamer(&reader);
            streamer.streamObject(object);
            return streamer.getState();
        }

        TCSI::CTestTraceController trace;
    };

    TEST_F(CStringStreamerTest, LinesOfTheExample)
    {
        CMsgKICActivateLED message;
        message.ledId = 2;
        message.active = true;
        EXPECT_EQ(write(message), "CMsgKICActivateLED 0 \r\n  LEDID=2 \r\n  Activate=1 \r\n\r\n");

        CFormValues values;
        values.values = { 1, 2, 3 };
        EXPECT_EQ(write(values), "CFormValues 0 \r\n  Values 3 =1 2 3 \r\n\r\n");

        CFormOptional optional;
        EXPECT_NE(write(optional).find("  Count=7 \r\n"), std::string::npos);
    }

    TEST_F(CStringStreamerTest, RoundTripThroughATextFile)
    {
        CTestFileAccess files;
        CFormAll written;
        written.setObjectId(9);
        written.setVersion(4);
        written.longValue = -7;
        written.name = "with \"quotes\" and \\";
        written.words = { "a", "b c" };
        written.values = { 5, 6 };
        written.message = new CMsgKICActivateLED;
        written.message->ledId = 3;
        for (int i = 0; i < 2; ++i) {
            auto* item = new test::CFormItem;
            item->number = i;
            written.items.push_back(item);
        }
        {
            CTextFileOutput output("all.txt");
            EXPECT_EQ(output.getForm(), CTextFileOutput::eStringForm);
            output.streamObject(written);
            EXPECT_EQ(output.getState(), IStreamer::eGood);
        }
        CFormAll read;
        read.setVersion(1);
        CTextFileInput input("all.txt");
        input.streamObject(read);
        ASSERT_EQ(input.getState(), IStreamer::eGood) << files.files["all.txt"];
        EXPECT_EQ(read.getObjectId(), 9);
        EXPECT_EQ(read.getVersion(), 1);
        EXPECT_EQ(read.longValue, -7);
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.words, written.words);
        EXPECT_EQ(read.values, written.values);
        ASSERT_NE(read.message, nullptr);
        EXPECT_EQ(read.message->ledId, 3);
        ASSERT_EQ(read.items.size(), 2u);
        EXPECT_EQ(read.items[1]->number, 1);
    }

    TEST_F(CStringStreamerTest, WrongNamesAreFormatErrors)
    {
        CMsgKICActivateLED message;
        EXPECT_EQ(read("CMsgKICActivateLED 0 \r\n  LEDIX=2 \r\n  Activate=1 \r\n\r\n", message), IStreamer::eBadFormat);
        EXPECT_EQ(message.ledId, 2);
        EXPECT_FALSE(message.active);

        CMsgKICActivateLED other;
        EXPECT_EQ(read("CMsgKICActivateLEDX 0\r\n  LEDID=2 \r\n", other), IStreamer::eBadFormat);
        EXPECT_EQ(other.ledId, 0);

        // A leading part of the name followed by "=" is no differing character.
        CMsgKICActivateLED shorter;
        EXPECT_EQ(read("CMsgKICActivateLED 0 \r\n  LED=2 \r\n  Activate=1 \r\n\r\n", shorter), IStreamer::eGood);
        EXPECT_EQ(shorter.ledId, 2);
        EXPECT_TRUE(shorter.active);
        CMsgKICActivateLED longer;
        EXPECT_EQ(read("CMsgKICActivateLED 0 \r\n  LEDIDS=2 \r\n  Activate=1 \r\n", longer), IStreamer::eBadFormat);

        CMsgKICActivateLED bad;
        EXPECT_EQ(read("CMsgKICActivateLED 0 \r\n  LEDID=x \r\n  Activate=1 \r\n", bad), IStreamer::eBadFormat);
        CMsgKICActivateLED cut;
        EXPECT_EQ(read("CMsgKICActivateLED 0 \r\n  LEDID=", cut), IStreamer::eBadFormat);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CStringStreamerTest, IsGoodLooksAtTheReaderOnly)
    {
        const std::string text = "CMsgKICActivateLED 0 \r\n  LEDIX=2 \r\n  Activate=1 \r\n\r\n";
        CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
        CString2ObjStreamer streamer(&reader);
        CMsgKICActivateLED message;
        streamer.streamObject(message);
        EXPECT_EQ(streamer.getState(), IStreamer::eBadFormat);
        EXPECT_TRUE(streamer.isGood());
    }

    TEST_F(CStringStreamerTest, ComplexAttributeLines)
    {
        CFormAll all;
        all.message = new CMsgKICActivateLED;
        const std::string head = "CFormAll 0 \r\n  Long=1 \r\n  UShort=1 \r\n  Short=1 \r\n  ULong=1 \r\n"
                                 "  Double=1 \r\n  Float=1 \r\n  Flag=1 \r\n  Name=\"n\"\r\n  Comment=\"c\"\r\n"
                                 "  Bytes=\"\" \r\n  Values 0 =\r\n  Words 0 =\r\n";
        EXPECT_EQ(read(head + "Message=NULL\r\n  Items 0 =\r\n  Map 0 =\r\n\r\n", all), IStreamer::eGood);
        EXPECT_EQ(all.message, nullptr);
        CFormAll unknown;
        EXPECT_EQ(read(head + "Message=CNoSuchClass\r\n", unknown), IStreamer::eBadFormat);
    }

} // namespace
} // namespace SERI
