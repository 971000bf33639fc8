/*
 * Checks the binary object stream by writing test objects to a string, changing or cutting the
 * bytes where needed, and reading them back. The small classes describe their members once, and
 * that description serves both directions, so its order is the order of the bytes. Two helpers
 * write and read a whole object; tests about a single attribute or collection set up a streamer
 * themselves. Bad data must end in a state and a trace, captured from standard output, while the
 * fixture's controller counts assertions. The fixture registers the classes that are created by
 * name before each test.
 */
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"

#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/ccomplexmap.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/csimplemap.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/ireference.h"
#include "trace/seri/isercontext.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

namespace SERI {
namespace {

    using test::bytes;

    // The test classes' base: counts the objects destroyed.
    class CTestBase : public test::CFormTestBase {
    public:
        // Runs on through all tests and is not reset, so a test takes its value before the step it
        // checks and compares the difference. Embedded members count too: a CKpAll that goes away
        // adds at least 2, for itself and for mEmbedded.
        static inline int destroyed = 0;
        ~CTestBase() override { ++destroyed; }
    };

    // The item class of the collections, maps and owned members below. As an object of its own it
    // takes 19 bytes: 2 for the length of the name, 7 for the name, 2 for the id, 4 for the
    // version and 4 for the value. Tests that cut or patch data count on this.
    class CKpLine : public CTestBase {
    public:
        const char* getClassName() const override { return "CKpLine"; }
        void describe(ISerContext& sink) override
        {
            CSimpleAttribute<std::int32_t> a("Value", &value);
            sink.addSimpleAttribute(a);
        }
        std::int32_t value = 0;
    };

    class CKpOther : public CTestBase {
    public:
        const char* getClassName() const override { return "CKpOther"; }
        void describe(ISerContext&) override {}
    };

    // Every kind of member.
    class CKpAll : public CTestBase {
    public:
        const char* getClassName() const override { return "CKpAll"; }
        // Called for writing and for reading alike. Each wrapper is a local that is given the
        // address of a member, so a read lands in the member itself. The order of the calls is the
        // layout of the data: moving one changes what the members after it read.
        void describe(ISerContext& sink) override
        {
            CSimpleAttribute<std::int32_t> first("First", &mFirst);
            sink.addSimpleAttribute(first);
            CSimpleOptionalAttribute<std::string> name("Name", &mName, "dflt");
            sink.addSimpleAttribute(name);
            CSimpleCollection<std::vector<std::uint32_t>> list("List", &mList);
            sink.addCollection(list);
            CSimpleCollection<std::deque<std::uint16_t>> queue("Queue", &mQueue);
            sink.addCollection(queue);
            CComplexCollection<std::vector<CKpLine*>> lines("Lines", &mLines, &CGlobalFactory::getInstance());
            sink.addCollection(lines);
            CComplexMap<std::map<std::string, CKpLine*>> map("Map", &CGlobalFactory::getInstance(), &mMap);
            sink.addCollection(map);
            CSimpleMap<std::map<float, float>> pairs("Pairs", &mPairs);
            sink.addCollection(pairs);
            // Made from a pointer's address and a factory, the attribute owns its object: the
            // pointer may be null, and a read creates the object from the class name in the data.
            // Made from an object's address alone, as for Embedded, the object always exists and
            // "NULL" in the data is a bad format.
            CComplexAttribute owned("Owned", &mOwned, &CGlobalFactory::getInstance());
            sink.addComplexAttribute(owned);
            CComplexAttribute embedded("Embedded", &mEmbedded);
            sink.addComplexAttribute(embedded);
            CSimpleAttribute<std::int32_t> last("Last", &mLast);
            sink.addSimpleAttribute(last);
        }
        // The raw pointers in mLines, mMap and mOwned belong to this object, including those a
        // read has created. A copy would delete the same items a second time, so pass objects of
        // this class by reference.
        ~CKpAll() override
        {
            for (CKpLine* l : mLines)
                delete l;
            for (auto& e : mMap)
                delete e.second;
            delete mOwned;
        }

