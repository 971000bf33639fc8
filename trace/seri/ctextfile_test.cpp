#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"

#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cstring2objstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

namespace SERI {
namespace {

    using test::CFormAll;
    using test::CMsgKICActivateLED;

    // A chain of objects of one class.
    class CFormNode : public test::CFormTestBase {
    public:
        ~CFormNode() override { delete next; }
        const char* getClassName() const override { return "CFormNode"; }
        void describe(ISerContext& sink) override
        {
            CComplexAttribute n("Next", &next, &CGlobalFactory::getInstance());
            sink.addComplexAttribute(n);
        }
        CFormNode* next = nullptr;
    };

    class CTextFileTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            test::registerFormClasses();
            if (!CGlobalFactory::getInstance().isRegistered("CFormNode"))
                registerClass("CFormNode", &createInstance<CFormNode>);
        }

        CTestFileAccess files;
        TCSI::CTestTraceController trace;
    };

    TEST_F(CTextFileTest, EveryFormRoundTripsInPlaceAndAsObject)
    {
        for (const char* name : { "object.bin", "object.xml", "object.txt" }) {
            for (const bool inPlace : { false, true }) {
                CFormAll written;
                written.longValue = 42;
                written.name = "n <1>";
                written.values = { 3, 4 };
                written.message = new CMsgKICActivateLED;
                written.message->ledId = 6;
                {
                    CTextFileOutput output(name);
                    if (inPlace)
                        output.streamInPlace(written);
                    else
                        output.streamObject(written);
                    EXPECT_EQ(output.getState(), IStreamer::eGood) << name;
                }
                CFormAll read;
                CTextFileInput input(name);
                if (inPlace)
                    input.streamInPlace(read);
                else
                    input.streamObject(read);
                EXPECT_EQ(input.getState(), IStreamer::eGood) << name << " " << inPlace << "\n" << files.files[name];
                EXPECT_EQ(read.longValue, 42) << name;
                EXPECT_EQ(read.name, "n <1>") << name;
                EXPECT_EQ(read.values, written.values) << name;
                ASSERT_NE(read.message, nullptr) << name;
                EXPECT_EQ(read.message->ledId, 6) << name;
            }
        }
    }

    TEST_F(CTextFileTest, FileThatCannotBeOpenedGivesStateTwo)
    {
        files.refuseWriters = true;
        CMsgKICActivateLED message;
        {
            CTextFileOutput output("refused.xml");
            EXPECT_EQ(output.getState(), IStreamer::eIOError);
            EXPECT_FALSE(output.isGood());
            output.streamObject(message);
        }
        EXPECT_EQ(files.files.count("refused.xml"), 0u);
        CTextFileInput input("refused.xml");
        input.streamObject(message);
        EXPECT_EQ(input.getState(), IStreamer::eIOError);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CTextFileTest, WriteFailureHalfWayIsStateTwo)
    {
        files.failWritesAfter = 10;
        CFormAll written;
        written.values.assign(20000, 7);
        CTextFileOutput output("big.txt");
        output.streamObject(written);
        EXPECT_EQ(output.getState(), IStreamer::eIOError);
    }

    TEST_F(CTextFileTest, DeepNestingFromTheDataIsRefused)
    {
        std::string compact;
        for (int i = 0; i < 5000; ++i)
            compact += "<a>";
        CXMLENVParser parser;
        EXPECT_EQ(parser.parse(compact.data(), static_cast<std::int32_t>(compact.size())), nullptr);

        std::string xml = "<CFormNode ID=\"0\">";
        std::string string = "CFormNode 0 \r\n";
        for (int i = 0; i < 5000; ++i) {
            xml += "<Next TYPE=\"CFormNode\">";
            string += "Next=CFormNode\r\n";
        }
        {
            CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
            CXML2ObjStreamer streamer(&reader);
            CFormNode node;
            streamer.streamObject(node);
            EXPECT_EQ(streamer.getState(), IStreamer::eBadFormat);
        }
        {
            CStringBufferReader reader(string.c_str(), static_cast<std::int32_t>(string.size()));
            CString2ObjStreamer streamer(&reader);
            CFormNode node;
            streamer.streamObject(node);
            EXPECT_EQ(streamer.getState(), IStreamer::eBadFormat);
        }
        {
            // Byte stream: the object's name, id and version, then one class
            // name per nested "Next".
            const std::string name("\x09\x00"
                                   "CFormNode",
                11);
            std::string bytes = name + std::string(6, '\0');
            for (int i = 0; i < 5000; ++i)
                bytes += name;
            CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            CByteStream2Obj streamer(&reader);
            CFormNode node;
            streamer.streamObject(node);
            EXPECT_EQ(streamer.getState(), IStreamer::eBadFormat);
        }
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

} // namespace
} // namespace SERI
