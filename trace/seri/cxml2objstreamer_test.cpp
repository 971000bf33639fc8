/*
 * Feeds XML texts to CXML2ObjStreamer and checks the final state, the members that were filled and
 * what was traced. Most texts are written by hand to pin down what is accepted or refused; the
 * round trip takes its text from CObj2XMLStreamer instead, so it fails when the two directions
 * drift apart. The tests go through the fixture's read helper, which makes a new reader and
 * streamer for each call, so that no state of one read reaches the next.
 */
#include "trace/seri/cxml2objstreamer.h"

#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

namespace SERI {
namespace {

    using test::CFormAll;
    using test::CFormOptional;
    using test::CFormValues;
    using test::CMsgKICActivateLED;

    class CXML2ObjStreamerTest : public ::testing::Test {
    protected:
        // This runs before each test of the fixture. The classes have to be registered before a
        // text is read, because complex elements name the class to create in their TYPE attribute.
        void SetUp() override
        {
            test::registerFormClasses();
            trace.connected = true;
        }

        // The alias list belongs to the local streamer, so its size and its last alias are copied
        // out before the streamer is destroyed. lastAlias changes only when there is an alias;
        // after a read without one it still holds the earlier name.
        template <class T> int read(const std::string& text, T& object, std::size_t* aliases = nullptr)
        {
            CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
            CXML2ObjStreamer streamer(&reader);
            streamer.streamObject(object);
            if (aliases != nullptr) {
                *aliases = streamer.getAliasList().size();
                if (*aliases > 0)
                    lastAlias = streamer.getAliasList().back()->getAlias();
            }
            return streamer.getState();
        }

        TCSI::CTestTraceController trace;
        std::string lastAlias;
    };

    // The numbers carry the trailing blank that the writer puts behind them, even inside the
    // quotes of ID and VERSION. The line break at the end matters: a text that stops at the last
    // bracket is refused.
    const std::string LED = "<CMsgKICActivateLED ID=\"5 \"  VERSION=\"2 \">\r\n"
                            "  <LEDID>2 </LEDID>\r\n"
                            "  <Activate>1 </Activate>\r\n"
                            "</CMsgKICActivateLED>\r\n";

    TEST_F(CXML2ObjStreamerTest, ReadsTheMessageOfTheExample)
    {
        CMsgKICActivateLED message;
        EXPECT_EQ(read(LED, message), IStreamer::eGood);
        EXPECT_EQ(message.ledId, 2);
        EXPECT_TRUE(message.active);
        EXPECT_EQ(message.getObjectId(), 5);
        EXPECT_EQ(message.getVersion(), 2);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CXML2ObjStreamerTest, RoundTripOfEveryKindOfMember)
    {
        CFormAll written;
        written.longValue = -5;
        written.ushortValue = 7;
        written.shortValue = -3;
        // This is above 2147483647, so it would not survive a detour through a signed 32-bit
        // value.
        written.ulongValue = 4000000000u;
        // 1.5 and the 0.25 below are exact in binary and need few digits, so the text with six
        // decimals loses nothing.
        written.doubleValue = 1.5;
        written.floatValue = 0.25f;
        written.flag = true;
        written.name = "a\"b\\c <&>";
        written.comment = "set";
        written.bytes = BTI::CByteArray(3);
        written.bytes.getData()[0] = 1;
        written.bytes.getData()[1] = 2;
        written.bytes.getData()[2] = 255;
        written.values = { 1, 2, 3 };
        // A blank inside a word and an empty word come back as two items because strings are
        // written in quotes.
        written.words = { "x y", "" };
        written.message = new CMsgKICActivateLED;
        written.message->ledId = 4;
        for (int i = 0; i < 2; ++i) {
            auto* item = new test::CFormItem;
            item->number = 10 + i;
            item->text = "t" + std::to_string(i);
            written.items.push_back(item);
        }
        written.map["k"] = new test::CFormItem;
        written.map["k"]->number = 77;
        std::string text;
        {
            CStringBufferWriter writer(text);
            CObj2XMLStreamer streamer(&writer);
            streamer.streamObject(written);
        }
        CFormAll read;
        // The target already holds a message when the read begins, so this also covers reading
        // into a member that is not null.
        read.message = new CMsgKICActivateLED;
        // The local object named read hides the helper of the same name, hence the explicit this.
        // ASSERT stops here on failure, as the lines below rely on a complete object.
        ASSERT_EQ(this->read(text, read), IStreamer::eGood) << text;
        EXPECT_EQ(read.longValue, -5);
        EXPECT_EQ(read.ushortValue, 7);
        EXPECT_EQ(read.shortValue, -3);
        EXPECT_EQ(read.ulongValue, 4000000000u);
        EXPECT_DOUBLE_EQ(read.doubleValue, 1.5);
        EXPECT_FLOAT_EQ(read.floatValue, 0.25f);
        EXPECT_TRUE(read.flag);
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.comment, "set");
        EXPECT_TRUE(read.bytes == written.bytes);
        EXPECT_EQ(read.values, written.values);
        EXPECT_EQ(read.words, written.words);
        ASSERT_NE(read.message, nullptr);
        EXPECT_EQ(read.message->ledId, 4);
        ASSERT_EQ(read.items.size(), 2u);
        EXPECT_EQ(read.items[1]->text, "t1");
        // The count is checked first because the index operator would insert a null pointer for a
        // missing key, and the next line would dereference it.
        ASSERT_EQ(read.map.count("k"), 1u);
        EXPECT_EQ(read.map["k"]->number, 77);
    }

