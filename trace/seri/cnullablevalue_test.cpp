/*
 * Checks how nullable values travel inside a message. A small carrier with two nullable holders
 * and a plain number behind them is written as XML text and as a byte stream. It is then read back
 * through the plain XML reader, the keyed XML reader and the byte reader. Each test compares the
 * streamer's state and the values now in the carrier with what was put in. Hand-written XML covers
 * holders that are malformed or left out.
 */
#include "trace/seri/cnullablevalue.h"

#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/testing/ctesttracecontroller.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace SERI {
namespace {

    using CNullableSteps = CNullableValue<std::int32_t>;
    using CNullableMm = CNullableValue<double>;

    // A message with two nullable attributes, held as the messages hold them.
    class CCarrier : public test::CFormTestBase {
    public:
        CCarrier() = default;
        // The initialisers here replace the default ones of the two pointers, so the empty holders
        // are not created as well and nothing leaks.
        CCarrier(std::optional<std::int32_t> steps, std::optional<double> mm)
            : mSteps(CNullableSteps::make(steps))
            , mMm(CNullableMm::make(mm))
        {
        }
        // The carrier owns both holders. describe hands out the addresses of the pointers, so a
        // streamer can put another holder in place; the one present at the end is deleted here.
        ~CCarrier() override
        {
            delete mSteps;
            delete mMm;
        }
        // A copy would share the holders, and both carriers would delete them.
        CCarrier(const CCarrier&) = delete;
        CCarrier& operator=(const CCarrier&) = delete;

        const char* getClassName() const override { return "CCarrier"; }
        // The order Steps, Mm, Last is part of the format in the byte stream, which carries no
        // names. Last stands behind the holders on purpose: it reads correctly only if the reader
        // consumed exactly the content of both.
        void describe(ISerContext& sink) override
        {
            CComplexAttribute steps("Steps", &mSteps, &CNullableSteps::factory());
            sink.addComplexAttribute(steps);
            CComplexAttribute mm("Mm", &mMm, &CNullableMm::factory());
            sink.addComplexAttribute(mm);
            CSimpleAttribute<std::int32_t> last("Last", &mLast);
            sink.addSimpleAttribute(last);
        }

        CNullableSteps* mSteps = new CNullableSteps();
        CNullableMm* mMm = new CNullableMm();
        // Differs from the 3 and 5 that the tests read into it, so a Last that was skipped is
        // noticed.
        std::int32_t mLast = 9;
    };

    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
    // failure the text is still returned, for the caller to print.
    std::string toXml(CCarrier& carrier)
    {
        std::string xml;
        CStringBufferWriter writer(xml);
        CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(carrier);
        EXPECT_EQ(streamer.getState(), IStreamer::eGood);
        return xml;
    }

    // Returns the state instead of checking it, because the malformed cases need a state other
    // than eGood.
    int fromXml(const std::string& xml, CCarrier& carrier)
    {
        CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        CXML2ObjStreamer streamer(&reader);
        streamer.streamObject(carrier);
        return streamer.getState();
    }

    // Puts the text inside a root element before reading it with the keyed reader. The joined text
    // stays in a local string, so the pointer given to the reader is valid until streaming is
    // done.
    int fromXmlEnv(const std::string& xml, CCarrier& carrier)
    {
        const std::string document = "<root>" + xml + "</root>";
        CStringBufferReader reader(document.c_str(), static_cast<std::int32_t>(document.size()));
        CXMLENV2ObjStreamer streamer(&reader);
        streamer.streamObject(carrier);
        return streamer.getState();
    }

    // Only the Steps element varies; Mm is null and Last is 3. A failure therefore comes from the
    // given holder and not from its neighbours.
    std::string carrierXml(const std::string& steps)
    {
        return "<CCarrier ID=\"0 \" VERSION=\"0 \">" + steps
            + "<Mm TYPE=\"NullableValue\"><IsNull>1 </IsNull></Mm><Last>3 </Last></CCarrier>\r\n";
    }

    class CNullableValueTest : public ::testing::Test {
    protected:
        // Made anew for each test, so assertion counts start from zero. Tests that end with a
        // count of 0 demand that bad input is refused through the state alone, without an
        // assertion.
        TCSI::CTestTraceController trace;
    };

    TEST_F(CNullableValueTest, WritesTheFlagAlwaysAndTheValueOnlyWhenSet)
    {
        CCarrier set(40, 2.5);
        const std::string written = toXml(set);
        EXPECT_NE(written.find("<Steps TYPE=\"NullableValue\">"), std::string::npos) << written;
        EXPECT_LT(written.find("<IsNull>0 </IsNull>"), written.find("<Value>40 </Value>")) << written;

        CCarrier none(std::nullopt, std::nullopt);
        const std::string empty = toXml(none);
        EXPECT_NE(empty.find("<Steps TYPE=\"NullableValue\">"), std::string::npos) << empty;
        EXPECT_NE(empty.find("<Mm TYPE=\"NullableValue\">"), std::string::npos) << empty;
        EXPECT_NE(empty.find("<IsNull>1 </IsNull>"), std::string::npos) << empty;
        // The pattern matches both the opening and the closing Value tag but not
        // TYPE="NullableValue", where a quote stands between the word and the bracket.
        EXPECT_EQ(empty.find("Value>"), std::string::npos) << empty;

        // A message made without values writes null holders too.
        CCarrier unset;
        EXPECT_EQ(toXml(unset), empty);
    }