        std::int32_t mFirst = 0;
        std::string mName = "dflt";
        std::vector<std::uint32_t> mList;
        std::deque<std::uint16_t> mQueue;
        std::vector<CKpLine*> mLines;
        std::map<std::string, CKpLine*> mMap;
        std::map<float, float> mPairs;
        CKpLine* mOwned = nullptr;
        CKpLine mEmbedded;
        std::int32_t mLast = 0;
    };

    // The static's initialiser runs once per process, so the classes are registered a single time
    // although SetUp calls this before each test. Only classes that are created by name need an
    // entry: CKpAll, CKpTexts and CKpTwo are handed to the streamer as existing objects.
    void registerTestClasses()
    {
        static const bool done = [] {
            registerClass("CKpLine", &createInstance<CKpLine>);
            registerClass("CKpOther", &createInstance<CKpOther>);
            return true;
        }();
        (void)done;
    }

    // Returns the object's bytes and checks that the streamer stayed good. The writer and the
    // streamer end with the inner block, before out is returned, so they have nothing left to
    // write when the caller looks at the bytes.
    std::string writeObject(IComplexType& object)
    {
        std::string out;
        {
            CBinaryBufferWriter writer(out);
            CObj2ByteStream streamer(&writer);
            streamer.streamObject(object);
            EXPECT_EQ(streamer.getState(), IStreamer::eGood);
        }
        return out;
    }

    int readObject(const std::string& data, IComplexType& object)
    {
        CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
        CByteStream2Obj streamer(&reader);
        streamer.streamObject(object);
        return streamer.getState();
    }

    class CByteStreamTest : public testing::Test {
    protected:
        void SetUp() override { registerTestClasses(); }
        TCSI::CTestTraceController controller; // traces go to standard output
    };

    TEST_F(CByteStreamTest, KpLineBytes)
    {
        CKpLine line;
        line.setObjectId(7);
        line.value = 5;
        // struct.pack("<H7sHiI", 7, b"CKpLine", 7, 0, 5)
        const std::string expected = bytes({ 0x07, 0x00, 0x43, 0x4B, 0x70, 0x4C, 0x69, 0x6E, 0x65, 0x07, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00 });
        EXPECT_EQ(writeObject(line), expected);

        CKpLine back;
        EXPECT_EQ(readObject(expected, back), IStreamer::eGood);
        EXPECT_EQ(back.getObjectId(), 7);
        EXPECT_EQ(back.value, 5);
    }

    // A null owned pointer is written as the string "NULL", six bytes: a length of 4 in two bytes
    // and the four letters. Reading it into a pointer that holds an object deletes that object and
    // sets the pointer to null, which the count of destroyed objects shows.
    TEST_F(CByteStreamTest, EmptyOwningAttributeIsNull)
    {
        CKpLine* member = nullptr;
        std::string out;
        {
            CBinaryBufferWriter writer(out);
            CObj2ByteStream streamer(&writer);
            CComplexAttribute attribute("Owned", &member, &CGlobalFactory::getInstance());
            streamer.streamComplexAttribute(attribute);
        }
        EXPECT_EQ(out, bytes({ 0x04, 0x00, 0x4E, 0x55, 0x4C, 0x4C }));

        CKpLine* target = new CKpLine();
        CBinaryBufferReader reader(out.data(), static_cast<std::int32_t>(out.size()));
        CByteStream2Obj streamer(&reader);
        CComplexAttribute attribute("Owned", &target, &CGlobalFactory::getInstance());
        const int before = CTestBase::destroyed;
        streamer.streamComplexAttribute(attribute);
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(CTestBase::destroyed, before + 1);
        EXPECT_EQ(streamer.getState(), IStreamer::eGood);
    }

