/*
 * Pins the XML form down to its blanks and line ends, mostly by searching the written text for
 * exact fragments. A helper streams an object into a string, and the test forms supply nulls,
 * collections, nested objects and defaults. The last two tests leave the normal path: one writes
 * without a writer, the other with a writer that fails partway.
 */
#include "trace/seri/cobj2xmlstreamer.h"

#include "trace/seri/cobj2stringstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/testing/ctesttracecontroller.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

namespace SERI {
namespace {

    using test::CFormAll;
    using test::CFormOptional;
    using test::CFormValues;
    using test::CMsgKICActivateLED;

    // Writer and streamer end with the inner block, before the text is returned. The state is
    // fetched inside it, while the streamer still exists.
    template <class T> std::string writeXml(T& object, int* state = nullptr)
    {
        std::string text;
        {
            CStringBufferWriter writer(text);
            CObj2XMLStreamer streamer(&writer);
            streamer.streamObject(object);
            if (state != nullptr)
                *state = streamer.getState();
        }
        return text;
    }

    TEST(CObj2XMLStreamer, WritesTheMessageOfTheExample)
    {
        CMsgKICActivateLED message;
        message.ledId = 2;
        message.active = true;
        int state = 0;
        EXPECT_EQ(writeXml(message, &state),
            "<CMsgKICActivateLED ID=\"0 \"  VERSION=\"0 \">\r\n"
            "  <LEDID>2 </LEDID>\r\n"
            "  <Activate>1 </Activate>\r\n"
            "</CMsgKICActivateLED>\r\n");
        EXPECT_EQ(state, IStreamer::eGood);
    }

    TEST(CObj2XMLStreamer, IdAndVersionInTheHead)
    {
        CFormValues object;
        object.setObjectId(12);
        object.setVersion(3);
        // The 40 characters cover the whole head line of 38, CR LF included, and the two blanks
        // that indent the first attribute.
        EXPECT_EQ(writeXml(object).substr(0, 40), "<CFormValues ID=\"12 \"  VERSION=\"3 \">\r\n  ");
    }

    TEST(CObj2XMLStreamer, EmptyComplexAttributeHasNoLineBreak)
    {
        CFormAll object;
        const std::string text = writeXml(object);
        // Items follows directly behind the closed Message element, its own two blanks of
        // indentation being all that separates them.
        EXPECT_NE(text.find("  <Message TYPE=\"NULL\"/>  <Items SIZE=\"0 \">\r\n"), std::string::npos) << text;
    }

    TEST(CObj2XMLStreamer, CollectionsAndStrings)
    {
        CFormAll object;
        object.values = { 1, 2, 3 };
        object.name = "a\"b\\c";
        object.words = { "x", "" };
        const std::string text = writeXml(object);
        EXPECT_NE(text.find("  <Values SIZE=\"3 \">\r\n    1 2 3 \r\n  </Values>\r\n"), std::string::npos) << text;
        // The name a"b\c is written in quotes, with a backslash before the inner quote and before
        // the backslash.
        EXPECT_NE(text.find("  <Name>\"a\\\"b\\\\c\"</Name>\r\n"), std::string::npos) << text;
        // Strings have no separator: the quoted x is followed at once by the two quotes of the
        // empty string.
        EXPECT_NE(text.find("  <Words SIZE=\"2 \">\r\n    \"x\"\"\"\r\n  </Words>\r\n"), std::string::npos) << text;
    }

    TEST(CObj2XMLStreamer, ComplexMembersAndItems)
    {
        CFormAll object;
        object.message = new CMsgKICActivateLED;
        object.message->ledId = 4;
        // A complex item adds its own four blanks to the four of the items' line, so the first
        // Element stands behind eight.
        auto* item = new test::CFormItem;
        item->number = 9;
        object.items.push_back(item);
        const std::string text = writeXml(object);
        EXPECT_NE(text.find("  <Message TYPE=\"CMsgKICActivateLED\">\r\n    <LEDID>4 </LEDID>\r\n"), std::string::npos)
            << text;
        // The first item follows the indentation of the items' line.
        EXPECT_NE(text.find("  <Items SIZE=\"1 \">\r\n        <Element TYPE=\"CFormItem\">\r\n"), std::string::npos)
            << text;
        // The item's closing tag ends its line and the collection adds another CR LF, which leaves
        // an empty line.
        EXPECT_NE(text.find("    </Element>\r\n\r\n  </Items>\r\n"), std::string::npos) << text;
    }

    TEST(CObj2XMLStreamer, OptionalAttributeHoldingItsDefaultIsLeftOut)
    {
        CFormOptional object;
        EXPECT_EQ(writeXml(object).find("<Count>"), std::string::npos);
        // 8 is not the default, so the same attribute now has to appear.
        object.count = 8;
        EXPECT_NE(writeXml(object).find("  <Count>8 </Count>\r\n"), std::string::npos);
    }

    TEST(CObj2XMLStreamer, ClassWithoutAttributesGivesTwoLines)
    {
        class CEmpty : public test::CFormTestBase {
        public:
            const char* getClassName() const override { return "CEmpty"; }
            void describe(ISerContext&) override {}
        } object;
        EXPECT_EQ(writeXml(object), "<CEmpty ID=\"0 \"  VERSION=\"0 \">\r\n</CEmpty>\r\n");
    }

    // A typed write without a writer is reported under the form's own name.
    TEST(CObj2XMLStreamer, AWriteWithoutWriterIsReportedUnderTheFormsName)
    {
        // Created before the streamers so that it receives their assertions. Neither constructor
        // asserts on the null writer, so the two counted below come from the two writes.
        TCSI::CTestTraceController controller;
        CObj2XMLStreamer xml(nullptr);
        xml.writeLong(1);
        CObj2StringStreamer text(nullptr);
        text.writeLong(1);
        ASSERT_EQ(controller.assertionCount(), 2u);
        EXPECT_EQ(controller.assertions[0].file, "cobj2xmlstreamer");
        EXPECT_EQ(controller.assertions[1].file, "cobj2stringstreamer");
    }

    TEST(CObj2XMLStreamer, FailedWriterEndsInStateTwo)
    {
        // A writer that fails after a number of bytes.
        class CFailingWriter : public CStringBufferWriter {
        public:
            CFailingWriter(std::string& target, std::uint32_t limit)
                : CStringBufferWriter(target)
                , mLimit(limit)
            {
            }
            // Turns bad as soon as the position reaches the limit and stays so while the position
            // does not go back.
            bool isGood() override { return getPosition() < mLimit; }

        private:
            std::uint32_t mLimit;
        };
        std::string text;
        CMsgKICActivateLED message;
        // The head line takes 44 bytes, so the limit of 50 is passed within the LEDID element. The
        // streamer must notice this before it begins Activate.
        CFailingWriter writer(text, 50);
        CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(message);
        // Brings any buffered text into the string, so that the search below sees all that was
        // written.
        writer.flush();
        EXPECT_EQ(streamer.getState(), IStreamer::eIOError);
        EXPECT_EQ(text.find("<Activate>"), std::string::npos) << text;
    }

} // namespace
} // namespace SERI
