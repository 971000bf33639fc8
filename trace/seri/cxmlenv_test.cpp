/*
 * Checks the reading and writing of objects as compact XML, and the parser beneath, by comparing
 * texts, objects, states and traced messages. Some tests write an object, read the text into a
 * fresh one and compare the two; others feed hand-written text for forms and errors. The fixture
 * offers two ways in: read takes a text all the way into an object and returns the final state,
 * while parse stops at the element tree. Small classes defined between the tests supply members
 * that the shared test classes are not used for here.
 */
#include "trace/seri/cobj2xmlenvstreamer.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"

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
    using test::CFormValues;
    using test::CMsgKICActivateLED;

    class CXMLENVTest : public ::testing::Test {
    protected:
        // Runs before each test. Reading <Message v="..."> creates an object from a class name,
        // and several tests search the trace for messages.
        void SetUp() override
        {
            test::registerFormClasses();
            trace.connected = true;
        }

        // The streamer and its tree end with this call, so what a test looks at afterwards must be
        // in the object itself. On an error the object keeps whatever was read before it.
        template <class T> int read(const std::string& text, T& object)
        {
            CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
            CXMLENV2ObjStreamer streamer(&reader);
            streamer.streamObject(object);
            return streamer.getState();
        }

        CXMLENVElement* parse(const std::string& text, const std::string& stop = std::string())
        {
            // Set on each call, so that the default empty name removes the stop element of an
            // earlier call. The returned tree belongs to the parser member: the next parse reuses
            // its elements, and older pointers must not be used after it.
            parser.setStopElement(stop);
            return parser.parse(text.data(), static_cast<std::int32_t>(text.size()));
        }

        // Declared before the parser, so it is built first and destroyed last and can take
        // messages for the parser's whole life.
        TCSI::CTestTraceController trace;
        CXMLENVParser parser;
    };

    TEST_F(CXMLENVTest, FileOfTheExample)
    {
        CTestFileAccess files;
        {
            // The inner block ends the output's life before the file's text is compared below.
            CMsgKICActivateLED message;
            message.ledId = 2;
            message.active = true;
            CTextFileOutput output("led.xml");
            output.streamObject(message);
            EXPECT_EQ(output.getState(), IStreamer::eGood);
        }
        // Compared character by character: line ends are CR LF, a number is followed by a blank,
        // and the closing tag of the object has no indent. Any change to the writer's layout shows
        // up here.
        EXPECT_EQ(files.files["led.xml"],
            "<root>\r\n"
            "  <CMsgKICActivateLED ID=\"0\" VERSION=\"0\">\r\n"
            "    <LEDID>2 </LEDID>\r\n"
            "    <Activate>1 </Activate>\r\n"
            "</CMsgKICActivateLED>\r\n"
            "</root>\r\n");
        CMsgKICActivateLED read;
        CTextFileInput input("led.xml");
        input.streamObject(read);
        EXPECT_EQ(input.getState(), IStreamer::eGood);
        // The file holds "2 "; the scan stops at the blank, so the number still comes back.
        EXPECT_EQ(read.ledId, 2);
        EXPECT_TRUE(read.active);
    }

    TEST_F(CXMLENVTest, RoundTripKeepsStringsWholeAndEveryMember)
    {
        CFormAll written;
        // The values sit where a conversion would go wrong: a negative number, the largest 16-bit
        // number and a negative fraction.
        written.longValue = -5;
        written.ushortValue = 65535;
        written.doubleValue = -2.5;
        written.flag = true;
        // Leading and trailing blanks, markup characters and quotes must all survive, so the
        // reader may not trim the text.
        written.name = "  <a & b> \"q\" ";
        // Starts with a quote, which decodeString takes as the sign of a quoted text, and contains
        // "&amp;" as plain characters that must not come back as a single ampersand.
        written.comment = "\"starts quoted\" &amp;";
        written.bytes = BTI::CByteArray(2);
        written.bytes.getData()[0] = 0x10;
        written.bytes.getData()[1] = 0x20;
        written.values = { 4, 5 };
        // One word needs escaping and the other begins with a blank, which would be lost if the
        // items were split at blanks.
        written.words = { "<w>", " lead" };
        written.message = new CMsgKICActivateLED;
        written.message->ledId = 8;
        auto* item = new test::CFormItem;
        item->text = "i";
        written.items.push_back(item);
        written.map["b"] = new test::CFormItem;
        written.map["b"]->number = 2;
        written.map["a"] = new test::CFormItem;
        written.map["a"]->number = 1;
        std::string text;
        {
            CStringBufferWriter writer(text);
            CObj2XMLENVStreamer streamer(&writer);
            // The streamer is given the object alone, so the test writes the root element around
            // it. The lengths count CR and LF but no terminating zero: 6 + 2 = 8 here, 7 + 2 = 9
            // for the closing tag.
            writer.writeBlock("<root>\r\n", 8);
            streamer.streamObject(written);
            writer.writeBlock("</root>\r\n", 9);
        }
        // These three searches fix the compact form: one "e" per item, the class name in v, and
        // the key of a map entry inside the "e" of that entry.
        EXPECT_NE(text.find("<Values>\r\n<e>4 </e>\r\n<e>5 </e>\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("<Message v=\"CMsgKICActivateLED\">"), std::string::npos) << text;
        EXPECT_NE(text.find("<e>      <Key>a</Key>"), std::string::npos) << text;

        CFormAll read;
        // The local object named read hides the fixture's method, so the call needs this->. The
        // assertion ends the test on a bad state, as the comparisons below would then say little.
        ASSERT_EQ(this->read(text, read), IStreamer::eGood) << text;
        EXPECT_EQ(read.longValue, -5);
        EXPECT_EQ(read.ushortValue, 65535);
        EXPECT_DOUBLE_EQ(read.doubleValue, -2.5);
        EXPECT_TRUE(read.flag);
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.comment, written.comment);
        EXPECT_TRUE(read.bytes == written.bytes);
        EXPECT_EQ(read.values, written.values);
        EXPECT_EQ(read.words, written.words);
        // Asserted, not just expected, because the next line dereferences the pointer. The same
        // goes for the sizes before items[0] is used.
        ASSERT_NE(read.message, nullptr);
        EXPECT_EQ(read.message->ledId, 8);
        ASSERT_EQ(read.items.size(), 1u);
        EXPECT_EQ(read.items[0]->text, "i");
        ASSERT_EQ(read.map.size(), 2u);
        EXPECT_EQ(read.map["a"]->number, 1);
        EXPECT_EQ(read.map["b"]->number, 2);
    }

    // One char and one unsigned char.
    class CFormChars : public test::CFormTestBase {
    public:
        const char* getClassName() const override { return "CFormChars"; }
        // One description serves both directions: a writing context takes the members' values, a
        // reading one such as CXMLENV2ObjStreamer fills them. The names given here are the element
        // names in the text.
        void describe(ISerContext& sink) override
        {
            CSimpleAttribute<char> c("C", &signedChar);
            sink.addSimpleAttribute(c);
            CSimpleAttribute<unsigned char> u("U", &unsignedChar);
            sink.addSimpleAttribute(u);
            // A number after the characters shows that a markup character did not spoil the
            // elements behind it.
            CSimpleAttribute<std::int32_t> n("N", &number);
            sink.addSimpleAttribute(n);
        }
        // The start values of 0 differ from each character under test, so a read that leaves the
        // target untouched is noticed.
        char signedChar = 0;
        unsigned char unsignedChar = 0;
        std::int32_t number = 0;
    };

    TEST_F(CXMLENVTest, CharactersThatAreMarkupOrBlankRoundTrip)
    {
        CTestFileAccess files;
        // Four characters that can be markup, two blanks and one plain letter for comparison.
        // Blanks matter because readFirstChar takes the first character of the text without
        // skipping any.
        for (char c : { '<', '>', '&', '"', ' ', '\t', 'x' }) {
            // Shown as a number, since a blank or a tab would be invisible in the message.
            SCOPED_TRACE(static_cast<int>(c));
            CFormChars written;
            written.signedChar = c;
            written.unsignedChar = static_cast<unsigned char>(c);
            written.number = 5;
            {
                CTextFileOutput output("chars.xml");
                output.streamObject(written);
            }
            CFormChars read;
            CTextFileInput input("chars.xml");
            input.streamObject(read);
            EXPECT_EQ(input.getState(), IStreamer::eGood) << files.files["chars.xml"];
            EXPECT_EQ(read.signedChar, c);
            EXPECT_EQ(read.unsignedChar, static_cast<unsigned char>(c));
            EXPECT_EQ(read.number, 5);
        }
        // Written by hand, unescaped.
        CFormChars hand;
        // In C the ampersand has no semicolon behind it, so it does not decode and stands for
        // itself; in U the reference is decoded. Both give the same character.
        EXPECT_EQ(read("<root><CFormChars><C>&</C><U>&amp;</U><N>1</N></CFormChars></root>", hand), IStreamer::eGood);
        EXPECT_EQ(hand.signedChar, '&');
        EXPECT_EQ(hand.unsignedChar, '&');
    }

    TEST_F(CXMLENVTest, CollectionForms)
    {
        // The state is the number that getState returns: rows that read well expect 1, rows that
        // end in failed() expect 3.
        struct Case {
            const char* values;
            int state;
            std::vector<std::int32_t> expected;
        };
        // With SIZE="4" and the text "1 2 3" splitValue counts three words, and 3 != 4 is an
        // error. In the last row "0x1F" and "-5" are stored as 31 and -5 before "x1" fails; it is
        // not taken as hexadecimal because its second character is '1'.
        const Case cases[] = {
            { "<Values SIZE=\"3\">1 2 3</Values>", 1, { 1, 2, 3 } },
            { "<Values><e>1</e><e>2</e><e>3</e></Values>", 1, { 1, 2, 3 } },
            { "<Values SIZE=\"3 \">\r\n    1 2 3 \r\n  </Values>", 1, { 1, 2, 3 } },
            { "<Values>7 8</Values>", 1, { 7, 8 } },
            { "<Values/>", 1, {} },
            { "<Values></Values>", 1, {} },
            { "<Values SIZE=\"4\">1 2 3</Values>", 3, {} },
            { "<Values SIZE=\"999999999\">1</Values>", 3, {} },
            { "<Values><e>0x1F</e><e>-5</e><e>x1</e></Values>", 3, { 31, -5 } },
        };
        for (const Case& c : cases) {
            CFormValues object;
            // The old item shows that a read replaces the content: after <Values/> the collection
            // must be empty and not still hold 99.
            object.values = { 99 };
            EXPECT_EQ(
                read(std::string("<root><CFormValues ID=\"0\">") + c.values + "</CFormValues></root>", object), c.state)
                << c.values;
            // A failing row with no expected items checks the state alone and says nothing about
            // what the collection holds then.
            if (c.state == 1 || !c.expected.empty()) {
                EXPECT_EQ(object.values, c.expected) << c.values;
            }
        }
        EXPECT_TRUE(test::traced(trace, "CXMLENV2ObjStreamer: could not parse simple collection"));
        // Wrong input is reported through state and trace; assertions are kept for errors in the
        // calling program.
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    // One string collection.
    class CFormWords : public test::CFormTestBase {
    public:
        // readObject looks for an element of this name, so it must match the tag in the texts
        // written by hand below.
        const char* getClassName() const override { return "CFormWords"; }
        void describe(ISerContext& sink) override
        {
            CSimpleCollection<std::vector<std::string>> w("Words", &words);
            sink.addCollection(w);
        }
        std::vector<std::string> words;
    };

    // The XML object form puts the quoted strings of a collection one after
    // another, without a blank, and a string may hold blanks: each quoted
    // string is one item.
    TEST_F(CXMLENVTest, StringCollectionsOfTheXmlObjectFormReadBack)
    {
        // The two empty strings are written as four quotes in a row: the first item ends at index
        // 2, where the next quote follows, and the second ends with the text. The second set adds
        // a blank, escaped quotes and a backslash inside a string, and an empty string at the very
        // end; the last set has markup inside the quotes.
        const std::vector<std::vector<std::string>> sets = {
            { "Mega", "JumboXL" },
            { "Mega", "", "Jumbo XL", "say \"hi\"", "back\\slash", "" },
            { "", "" },
            { "<a>&" },
        };
        for (const auto& words : sets) {
            CFormWords written;
            written.words = words;
            std::string text;
            {
                CStringBufferWriter writer(text);
                // This is the writer of the other XML form, whose output the compact reader has to
                // accept as well.
                CObj2XMLStreamer streamer(&writer);
                streamer.streamObject(written);
            }
            CFormWords read;
            // The written text is the object alone, and the reader searches below the top element,
            // so a root is put around it.
            EXPECT_EQ(this->read("<root>" + text + "</root>", read), IStreamer::eGood) << text;
            EXPECT_EQ(read.words, words) << text;
        }

        // Written by hand: blanks and line breaks between the strings, words
        // without quotes, and a size that the items do not match.
        struct Case {
            const char* words;
            int state;
            std::vector<std::string> expected;
        };
        // In the row with C:\dir the backslash hides the second quote, so no closing quote is
        // found and the word ends at the blank. Decoding then drops both backslashes and gives
        // C:dir. In the last row the quote is never closed: the text splits at the blank into two
        // words, which does not match SIZE="1".
        const Case cases[] = {
            { "<Words SIZE=\"2\">\"Mega\" \"JumboXL\"</Words>", 1, { "Mega", "JumboXL" } },
            { "<Words SIZE=\"2 \">\r\n    \"Mega\"\r\n    \"JumboXL\"\r\n  </Words>", 1, { "Mega", "JumboXL" } },
            { "<Words>Mega JumboXL</Words>", 1, { "Mega", "JumboXL" } },
            // A backslash before the closing quote: the item ends at the blank.
            { "<Words>\"C:\\dir\\\" plain</Words>", 1, { "C:dir", "plain" } },
            { "<Words SIZE=\"3\">\"Mega\"\"JumboXL\"</Words>", 3, {} },
            { "<Words SIZE=\"1\">\"Jumbo XL</Words>", 3, {} },
        };
        for (const Case& c : cases) {
            CFormWords object;
            EXPECT_EQ(
                read(std::string("<root><CFormWords ID=\"0\">") + c.words + "</CFormWords></root>", object), c.state)
                << c.words;
            // For the rows that fail, the content of the collection is left open.
            if (c.state == 1) {
                EXPECT_EQ(object.words, c.expected) << c.words;
            }
        }
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CXMLENVTest, ValuesInAnyOrderAndLetterCase)
    {
        CMsgKICActivateLED message;
        // Activate stands before LEDID and the tags and the version attribute are in small
        // letters: lookup goes by name, not by position or letter case. "0x1F" is 31.
        EXPECT_EQ(read("<root><cmsgkicactivateled ID=\"3\" version=\"4\"><activate>1</activate><ledid>0x1F</ledid>"
                       "</cmsgkicactivateled></root>",
                      message),
            IStreamer::eGood);
        EXPECT_EQ(message.ledId, 31);
        EXPECT_TRUE(message.active);
        EXPECT_EQ(message.getObjectId(), 3);
        EXPECT_EQ(message.getVersion(), 4);

        CFormAll all;
        // Set beforehand so that the null expected below is a result of the read: <Message/> names
        // no class, and the attribute is emptied.
        all.message = new CMsgKICActivateLED;
        // Covers both spellings of the hexadecimal prefix and a number that needs all 32 bits.
        EXPECT_EQ(read("<root><CFormAll><Long>1</Long><Short>0x1F</Short><UShort>0X1f</UShort><ULong>0xFFFFFFFF</ULong>"
                       "<Double>1</Double><Float>1</Float><Flag>0</Flag><Name/><Bytes/><Values/><Words/>"
                       "<Message/><Items/><Map/></CFormAll></root>",
                      all),
            IStreamer::eGood);
        EXPECT_EQ(all.shortValue, 31);
        EXPECT_EQ(all.ushortValue, 31);
        EXPECT_EQ(all.ulongValue, 0xFFFFFFFFu);
        EXPECT_EQ(all.message, nullptr);

        test::CFormItem item;
        // The text is in quotes, so they are removed and the escaped quote inside stays as one
        // character.
        EXPECT_EQ(read("<root><CFormItem><N>1</N><Text>\"a\\\"b\"</Text></CFormItem></root>", item), IStreamer::eGood);
        EXPECT_EQ(item.text, "a\"b");
        // A quote in the middle does not make a quoted text; the value is taken as it stands.
        EXPECT_EQ(read("<root><CFormItem><N>1</N><Text>a\"b</Text></CFormItem></root>", item), IStreamer::eGood);
        EXPECT_EQ(item.text, "a\"b");
    }

    TEST_F(CXMLENVTest, BadDataIsAFormatErrorWithoutAssertion)
    {
        // In order: a number that does not convert, a missing member, no element for the object, a
        // text that ends too early, and a text without any element. The last two already fail in
        // the parser, so the streamer starts with a null root.
        const char* texts[] = {
            "<root><CMsgKICActivateLED><LEDID>two</LEDID><Activate>1</Activate></CMsgKICActivateLED></root>",
            "<root><CMsgKICActivateLED><Activate>1</Activate></CMsgKICActivateLED></root>",
            "<root><Other/></root>",
            "<root><CMsgKICActivateLED>",
            "not xml at all",
        };
        for (const char* text : texts) {
            CMsgKICActivateLED message;
            EXPECT_EQ(read(text, message), IStreamer::eBadFormat) << text;
        }
        CFormAll all;
        // The state alone is compared, as reading may stop at any of the members that this text
        // lacks or gets wrong.
        EXPECT_EQ(read("<root><CFormAll><Bytes>\"QQ=\"</Bytes><Message v=\"CNoSuchClass\"/></CFormAll></root>", all),
            IStreamer::eBadFormat);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CXMLENVTest, ParserSkipsInstructionsAndComments)
    {
        // The attributes use both kinds of quotes and more than one blank between them; the
        // comments include an empty one and one with two hyphens inside.
        CXMLENVElement* root = parse("<?xml version=\"1.0\"?>\r\n<!-- head --><a x='1'  y=\"2\">t<!---->"
                                     "<b/>u<!-- in -- side --></a>\r\n<!-- tail -->");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getName(), "a");
        // The text before and after the child and the comments is joined into one value, so the
        // place of the child within the text is not kept.
        EXPECT_EQ(root->getValue(), "tu");
        ASSERT_EQ(root->getAttributes().size(), 2u);
        EXPECT_EQ(root->getAttributes()[1]->name, "y");
        EXPECT_EQ(root->getAttributes()[1]->value, "2");
        ASSERT_EQ(root->getChildren().size(), 1u);

        // Three refusals: a document type declaration, attributes without a blank between them,
        // and an end tag that does not match the open element.
        EXPECT_EQ(parse("<!DOCTYPE x><a>1</a>"), nullptr);
        EXPECT_EQ(parse("<a x=\"1\"y=\"2\"/>"), nullptr);
        EXPECT_EQ(parse("<a><b></a>"), nullptr);
    }

    TEST_F(CXMLENVTest, ParserTopLevelRules)
    {
        // A surplus end tag after the complete top element is traced, but the tree is still
        // returned. A second top element, tested next, gives no tree at all.
        ASSERT_NE(parse("<a>1</a></b>"), nullptr);
        EXPECT_TRUE(test::traced(trace, "CXMLENVParser: Unbalanced Elements"));
        EXPECT_EQ(parse("<a>1</a><b/>"), nullptr);
        EXPECT_TRUE(test::traced(trace, "CXMLENVParser:: More than one Top-Element"));

        // Parsing ends once the stop element is complete, so the unfinished tag behind it does no
        // harm, and the root is returned although it was never closed.
        CXMLENVElement* root = parse("<root><MetaParams><x>1</x></MetaParams><broken", "MetaParams");
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->getChildren().size(), 1u);
        EXPECT_EQ(root->getChildren()[0]->getName(), "MetaParams");
    }

    TEST_F(CXMLENVTest, SecondReadOfATreeFindsNothingTaken)
    {
        // Two objects of the same class: each read takes the first element not yet consumed, so
        // the ids come out as 1 and then 2.
        CXMLENVElement* root = parse("<root><CMsgKICActivateLED><LEDID>1</LEDID><Activate>1</Activate>"
                                     "</CMsgKICActivateLED><CMsgKICActivateLED><LEDID>2</LEDID>"
                                     "<Activate>0</Activate></CMsgKICActivateLED></root>");
        ASSERT_NE(root, nullptr);
        CXMLENV2ObjStreamer streamer(root);
        // The top element is named "root", which makes the form 1.
        EXPECT_EQ(streamer.getForm(), 1);
        CMsgKICActivateLED first;
        CMsgKICActivateLED second;
        CMsgKICActivateLED third;
        streamer.streamObject(first);
        streamer.streamObject(second);
        EXPECT_EQ(first.ledId, 1);
        EXPECT_EQ(second.ledId, 2);
        // Both elements are consumed by now, so the third search finds nothing and the read fails.
        streamer.streamObject(third);
        EXPECT_EQ(streamer.getState(), IStreamer::eBadFormat);
    }

    // A parser keeps the elements of one tree for the next: nothing of the
    // first document (names, texts, attributes, children, marks of a read) shows
    // in the second, whether it is larger, smaller or broken.
    TEST_F(CXMLENVTest, ParserUsedAgainBuildsOnlyTheNewDocument)
    {
        const std::string first = "<root><CMsgKICActivateLED ID=\"3\" VERSION=\"0\"><LEDID>1</LEDID>"
                                  "<Activate>1</Activate></CMsgKICActivateLED></root>";
        // The second round starts from what the first one left, so the larger document is also
        // built from the elements of a smaller one.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            CXMLENVElement* root = parse(first);
            ASSERT_NE(root, nullptr);
            // Reading marks elements as consumed; without this step the isConsumed checks below
            // could not fail because of old marks. The streamer still exists when the parser
            // reuses the tree, but it is not used again, and having no parser of its own it gives
            // nothing back at its end.
            CXMLENV2ObjStreamer streamer(root);
            CMsgKICActivateLED message;
            streamer.streamObject(message);
            EXPECT_EQ(message.ledId, 1);

            // A document that breaks off in the middle of a tag must not leave half-built elements
            // for the next one.
            EXPECT_EQ(parse("<a><b"), nullptr);
            // Shares no element name with the first document, so a name left over would be
            // noticed. The y elements stand on both sides of z to show that document order is
            // kept.
            root = parse("<x k=\"v\">t<y/><z>2</z><y>3</y></x>");
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->getName(), "x");
            EXPECT_EQ(root->getValue(), "t");
            EXPECT_FALSE(root->isConsumed());
            ASSERT_EQ(root->getAttributes().size(), 1u);
            EXPECT_EQ(root->getAttributes()[0]->name, "k");
            EXPECT_EQ(root->getAttributes()[0]->value, "v");
            ASSERT_EQ(root->getChildren().size(), 3u);
            std::string children;
            for (const auto& child : root->getChildren()) {
                EXPECT_TRUE(child->getAttributes().empty());
                EXPECT_TRUE(child->getChildren().empty());
                EXPECT_FALSE(child->isConsumed());
                children += child->getName() + "=" + child->getValue() + ";";
            }
            EXPECT_EQ(children, "y=;z=2;y=3;");
            // The index of the first open child must begin at 0 again as well, or findChild would
            // skip children of the new tree.
            EXPECT_EQ(root->firstUnconsumed(), 0u);
        }
    }

} // namespace
} // namespace SERI