    TEST_F(CByteStreamTest, EveryMemberKindRoundTrips)
    {
        CKpAll all;
        all.setObjectId(3);
        all.setVersion(2);
        all.mFirst = 11;
        all.mName = "dflt"; // default value: still written
        all.mList = { 1, 2, 3 };
        all.mQueue = { 9, 8 };
        all.mLines = { new CKpLine(), new CKpLine() };
        all.mLines[0]->value = 100;
        all.mLines[1]->value = 200;
        all.mMap["b"] = new CKpLine();
        all.mMap["b"]->value = 2;
        all.mMap["a"] = new CKpLine();
        all.mMap["a"]->value = 1;
        all.mPairs = { { 1.5f, 2.5f }, { -1.0f, 0.0f } };
        all.mOwned = new CKpLine();
        all.mOwned->value = 42;
        all.mEmbedded.value = 43;
        all.mLast = -1;
        const std::string data = writeObject(all);

        CKpAll back;
        // Has to start with something other than "dflt", or a name that was not read would look
        // like one that was.
        back.mName = "other";
        ASSERT_EQ(readObject(data, back), IStreamer::eGood);
        EXPECT_EQ(back.getObjectId(), 3);
        EXPECT_EQ(back.getVersion(), 2);
        EXPECT_EQ(back.mFirst, 11);
        EXPECT_EQ(back.mName, "dflt");
        EXPECT_EQ(back.mList, all.mList);
        EXPECT_EQ(back.mQueue, all.mQueue);
        ASSERT_EQ(back.mLines.size(), 2u);
        EXPECT_EQ(back.mLines[1]->value, 200);
        ASSERT_EQ(back.mMap.size(), 2u);
        EXPECT_EQ(back.mMap["a"]->value, 1);
        EXPECT_EQ(back.mMap["b"]->value, 2);
        EXPECT_EQ(back.mPairs, all.mPairs);
        ASSERT_NE(back.mOwned, nullptr);
        EXPECT_EQ(back.mOwned->value, 42);
        EXPECT_EQ(back.mEmbedded.value, 43);
        EXPECT_EQ(back.mLast, -1);
        EXPECT_EQ(controller.assertionCount(), 0u);
    }

    class CKpTexts : public CTestBase {
    public:
        const char* getClassName() const override { return "CKpTexts"; }
        void describe(ISerContext& sink) override
        {
            CSimpleCollection<std::vector<std::string>> texts("Texts", &mTexts);
            sink.addCollection(texts);
        }
        std::vector<std::string> mTexts;
    };

    // The last string uses up the data to its final byte, and a reader that has just reached its
    // end must still count as good. The empty string in the middle is a length of 0 with no
    // letters after it.
    TEST_F(CByteStreamTest, StringThatEndsTheDataIsKept)
    {
        CKpTexts texts;
        texts.mTexts = { "a", "", "last" };
        const std::string data = writeObject(texts);
        CKpTexts back;
        EXPECT_EQ(readObject(data, back), IStreamer::eGood);
        EXPECT_EQ(back.mTexts, texts.mTexts);
    }

    // The fault is reported at position 9, just after the name: 2 length bytes and the 7 letters
    // of CKpLine. The trace names the class that was expected, not the one found. Id and version
    // still arrive because a typed read looks at the reader, which is good, and not at the state
    // of the streamer.
    TEST_F(CByteStreamTest, ClassNameMismatchIsBadFormatButSetsIdAndVersion)
    {
        CKpLine line;
        line.setObjectId(9);
        line.setVersion(4);
        line.value = 5;
        const std::string data = writeObject(line);

        CKpOther other;
        testing::internal::CaptureStdout();
        EXPECT_EQ(readObject(data, other), IStreamer::eBadFormat);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(other.getObjectId(), 9);
        EXPECT_EQ(other.getVersion(), 4);
        EXPECT_NE(out.find("SERI/Warning/Default> CKpOther : BadFormat Error during streaming at position 9"),
            std::string::npos)
            << out;
        EXPECT_EQ(controller.assertionCount(), 0u);
    }