    TEST_F(CXML2ObjStreamerTest, NamesAndQuotes)
    {
        struct Case {
            const char* text;
            int state;
        };
        // The number behind each text is the expected state: 1 for texts that are read completely,
        // 3 for refused ones. Several accepted texts have no VERSION, which is optional.
        const Case cases[] = {
            // Same length, other letter case: accepted.
            { "<cmsgkicactivateled id='1'><ledid>2 </ledid><ACTIVATE>1</ACTIVATE></cmsgkicactivateled>\r\n", 1 },
            { "<CMsgKICActivateLED Id=\"1\"><LEDID>2</LEDID><Activate>1</Activate></CMsgKICActivateLED>\r\n", 1 },
            // Another length: not the element.
            { "<CMsgKICActivateLEDs ID=\"1\"><LEDID>2</LEDID><Activate>1</Activate></CMsgKICActivateLEDs>\r\n", 3 },
            // A comment in front of an element is skipped, in front of an end tag it is an error.
            { "<!-- c --><CMsgKICActivateLED ID=\"1\"><!-- d --><LEDID>2</LEDID><Activate>1</Activate>"
              "</CMsgKICActivateLED>\r\n",
                1 },
            { "<CMsgKICActivateLED ID=\"1\"><LEDID>2</LEDID><Activate>1</Activate><!-- c --></CMsgKICActivateLED>\r\n",
                3 },
            // Without ID.
            { "<CMsgKICActivateLED VERSION=\"1\"><LEDID>2</LEDID><Activate>1</Activate></CMsgKICActivateLED>\r\n", 3 },
            // The text ends at the last ">".
            { "<CMsgKICActivateLED ID=\"1\"><LEDID>2</LEDID><Activate>1</Activate></CMsgKICActivateLED>", 3 },
            // An XML declaration is taken for an element of another name.
            { "<?xml version=\"1.0\"?>\r\n<CMsgKICActivateLED ID=\"1\"><LEDID>2</LEDID><Activate>1</Activate>"
              "</CMsgKICActivateLED>\r\n",
                3 },
            // A member that is not at its place.
            { "<CMsgKICActivateLED ID=\"1\"><Activate>1</Activate><LEDID>2</LEDID></CMsgKICActivateLED>\r\n", 3 },
        };
        for (const Case& c : cases) {
            CMsgKICActivateLED message;
            EXPECT_EQ(read(c.text, message), c.state) << c.text;
            // Members are compared for accepted texts alone, since a refused one may have filled a
            // part of the message before the error.
            if (c.state == 1) {
                EXPECT_EQ(message.ledId, 2) << c.text;
            }
        }
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CXML2ObjStreamerTest, BrokenTagsAreFormatErrorsWithoutAssertion)
    {
        // In turn: an attribute without a value, the same attribute twice, a value that is no
        // number, a text cut off inside a member, and no text at all. The third fails at the end
        // tag of LEDID, because the x is still unread; the fourth has its 2 but no end tag behind
        // it.
        const char* texts[] = {
            "<CMsgKICActivateLED ID><LEDID>2</LEDID></CMsgKICActivateLED>\r\n",
            "<CMsgKICActivateLED ID=\"1\" ID=\"2\"><LEDID>2</LEDID></CMsgKICActivateLED>\r\n",
            "<CMsgKICActivateLED ID=\"1\"><LEDID>x</LEDID><Activate>1</Activate></CMsgKICActivateLED>\r\n",
            "<CMsgKICActivateLED ID=\"1\"><LEDID>2",
            "",
        };
        for (const char* text : texts) {
            CMsgKICActivateLED message;
            EXPECT_EQ(read(text, message), IStreamer::eBadFormat) << text;
        }
        // Bad data has to be reported through the state; an assertion would treat it as a
        // programming error.
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CXML2ObjStreamerTest, AliasAndUnknownXmlAttributes)
    {
        CMsgKICActivateLED message;
        std::size_t aliases = 0;
        EXPECT_EQ(read("<CMsgKICActivateLED ID=\"1\"><LEDID ALIAS=\"led\">5</LEDID><Activate>1</Activate>"
                       "</CMsgKICActivateLED>\r\n",
                      message, &aliases),
            IStreamer::eGood);
        EXPECT_EQ(message.ledId, 5);
        EXPECT_EQ(aliases, 1u);
        EXPECT_EQ(lastAlias, "led");

        CMsgKICActivateLED other;
        // An unknown XML attribute does no harm to the value: 6 is read and the state stays good.
        // The count drops to 0 because this read has a streamer of its own.
        EXPECT_EQ(read("<CMsgKICActivateLED ID=\"1\"><LEDID a=\"v\">6</LEDID><Activate>1</Activate>"
                       "</CMsgKICActivateLED>\r\n",
                      other, &aliases),
            IStreamer::eGood);
        EXPECT_EQ(other.ledId, 6);
        EXPECT_EQ(aliases, 0u);
        // The attribute was given as a small a and is traced as A: attribute names are turned to
        // capitals when a tag is read, which is why id and Id are found as ID.
        EXPECT_TRUE(test::traced(trace, "Unknown XML-Attribute: A::v found for ISimpleAttribute: LEDID"));
    }