    TEST_F(CNullableValueTest, RoundTripInEveryForm)
    {
        struct Case {
            std::optional<std::int32_t> steps;
            std::optional<double> mm;
        };
        // Both set, both null, one of each, and both zero. The last pair makes sure that a zero is
        // kept apart from null.
        for (const Case c :
            { Case { 40, 2.5 }, Case { std::nullopt, std::nullopt }, Case { -7, std::nullopt }, Case { 0, 0.0 } }) {
            // -99 only labels the null cases in failure messages; no case uses it as a value.
            SCOPED_TRACE(c.steps.value_or(-99));
            CCarrier written(c.steps, c.mm);
            written.mLast = 5;

            // 123 and 1.0 occur in none of the cases, so a holder the reader left alone fails the
            // comparison. This matters most for null, which must replace a value already there.
            CCarrier fromText(123, 1.0);
            EXPECT_EQ(fromXml(toXml(written), fromText), IStreamer::eGood) << toXml(written);
            EXPECT_EQ(CNullableSteps::valueOf(fromText.mSteps), c.steps);
            EXPECT_EQ(CNullableMm::valueOf(fromText.mMm), c.mm);
            EXPECT_EQ(fromText.mLast, 5);

            CCarrier fromEnv(123, 1.0);
            EXPECT_EQ(fromXmlEnv(toXml(written), fromEnv), IStreamer::eGood);
            EXPECT_EQ(CNullableSteps::valueOf(fromEnv.mSteps), c.steps);
            EXPECT_EQ(CNullableMm::valueOf(fromEnv.mMm), c.mm);

            // The inner block ends the writer and its streamer before the bytes are read, and
            // frees the name for the reading streamer below.
            std::string bytes;
            {
                CBinaryBufferWriter writer(bytes);
                CObj2ByteStream streamer(&writer);
                streamer.streamObject(written);
                EXPECT_EQ(streamer.getState(), IStreamer::eGood);
            }
            CCarrier fromBytes(123, 1.0);
            // The length is passed along because binary data may contain zero bytes.
            CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            CByteStream2Obj streamer(&reader);
            streamer.streamObject(fromBytes);
            EXPECT_EQ(streamer.getState(), IStreamer::eGood);
            EXPECT_EQ(CNullableSteps::valueOf(fromBytes.mSteps), c.steps);
            EXPECT_EQ(CNullableMm::valueOf(fromBytes.mMm), c.mm);
            EXPECT_EQ(fromBytes.mLast, 5);
        }
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CNullableValueTest, ReadsWhatPeersSendAndRefusesMalformedHolders)
    {
        // The value counts only when good is true; for refused input just the state is checked.
        struct Case {
            const char* what;
            std::string steps;
            bool good;
            std::optional<std::int32_t> value;
        };
        // The first case has flag 0 and value 12 and must give 12; with flag 1 the value may be
        // absent. A value without a flag is refused, and so is flag 0 without a value. The type
        // must be spelled NullableValue, as the writer spells it: the C++ class name is refused.
        const Case cases[] = {
            { "value", "<Steps TYPE=\"NullableValue\"><IsNull>0 </IsNull><Value>12 </Value></Steps>", true, 12 },
            { "null", "<Steps TYPE=\"NullableValue\"><IsNull>1 </IsNull></Steps>", true, std::nullopt },
            { "written as NULL", "<Steps TYPE=\"NULL\"></Steps>", true, std::nullopt },
            { "no flag", "<Steps TYPE=\"NullableValue\"><Value>12 </Value></Steps>", false, std::nullopt },
            { "not null without a value", "<Steps TYPE=\"NullableValue\"><IsNull>0 </IsNull></Steps>", false,
                std::nullopt },
            { "value of the wrong type", "<Steps TYPE=\"NullableValue\"><IsNull>0 </IsNull><Value>abc </Value></Steps>",
                false, std::nullopt },
            { "flag of the wrong type", "<Steps TYPE=\"NullableValue\"><IsNull>yes </IsNull></Steps>", false,
                std::nullopt },
            { "unknown class", "<Steps TYPE=\"CNullableValue\"><Value>12 </Value></Steps>", false, std::nullopt },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string xml = carrierXml(c.steps);
            CCarrier text;
            const int textState = fromXml(xml, text);
            CCarrier env;
            const int envState = fromXmlEnv(xml, env);
            if (c.good) {
                EXPECT_EQ(textState, IStreamer::eGood) << xml;
                EXPECT_EQ(CNullableSteps::valueOf(text.mSteps), c.value);
                // 3 instead of the initial 9 shows that reading went on correctly behind the
                // holder.
                EXPECT_EQ(text.mLast, 3);
                EXPECT_EQ(envState, IStreamer::eGood) << xml;
                EXPECT_EQ(CNullableSteps::valueOf(env.mSteps), c.value);
                EXPECT_EQ(env.mLast, 3);
            } else {
                EXPECT_NE(textState, IStreamer::eGood) << xml;
                EXPECT_NE(envState, IStreamer::eGood) << xml;
            }
        }
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    // The keyed form finds attributes by name: one left out reads as none.
    TEST_F(CNullableValueTest, AMissingAttributeReadsAsNone)
    {
        const std::string xml = "<CCarrier ID=\"0 \" VERSION=\"0 \"><Last>3 </Last></CCarrier>\r\n";
        // Starts with values in both holders, so finding none afterwards proves that the reader
        // cleared them and did not merely skip them.
        CCarrier carrier(5, 1.5);
        EXPECT_EQ(fromXmlEnv(xml, carrier), IStreamer::eGood);
        EXPECT_EQ(CNullableSteps::valueOf(carrier.mSteps), std::nullopt);
        EXPECT_EQ(CNullableMm::valueOf(carrier.mMm), std::nullopt);
        EXPECT_EQ(carrier.mLast, 3);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

} // namespace
} // namespace SERI
