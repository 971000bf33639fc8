/*
 * Tests the EEPROM parameter requests through the get and set script commands, with a test class
 * in the generation's place that records requests and answers as text. The fixture installs it
 * with two listed parameters; a test then runs a command, plays the module by sending bytes or
 * publishing a value, and checks the script's result, the busy flag or the trace lines. Separate
 * tests cover the standby time, the byte decoding and the list's XML form.
 */
#include "embroidery/emmcmd/imoduleeepromparameters.h"

#include "embroidery/ebyi/ebyiregistration.h"
#include "embroidery/emmcmd/ceepromparameter.h"
#include "embroidery/emmcmd/emmcmdregistration.h"
#include "messaging/testing/ccmdscripttest.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The generation's part: each request as "read <address>:<length>" or
// "write <address>=<value>", and the answers heard.
class CTestEepromParameters : public EMMCmd::IModuleEepromParameters {
public:
    // The fixture fills the list through add, so there is nothing to load.
    bool loadModuleParameterList() override { return true; }
    void requestRead(const std::string& address, std::uint32_t length) override
    {
        // The unsigned cast makes address byte 0xA4 read as 164 and not as a negative number.
        requests.push_back(
            "read " + std::to_string(static_cast<std::uint8_t>(address.at(0))) + ":" + std::to_string(length));
    }
    void requestWriteValue(const std::string& address, std::int32_t value) override
    {
        requests.push_back(
            "write " + std::to_string(static_cast<std::uint8_t>(address.at(0))) + "=" + std::to_string(value));
    }
    void requestWriteText(const std::string&, const std::string&) override {}
    void onMsgEBYReceiveData(const EBYI::CMsgEBYReceiveData& answer) override
    {
        // Runs only while the base class keeps the receiver attached, so the recorded answers show
        // when it was listening.
        answers.push_back(answer.getDataReceived());
    }

    void add(const std::string& name, std::int32_t id, std::uint32_t length)
    {
        // The map takes ownership and the base destructor deletes the entry. Add a name only once,
        // since a second add would replace the pointer without deleting the first entry.
        auto* entry = new EMMCmd::CEepromParameter();
        entry->mId = id;
        entry->mType = "int";
        entry->mDataLength = length;
        parameters()[name] = entry;
    }

    std::vector<std::string> requests;
    std::vector<std::string> answers;
};

class ModuleEepromParametersTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        EBYI::registerMessages();
        EMMCmd::registerCommands();
        // Published values are reset on both sides of a test, as the standby test counts on no
        // earlier working time.
        PARI::resetLatestValues();
        onThread([this] {
            mParameters = new CTestEepromParameters();
            // 0x1A4 does not fit in one byte, which lets the read test see that only the low byte
            // is sent.
            mParameters->add("EBY_MODULE_SERIAL_NUMBER", 0x1A4, 12);
            mParameters->add("EBY_MODULE_TIME_POWER_ON", 0x30, 4);
            // The installed slot owns the object from here; mParameters is a plain pointer, valid
            // until removeInstance.
            EMMCmd::IModuleEepromParameters::setInstance(mParameters);
        });
    }
    void TearDown() override
    {
        // A test may have removed the instance itself; the slot is then null and deleting null
        // does nothing.
        onThread([] { EMMCmd::IModuleEepromParameters::removeInstance(); });
        CCmdScriptTest::TearDown();
        PARI::resetLatestValues();
    }
    CMDITest::CScriptRun& run(const std::string& command)
    {
        CMDITest::CScriptRun& started = start(script({ command }));
        oxf::test::settle();
        return started;
    }
    static std::string get(const std::string& name)
    {
        return element("CCmdEMMGetEepromParameter", text("ParamName", name));
    }
    static std::string set(const std::string& name, std::int32_t number)
    {
        return element(
            "CCmdEMMSetEepromParameter", text("ParamName", name) + value("ParamValue", std::to_string(number)));
    }
    // Plays the generation's last step: a waiting command ends on the published value, not on the
    // module's raw bytes.
    static void publish(PARI::PARAM_ID id, std::int32_t value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        oxf::test::settle();
    }
    static void answer(const std::string& bytes)
    {
        EBYI::CMsgEBYReceiveData::Sender sender;
        sender.send(0, bytes);
        oxf::test::settle();
    }

    CTestEepromParameters* mParameters = nullptr;
};

TEST_F(ModuleEepromParametersTest, AReadAsksTheModuleAndEndsWhenTheValueIsPublished)
{
    // No request is open yet and the constructor has detached the receiver, so these bytes must
    // not be recorded.
    answer("early");
    CMDITest::CScriptRun& read = run(get("EBY_MODULE_SERIAL_NUMBER"));
    EXPECT_THAT(mParameters->requests, ElementsAre("read 164:12")) << "the low byte of the address";
    EXPECT_TRUE(mParameters->isBusy());
    EXPECT_EQ(mParameters->getCurrentParameterId(), PARI::EBY_MODULE_SERIAL_NUMBER);
    // Heard, but the command goes on waiting because nothing has been published.
    answer("s");
    publish(PARI::EBY_MODULE_PURCHASE_DATE, 1);
    EXPECT_EQ(read.result(), "") << "another parameter does not end it";
    publish(PARI::EBY_MODULE_SERIAL_NUMBER, 7);
    EXPECT_EQ(read.result(), "successful");
    EXPECT_FALSE(mParameters->isBusy());
    answer("late");
    EXPECT_THAT(mParameters->answers, ElementsAre("s")) << "heard only while the request was open";
}