    // The owned object's class cannot be created, which sets the state to eBadFormat. mFirst comes
    // earlier and keeps the value read; the members after mOwned are left alone.
    TEST_F(CByteStreamTest, AfterTheFirstFailingMemberLaterMembersAreUntouched)
    {
        CKpAll all;
        all.mFirst = 1;
        all.mOwned = new CKpLine();
        all.mLast = 5;
        std::string data = writeObject(all);
        // Rename the owned object's class to one that is not registered.
        const std::size_t at = data.find("CKpLine");
        // The outer name is CKpAll and mLines and mMap are empty, so the first CKpLine in the data
        // is the class of mOwned. The new name has 7 letters too, so the length before it stays
        // right.
        ASSERT_NE(at, std::string::npos);
        data.replace(at, 7, "CKpNone");

        CKpAll back;
        // 77 is neither the starting value 0 nor the written 5, so both a read and a reset would
        // show.
        back.mLast = 77;
        testing::internal::CaptureStdout();
        EXPECT_EQ(readObject(data, back), IStreamer::eBadFormat);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(back.mFirst, 1);
        EXPECT_EQ(back.mOwned, nullptr);
        EXPECT_EQ(back.mEmbedded.value, 0);
        EXPECT_EQ(back.mLast, 77);
        EXPECT_NE(out.find("SERI::CGlobalFactory: no class creator registered for class: CKpNone"), std::string::npos);
        EXPECT_NE(out.find("Owned : BadFormat Error during streaming at position"), std::string::npos);
        EXPECT_EQ(controller.assertionCount(), 0u); // data errors never assert
    }

    // Three items are written and the second is given another class. After the read only the first
    // is in the vector, getSize has come down to match, and the state is eBadFormat; the third
    // item is not taken although its bytes are whole.
    TEST_F(CByteStreamTest, UnknownItemOfAComplexCollectionIsSkipped)
    {
        std::vector<CKpLine*> items = { new CKpLine(), new CKpLine(), new CKpLine() };
        std::string data;
        {
            CBinaryBufferWriter writer(data);
            CObj2ByteStream streamer(&writer);
            CComplexCollection<std::vector<CKpLine*>> c("Lines", &items, &CGlobalFactory::getInstance());
            streamer.streamCollection(c);
        }
        for (CKpLine* l : items)
            delete l;
        // The second search starts one past the first hit, so it finds the name of the second
        // item. The replacement is a letter longer, but second still marks where the name begins,
        // so the low byte of its length lies two places before it; the high byte stays 0.
        const std::size_t second = data.find("CKpLine", data.find("CKpLine") + 1);
        data.replace(second, 7, "CKpOther"); // a registered class of another type...
        data[second - 2] = 8; // ...with its longer name

        std::vector<CKpLine*> back;
        CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
        CByteStream2Obj streamer(&reader);
        CComplexCollection<std::vector<CKpLine*>> c("Lines", &back, &CGlobalFactory::getInstance());
        testing::internal::CaptureStdout();
        streamer.streamCollection(c);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(back.size(), 1u);
        EXPECT_EQ(c.getSize(), 1);
        EXPECT_NE(out.find("Failed to read a ComplexCollection-Item of Lines"), std::string::npos) << out;
        EXPECT_EQ(streamer.getState(), IStreamer::eBadFormat);
        for (CKpLine* l : back)
            delete l;
    }

    // Four zero bytes are a count of no entries. The read deletes the two objects the map held and
    // does not just drop their pointers, so a map must own what it holds before it is read into.
    TEST_F(CByteStreamTest, ReadingAComplexMapDeletesTheOldEntries)
    {
        std::map<std::string, CKpLine*> map = { { "x", new CKpLine() }, { "y", new CKpLine() } };
        const std::string data = bytes({ 0, 0, 0, 0 }); // no entries
        CBinaryBufferReader reader(data.data(), 4);
        CByteStream2Obj streamer(&reader);
        CComplexMap<std::map<std::string, CKpLine*>> m("Map", &CGlobalFactory::getInstance(), &map);
        const int before = CTestBase::destroyed;
        streamer.streamCollection(m);
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(CTestBase::destroyed, before + 2);
    }