    TEST_F(CXML2ObjStreamerTest, CollectionSizes)
    {
        // Builds a collection that announces size values and holds count of them. For 3 and 3 the
        // content is "1 2 3 ", where the blanks separate the numbers; simple items have no
        // elements of their own.
        auto items = [](int size, int count) {
            std::string text = "<CFormValues ID=\"0\"><Values SIZE=\"" + std::to_string(size) + "\">";
            for (int i = 0; i < count; ++i)
                text += std::to_string(i + 1) + " ";
            return text + "</Values></CFormValues>\r\n";
        };
        CFormValues exact;
        EXPECT_EQ(read(items(3, 3), exact), IStreamer::eGood);
        EXPECT_EQ(exact.values, (std::vector<std::int32_t> { 1, 2, 3 }));

        CFormValues self;
        self.values = { 9 };
        // With SIZE 0 in a self-closing element the read ends after the size has been set, without
        // asking for items.
        EXPECT_EQ(read("<CFormValues ID=\"0\"><Values SIZE=\"0\"/></CFormValues>\r\n", self), IStreamer::eGood);
        CFormValues noSize;
        EXPECT_EQ(read("<CFormValues ID=\"0\"><Values/></CFormValues>\r\n", noSize), IStreamer::eBadFormat);

        // Complex items: more announced than given.
        CFormAll all;
        // Three items are announced and two given. The third finds the end tag of Items where its
        // own element should open, which is a format error, but the two items read before it stay
        // in the list. The items have no ID, since that is required of the outermost object and
        // not of complex attributes.
        const std::string text = "<CFormAll ID=\"0\"><Long>1</Long><UShort>1</UShort><Short>1</Short><ULong>1</ULong>"
                                 "<Double>1</Double><Float>1</Float><Flag>1</Flag><Name>\"n\"</Name>"
                                 "<Bytes>\"\"</Bytes><Values SIZE=\"0\"/><Words SIZE=\"0\"/>"
                                 "<Message TYPE=\"NULL\"/><Items SIZE=\"3\">"
                                 "<Element TYPE=\"CFormItem\"><N>1</N><Text>\"a\"</Text></Element>"
                                 "<Element TYPE=\"CFormItem\"><N>2</N><Text>\"b\"</Text></Element>"
                                 "</Items></CFormAll>\r\n";
        EXPECT_EQ(read(text, all), IStreamer::eBadFormat);
        EXPECT_EQ(all.items.size(), 2u);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CXML2ObjStreamerTest, EmptyItemOfAComplexCollectionIsSkipped)
    {
        CFormAll all;
        // The first item is NULL, so it is traced and left out instead of being stored as a null
        // pointer. The list ends up with 1 item although SIZE is 2, and reading goes on with the
        // next element.
        const std::string text = "<CFormAll ID=\"0\"><Long>1</Long><UShort>1</UShort><Short>1</Short><ULong>1</ULong>"
                                 "<Double>1</Double><Float>1</Float><Flag>1</Flag><Name>\"n\"</Name>"
                                 "<Bytes>\"\"</Bytes><Values SIZE=\"0\"/><Words SIZE=\"0\"/>"
                                 "<Message TYPE=\"NULL\"/><Items SIZE=\"2\">"
                                 "<Element TYPE=\"NULL\"/>"
                                 "<Element TYPE=\"CFormItem\"><N>2</N><Text>\"b\"</Text></Element>"
                                 "</Items><Map SIZE=\"0\"/></CFormAll>\r\n";
        EXPECT_EQ(read(text, all), IStreamer::eGood);
        ASSERT_EQ(all.items.size(), 1u);
        EXPECT_EQ(all.items[0]->number, 2);
        EXPECT_TRUE(test::traced(trace, "Failed to read a ComplexCollection-Item of Items"));
    }

    TEST_F(CXML2ObjStreamerTest, OptionalAttributeMayBeMissing)
    {
        CFormOptional object;
        // The value set here shows that an absent optional attribute is left alone: the reader is
        // put back to where it looked, the state stays good and count is still 3 afterwards.
        object.count = 3;
        EXPECT_EQ(read("<CFormOptional ID=\"0\"><Name>\"x\"</Name></CFormOptional>\r\n", object), IStreamer::eGood);
        EXPECT_EQ(object.count, 3);
        EXPECT_EQ(object.name, "x");
    }

} // namespace
} // namespace SERI
