/*
 * Tests that sending the throw-exception message ends in one trace line and one handler call, that
 * the message lists its attributes in a fixed order, and that a handler built on the default
 * thread raises one assertion. The fixture starts messaging on top of the base environment for
 * each test. The sending test boots, adds a recording handler, sends, and lets the queues settle
 * before it looks at the results.
 */
#include "frame/exmi/cmsgexmthrowexception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/testing/cexmtestenvironment.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/imsgfactory.h"

namespace EXMI {
namespace {

    using Texts = std::vector<std::string>;

    class ThrowExceptionMessage : public EXM::CExmTestEnvironment {
    protected:
        void SetUp() override
        {
            CExmTestEnvironment::SetUp();
            MSGI::IMsgChannel::startMessaging();
        }
        void TearDown() override
        {
            CExmTestEnvironment::TearDown();
            MSGI::IMsgChannel::resetMessaging();
        }
    };

    TEST_F(ThrowExceptionMessage, RaisesAnInfoOfItsCodeAndSeverity)
    {
        boot();
        EXM::CRecordingHandler* handler = addHandler();
        CMsgEXMThrowException::CMsgEXMThrowExceptionSender sender;
        sender.send(4, 1, std::string("needle broke"));
        // The exception travels through queued events, so the checks below have to wait until
        // those have run.
        oxf::test::settle();
        const auto traced = lines("EXM");
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0].type, TCSI::eTraceError);
        EXPECT_EQ(traced[0].text, "Exception: ZEL_SewError Info: needle broke");
        // The info's own operation, not the one of code 4.
        EXPECT_EQ(handler->taken(), (Texts { "onZELInfo 4 needle broke" }));
    }

    TEST_F(ThrowExceptionMessage, DescribesItsAttributesInOrder)
    {
        EXPECT_STREQ(CMsgEXMThrowException::kClassName, "CMsgEXMThrowException");
        const auto table = CMsgEXMThrowException::attributes();
        EXPECT_STREQ(std::get<0>(table).name, "ID");
        EXPECT_STREQ(std::get<1>(table).name, "Severity");
        EXPECT_STREQ(std::get<2>(table).name, "Info");
    }

    TEST_F(ThrowExceptionMessage, AHandlerOnTheDefaultThreadIsAFault)
    {
        {
            // The inner scope ends the handler before the count is taken, so the single assertion
            // covers construction and destruction together.
            CExceptionHandler handler(OMThread::defaultThread());
        }
        EXPECT_EQ(assertionCount(), 1u);
        EXPECT_EQ(mTrace->assertions.at(0).file, "cexceptionhandler");
        EXPECT_EQ(mTrace->assertions.at(0).line, 172);
    }

} // namespace
} // namespace EXMI