    // CKpOther is registered, so the factory can create it; the read fails because this map holds
    // CKpLine pointers. The entry is not added, not even with its key.
    TEST_F(CByteStreamTest, ComplexMapValueOfAnotherClassIsBadFormat)
    {
        std::map<std::uint16_t, CKpOther*> source = { { 1, new CKpOther() } };
        std::string data;
        {
            CBinaryBufferWriter writer(data);
            CObj2ByteStream streamer(&writer);
            CComplexMap<std::map<std::uint16_t, CKpOther*>> m("Map", &CGlobalFactory::getInstance(), &source);
            streamer.streamCollection(m);
        }
        delete source[1];
        std::map<std::uint16_t, CKpLine*> back;
        CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
        CByteStream2Obj streamer(&reader);
        CComplexMap<std::map<std::uint16_t, CKpLine*>> m("Map", &CGlobalFactory::getInstance(), &back);
        testing::internal::CaptureStdout();
        streamer.streamCollection(m);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(back.empty());
        EXPECT_EQ(streamer.getState(), IStreamer::eBadFormat);
        EXPECT_EQ(controller.assertionCount(), 0u);
    }

    // Items are taken one at a time, so the two that are there are kept. The third read finds no
    // bytes and ends the collection; inside a collection this counts as a bad format and not as a
    // read error.
    TEST_F(CByteStreamTest, CollectionSizeBeyondTheDataAllocatesNothingAhead)
    {
        // 0x7FFFFFFF items announced, two there.
        const std::string data = bytes({ 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 2, 0, 0, 0 });
        std::vector<std::uint32_t> list;
        CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
        CByteStream2Obj streamer(&reader);
        CSimpleCollection<std::vector<std::uint32_t>> c("List", &list);
        testing::internal::CaptureStdout();
        streamer.streamCollection(c);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(list, (std::vector<std::uint32_t> { 1, 2 }));
    }