TEST_F(ModuleEepromParametersTest, AWriteSendsTheValueAndAnUnansweredOneFailsAfterHalfASecond)
{
    CMDITest::CScriptRun& write = run(set("EBY_MODULE_TIME_POWER_ON", 500));
    EXPECT_THAT(mParameters->requests, ElementsAre("write 48=500"));
    // At 499 ms the command still waits; one millisecond more reaches the limit of 500.
    advance(499);
    oxf::test::settle();
    EXPECT_EQ(write.result(), "");
    advance(1);
    oxf::test::settle();
    EXPECT_EQ(write.result(), "failed");
    EXPECT_FALSE(mParameters->isBusy());
    // The timeout has cleared busy and so detached the receiver: the bytes go unrecorded, and the
    // value published next finds no waiting command.
    answer("x");
    publish(PARI::EBY_MODULE_TIME_POWER_ON, 500);
    EXPECT_EQ(write.result(), "failed") << "a late answer changes nothing";
    EXPECT_THAT(mParameters->answers, IsEmpty());
}

TEST_F(ModuleEepromParametersTest, NamesOutsideTheListFailWithoutARequest)
{
    // The two names fail at different steps, hence the two trace texts below: the first is no
    // known parameter, the second is known but not in the fixture's list.
    EXPECT_EQ(run(get("NO_SUCH_PARAMETER")).result(), "failed");
    EXPECT_EQ(run(set("EBY_MODULE_PURCHASE_DATE", 1)).result(), "failed");
    EXPECT_THAT(mParameters->requests, IsEmpty());
    EXPECT_THAT(
        linesWith("CMDI", "ParamName"), ElementsAre("CCmdEMMGetEepromParameter: Invalid ParamName: NO_SUCH_PARAMETER"));
    EXPECT_THAT(linesWith("CMDI", "list"),
        ElementsAre("CCmdEMMSetEepromParameter: EBY_MODULE_PURCHASE_DATE is not in module-parameter list"));
    EXPECT_FALSE(mParameters->isBusy());

    // With no instance installed, even a name that was listed must end in a plain failure.
    onThread([] { EMMCmd::IModuleEepromParameters::removeInstance(); });
    EXPECT_EQ(run(get("EBY_MODULE_SERIAL_NUMBER")).result(), "failed") << "no module parameters installed";
}

TEST_F(ModuleEepromParametersTest, StandbyIsPowerOnLessWorkingTime)
{
    std::int32_t standby = 0;
    publish(PARI::EBY_MODULE_TIME_POWER_ON, 500);
    onThread([this] { mParameters->publishStandbyTime(); });
    ASSERT_TRUE(PARI::getIntParameterValue(PARI::EBY_MODULE_TIME_STANDBY, standby));
    EXPECT_EQ(standby, 500) << "no working time";
    publish(PARI::EBY_MODULE_TIME_WORKING, 120);
    onThread([this] { mParameters->publishStandbyTime(); });
    ASSERT_TRUE(PARI::getIntParameterValue(PARI::EBY_MODULE_TIME_STANDBY, standby));
    EXPECT_EQ(standby, 380);

    // The bytes give 1 * 65536 + 2 * 256 + 3 = 66051. The explicit length of 4 is needed because
    // the leading zero byte would otherwise end the string.
    EXPECT_EQ(EMMCmd::IModuleEepromParameters::readBigEndian32(std::string("\x00\x01\x02\x03", 4)), 66051u);
    // The fifth byte is ignored, and the leading 0xFF would spoil the result if it were
    // sign-extended.
    EXPECT_EQ(EMMCmd::IModuleEepromParameters::readBigEndian32(std::string("\xFF\x00\x00\x01\x09", 5)), 0xFF000001u);
    EXPECT_EQ(EMMCmd::IModuleEepromParameters::readBigEndian32("abc"), 0u) << "too short";
}

TEST_F(ModuleEepromParametersTest, TheListTravelsAsAMapOfEntriesAndSkipsForeignClasses)
{
    std::string xml;
    onThread([this, &xml] {
        SERI::CStringBufferWriter writer(xml);
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(*mParameters);
        writer.flush();
    });
    // These names belong to the stored form, so renaming one in the code fails here.
    for (const char* name : { "EbyModuleEepromParams", "EepromParameters", "EMMCmdEepromParameter", "Key", "Value",
             "Id", "Type", "DataLength" })
        EXPECT_NE(xml.find(name), std::string::npos) << name;

    const std::string foreign = [&xml] {
        std::string text = xml;
        // rfind hits the last place the class name occurs, so just one of the two entries turns
        // foreign.
        const std::size_t at = text.rfind("EMMCmdEepromParameter");
        return text.replace(at, std::string("EMMCmdEepromParameter").size(), "CSomethingElse");
    }();
    onThread([&] {
        CTestEepromParameters copy;
        SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        SERI::CXML2ObjStreamer streamer(&reader);
        streamer.streamObject(copy);
        ASSERT_EQ(copy.getParameters().size(), 2u);
        EXPECT_EQ(copy.getParameters().at("EBY_MODULE_SERIAL_NUMBER")->getId(), 0x1A4);
        EXPECT_EQ(copy.getParameters().at("EBY_MODULE_SERIAL_NUMBER")->getDataLength(), 12u);

        CTestEepromParameters partial;
        SERI::CStringBufferReader other(foreign.c_str(), static_cast<std::int32_t>(foreign.size()));
        SERI::CXML2ObjStreamer otherStreamer(&other);
        otherStreamer.streamObject(partial);
        // create returns null for the foreign class, and the entry is dropped instead of staying
        // in the map as null.
        EXPECT_EQ(partial.getParameters().size(), 1u);
    });
    // Foreign stored data is traced as an error but must not count as a program error.
    EXPECT_EQ(assertionCount(), 0u);
}

} // namespace
