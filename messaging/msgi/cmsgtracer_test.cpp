#include "messaging/msgi/cmsgtracer.h"

#include "messaging/msgi/cmsgvalue.h"
#include "messaging/testing/msgitestsupport.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/cglobalfactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace MSGITest {
namespace {

    using ::testing::ContainsRegex;
    using ::testing::HasSubstr;

    class CLedUser : public CMsgKICActivateLED::Receiver {
    public:
        void onMessage(const CMsgKICActivateLED&) override {}
    };

    // Every kind of attribute a message may have.
    class CMsgTestShapes : public MSGI::CTypedMessage<CMsgTestShapes> {
    public:
        ZEL_MESSAGE(CMsgTestShapes)
        void describe(SERI::ISerContext& sink) override
        {
            SERI::CSimpleOptionalAttribute<std::int32_t> optional("Optional", &mOptional, 7);
            sink.addSimpleAttribute(optional);
            SERI::CSimpleCollection<std::vector<std::int32_t>> values("Values", &mValues);
            sink.addCollection(values);
            SERI::CComplexAttribute empty("Empty", &mEmpty, &SERI::CGlobalFactory::getInstance());
            sink.addComplexAttribute(empty);
            SERI::CComplexAttribute held("Held", mHeld);
            sink.addComplexAttribute(held);
            SERI::CSimpleAttribute<std::string> text("Text", &mText);
            sink.addSimpleAttribute(text);
        }
        std::int32_t mOptional = 7;
        std::vector<std::int32_t> mValues { 1, 2, 3 };
        MSGI::CMsgValue* mEmpty = nullptr;
        CMsgTestShapes()
            : mHeld(MSGI::CMsgValue::create(false, "Speed", 1.5))
        {
        }
        ~CMsgTestShapes() override { delete mHeld; }
        MSGI::CMsgValue* mHeld;
        std::string mText = "a\"b";
    };

    // The same kinds from an attribute table.
    class CMsgTestTable : public MSGI::CTypedMessage<CMsgTestTable> {
    public:
        ZEL_MESSAGE(CMsgTestTable)
        static auto attributes()
        {
            return std::make_tuple(MSGI::optionalAttribute("Optional", &CMsgTestTable::mOptional, 7),
                MSGI::attribute("Values", &CMsgTestTable::mValues), MSGI::attribute("Held", &CMsgTestTable::mHeld),
                MSGI::attribute("Text", &CMsgTestTable::mText));
        }
        std::int32_t mOptional = 7;
        std::vector<std::int32_t> mValues { 1, 2, 3 };
        MSGI::CMsgValue mHeld;
        std::string mText = "a\"b";
    };

    class MsgiTracerTest : public MsgiTest {
    protected:
        void SetUp() override
        {
            MsgiTest::SetUp();
            MSGI::startMessaging();
            runOn(mLo, [&] {
                mUser = std::make_unique<CLedUser>();
                mUser->setDirectCall(true);
            });
        }
        void TearDown() override
        {
            runOn(mLo, [&] { mUser.reset(); });
            TCSI::resetAllTraceLevels();
            MsgiTest::TearDown();
        }
        std::string sendLed()
        {
            CMsgKICActivateLED::Sender sender;
            ::testing::internal::CaptureStdout();
            mSeq = sender.send(2, true);
            return ::testing::internal::GetCapturedStdout();
        }
        std::unique_ptr<CLedUser> mUser;
        std::uint32_t mSeq = 0;
    };

    TEST_F(MsgiTracerTest, NothingIsWrittenBelowInfo) { EXPECT_EQ(sendLed(), ""); }

    TEST_F(MsgiTracerTest, SendAndReceiptLinesAtInfo)
    {
        CMsgKICActivateLED::channel().getTraceArea().setLevel(TCSI::eTraceInfo);
        std::string out = sendLed();
        std::string seq = std::to_string(mSeq);
        EXPECT_THAT(out,
            HasSubstr("CMsgKICActivateLED/Info/Out> " + seq
                + " >>> MSGITest::CMsgKICActivateLED::CMsgKICActivateLEDSender: "
                  "CMsgKICActivateLED  LEDID=2   Activate=1 \n"));
        EXPECT_THAT(out,
            ContainsRegex("CMsgKICActivateLED/Info/In> " + seq
                + "     MSGITest::\\(anonymous namespace\\)::CLedUser: "
                  "processed after [0-9]+ microseconds\n"));
    }

    TEST_F(MsgiTracerTest, AttributeTextLeavesOutDefaultsAndCollections)
    {
        CMsgTestShapes shapes;
        EXPECT_EQ(MSGI::CMsgTracer::describeMessage(shapes),
            "CMsgTestShapes    Held  Name=\"Speed\"  Value=1.500000e+00   Text=\"a\\\"b\"");
        shapes.mOptional = 8;
        EXPECT_THAT(MSGI::CMsgTracer::describeMessage(shapes), HasSubstr("CMsgTestShapes  Optional=8   "));

        CMsgTestTable table;
        EXPECT_EQ(MSGI::CMsgTracer::describeMessage(table),
            "CMsgTestTable  Held  Name=\"\"  Value=0.000000e+00   Text=\"a\\\"b\"");
        table.mOptional = 8;
        EXPECT_THAT(MSGI::CMsgTracer::describeMessage(table), HasSubstr("CMsgTestTable  Optional=8   Held"));

        MSGI::CMsgValue value;
        EXPECT_EQ(MSGI::CMsgTracer::describeMessage(value), "CMsgValue  Name=\"\"  Value=0.000000e+00 ");
        CMsgTestOther bare;
        EXPECT_EQ(MSGI::CMsgTracer::describeMessage(bare), "CMsgTestOther");
    }

} // namespace
} // namespace MSGITest