    TEST_F(CByteStreamTest, NegativeCollectionSizeIsABadFormat)
    {
        // -1 items announced; what follows would only be misread.
        const std::string data = bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0 });
        // The vector starts with a 9 and keeps it: the negative count is turned down before any
        // item is read and before the old content is given up.
        std::vector<std::uint32_t> list { 9 };
        CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
        CByteStream2Obj streamer(&reader);
        CSimpleCollection<std::vector<std::uint32_t>> c("List", &list);
        testing::internal::CaptureStdout();
        streamer.streamCollection(c);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(streamer.getState(), IStreamer::eBadFormat);
        EXPECT_NE(out.find("List : BadFormat Error"), std::string::npos) << out;
        EXPECT_EQ(list, std::vector<std::uint32_t> { 9 });
        EXPECT_EQ(controller.assertionCount(), 0u);
    }

    TEST_F(CByteStreamTest, ShortOrEmptyDataIsAStreamingFailureNotAnAssertion)
    {
        CKpLine line;
        testing::internal::CaptureStdout();
        const char none = 0;
        CBinaryBufferReader empty(&none, 0);
        CByteStream2Obj streamer(&empty);
        streamer.streamObject(line);
        EXPECT_EQ(streamer.getState(), IStreamer::eIOError);
        // A seek on a reader that has already failed must give a trace and a state, not an
        // assertion.
        streamer.seek(0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Reader-Error while streaming IComplexType: CKpLine"), std::string::npos);
        EXPECT_EQ(controller.assertionCount(), 0u);

        // Cut in the middle of the value.
        const std::string data = writeObject(line).substr(0, 17);
        CKpLine back;
        // The 17 bytes hold the name with its length (9), the id (2), the version (4) and two of
        // the value's four bytes. A typed read first fills a copy and stores it only when the
        // reader is still good, so the 3 stays and no half value appears.
        back.value = 3;
        testing::internal::CaptureStdout();
        readObject(data, back);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(back.value, 3);
    }

    class CKpTwo : public CTestBase {
    public:
        const char* getClassName() const override { return "CKpTwo"; }
        void describe(ISerContext& sink) override
        {
            CSimpleAttribute<std::int32_t> a("A", &mA);
            sink.addSimpleAttribute(a);
            CSimpleAttribute<std::int32_t> b("B", &mB);
            sink.addSimpleAttribute(b);
        }
        std::int32_t mA = 0;
        std::int32_t mB = 0;
    };

    // From memory and from a binary file alike: data that ends with the object
    // reads as good, data cut inside it fails the stream and leaves the member
    // that was cut as it was.
    TEST_F(CByteStreamTest, ShortDataFailsTheStreamAndWholeDataDoesNot)
    {
        // The object takes 22 bytes: 8 for the name with its length, 6 for id and version, and 4
        // for each member. Cutting 4 leaves A whole and nothing of B, cutting 2 leaves half of B;
        // both must give the same state and trace.
        CKpTwo two;
        two.mA = 1;
        two.mB = 2;
        const std::string twoLongs = writeObject(two);
        test::CFormItem item;
        item.number = 4;
        item.text = "abc";
        const std::string endsWithString = writeObject(item);

        const struct {
            const char* what;
            std::string data;
            bool isItem;
            int state;
            std::string members; // as read
            const char* trace;
        } cases[] = {
            { "two longs", twoLongs, false, IStreamer::eGood, "1 2", nullptr },
            { "two longs cut after the first", twoLongs.substr(0, twoLongs.size() - 4), false, IStreamer::eIOError,
                "1 77", "Reader-Error while streaming ISimpleAttribute: B" },
            { "two longs cut inside the second", twoLongs.substr(0, twoLongs.size() - 2), false, IStreamer::eIOError,
                "1 77", "Reader-Error while streaming ISimpleAttribute: B" },
            { "last member the string abc", endsWithString, true, IStreamer::eGood, "4 abc", nullptr },
            { "cut inside the last string", endsWithString.substr(0, endsWithString.size() - 1), true,
                IStreamer::eIOError, "4 old", "Reader-Error while streaming ISimpleAttribute: Text" },
        };
        for (const auto& c : cases) {
            for (const bool fromFile : { false, true }) {
                CKpTwo readTwo;
                readTwo.mA = readTwo.mB = 77;
                test::CFormItem readItem;
                readItem.text = "old";
                // The cast gives both branches the common type IComplexType. The result refers to
                // the object itself and not to a copy, so the checks below see what was read.
                IComplexType& object = c.isItem ? static_cast<IComplexType&>(readItem) : readTwo;
                testing::internal::CaptureStdout();
                int state = 0;
                bool good = false;
                if (fromFile) {
                    CTestFileAccess files;
                    files.files["object.bin"] = c.data;
                    CTextFileInput input("object.bin");
                    input.streamObject(object);
                    state = input.getState();
                    good = input.isGood();
                } else {
                    CBinaryBufferReader reader(c.data.data(), static_cast<std::int32_t>(c.data.size()));
                    CByteStream2Obj streamer(&reader);
                    streamer.streamObject(object);
                    state = streamer.getState();
                    good = streamer.isGood();
                }
                const std::string out = testing::internal::GetCapturedStdout();
                const char* from = fromFile ? " from a file" : " from memory";
                EXPECT_EQ(state, c.state) << c.what << from;
                EXPECT_EQ(good, c.state == IStreamer::eGood) << c.what << from;
                const std::string members = c.isItem ? std::to_string(readItem.number) + " " + readItem.text
                                                     : std::to_string(readTwo.mA) + " " + std::to_string(readTwo.mB);
                EXPECT_EQ(members, c.members) << c.what << from;
                if (c.trace != nullptr) {
                    EXPECT_NE(out.find(c.trace), std::string::npos) << c.what << from << "\n" << out;
                }
            }
        }
        EXPECT_EQ(controller.assertionCount(), 0u);
    }

    // A raw 1 stands for 1/2048, so 3 is written as 3 / 2048 = 0.00146484375. Reading multiplies
    // by 2048, drops the fraction toward zero (-0.0004 gives -0.8192 and so 0) and holds values
    // beyond 32 bits at the nearest limit, as with 1e300.
    TEST_F(CByteStreamTest, FixedPointTravelsAsDouble)
    {
        std::string data;
        {
            CBinaryBufferWriter writer(data);
            CObj2ByteStream streamer(&writer);
            streamer.writeFixedPoint(3);
        }
        EXPECT_EQ(data, bytes({ 0, 0, 0, 0, 0, 0, 0x58, 0x3F })); // 0.00146484375
        const struct {
            double value;
            std::int32_t raw;
        } cases[]
            = { { 0.00146484375, 3 }, { -0.0004, 0 }, { -1.0, -2048 }, { 1e300, 0x7FFFFFFF }, { -1e300, INT32_MIN } };
        for (const auto& c : cases) {
            std::string encoded;
            {
                CBinaryBufferWriter writer(encoded);
                writer.writeDouble(c.value);
            }
            CBinaryBufferReader reader(encoded.data(), 8);
            CByteStream2Obj streamer(&reader);
            std::int32_t raw = 99;
            streamer.readFixedPoint(&raw);
            EXPECT_EQ(raw, c.raw) << c.value;
        }
    }

    class CLineReference : public IReference {
    public:
        CLineReference()
            : IReference("CLineReference", "alias")
        {
        }
        IComplexType* createTarget() override { return new CKpLine(); }
    };

    // Streaming the reference puts it on the deferred list, and resolveDeferred deals with its
    // target afterwards. The reader needs the same two steps in the same order, with a list of its
    // own, before getTarget can be used.
    TEST_F(CByteStreamTest, DeferredReferencesFollowTheObject)
    {
        std::string out;
        {
            CBinaryBufferWriter writer(out);
            CObj2ByteStream withoutList(&writer);
            // Without a list there is nothing to resolve: the call returns false and writes no
            // bytes.
            EXPECT_FALSE(withoutList.resolveDeferred());
        }
        EXPECT_EQ(out, "");

        CKpLine target;
        target.setObjectId(5);
        target.value = 8;
        CLineReference reference;
        reference.setTarget(&target);
        EXPECT_EQ(reference.getTargetId(), 5);
        TDeferredList deferred;
        {
            CBinaryBufferWriter writer(out);
            CObj2ByteStream streamer(&writer, &deferred);
            streamer.streamObject(reference);
            ASSERT_EQ(deferred.size(), 1u);
            EXPECT_TRUE(streamer.resolveDeferred());
        }

        TDeferredList readList;
        CLineReference back;
        CBinaryBufferReader reader(out.data(), static_cast<std::int32_t>(out.size()));
        CByteStream2Obj streamer(&reader, &readList);
        streamer.streamObject(back);
        EXPECT_TRUE(streamer.resolveDeferred());
        EXPECT_EQ(back.getAlias(), "alias");
        ASSERT_NE(back.getTarget(), nullptr);
        EXPECT_EQ(static_cast<CKpLine*>(back.getTarget())->value, 8);
        EXPECT_EQ(back.getTargetId(), 5);
        // This target was made with new in createTarget, unlike the stack object on the writing
        // side, so it is freed here and the other is not.
        back.deleteTarget();
    }

} // namespace
} // namespace SERI
