/*
 * Checks the stored configuration and the mode machine of the foot. The configuration tests write
 * an object to XML, read it into a second object and look at the values that reach an attached
 * resolution command. The mode tests drive the machine on the fixture's thread and compare one log
 * that takes both handler calls and query answers, so their order relative to each other shows.
 * Token counts tell how many requests were confirmed.
 */
#include "asl/asl/aslregistration.h"
#include "asl/asl/caslconfigurations.h"
#include "asl/asl/cgetresolution.h"
#include "asl/asl/cmode.h"
#include "asl/asl/imodecb.h"
#include "asl/asl/imodehandler.h"
#include "asl/testing/cfoottest.h"
#include "asl/testing/cxmltext.h"
#include "frame/symi/imanagercb.h"
#include "trace/seri/cglobalfactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ASL::test::fromXml;
using ASL::test::toXml;

class FootConfiguration : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        // The class factory is a singleton that outlives a single test, so the classes are
        // registered only if an earlier test has not done it.
        if (!SERI::CGlobalFactory::getInstance().isRegistered(ASL::CASLStitchLengthRange::kClassName))
            ASL::registerClasses();
    }
    // Gives the XML of a configuration with one range for mode 0 and two for mode 2. The second
    // range of mode 2 is 9 to 9, which lets a test tell which of the two was taken.
    std::string stored(bool withRetryMax)
    {
        ASL::CAslConfigurations configuration;
        configuration.mResolutionRetryMax = 5;
        configuration.addRange(new ASL::CASLStitchLengthRange(0, 1000, 4000));
        configuration.addRange(new ASL::CASLStitchLengthRange(2, 2000, 6000));
        configuration.addRange(new ASL::CASLStitchLengthRange(2, 9, 9));
        configuration.mCheckFootText = "Check the foot";
        configuration.mRemoveFootText = "Remove the foot";
        std::string xml = toXml(configuration);
        if (!withRetryMax) {
            const auto begin = xml.find("  <VSR_RESOLUTION_RETRY_MAX>");
            // Removes the whole line of the element; the + 1 takes its newline too. The element
            // must be present, since erase() throws when find() gave npos.
            xml.erase(begin, xml.find('\n', begin) + 1 - begin);
        }
        return xml;
    }
};

TEST_F(FootConfiguration, ReadsAndWritesBackEqualAndTakesTheFirstRangeOfAMode)
{
    const std::string xml = stored(true);
    ASL::CAslConfigurations read;
    ASL::CGetResolutionX x(mReader.get(), mWriter.get(), &mVersions);
    read.attachResolutionX(&x);
    ASSERT_TRUE(fromXml(read, xml));
    EXPECT_EQ(toXml(read), xml);
    EXPECT_EQ(x.getRetryMax(), 5);
    EXPECT_EQ(read.getCheckFootText(), "Check the foot");
    EXPECT_EQ(read.getRemoveFootText(), "Remove the foot");
    read.setSelectedMode(2);
    // Both 2000 to 6000 and 9 to 9 are stored for mode 2; the one added first counts.
    EXPECT_EQ(read.getMinLength(), 2000U);
    EXPECT_EQ(read.getMaxLength(), 6000U);
    read.setSelectedMode(7);
    // No range was added for mode 7, so the selection ends without one instead of keeping that of
    // mode 2.
    EXPECT_FALSE(read.hasRange());
    EXPECT_NE(xml.find("<VSRCalculationConfiguration"), std::string::npos) << "written as null: " << xml;
    EXPECT_NE(xml.find("<VSRSensorTest"), std::string::npos) << xml;
    EXPECT_TRUE(takeLines().empty());
}

TEST_F(FootConfiguration, AStoredObjectWithoutTheResolutionRetriesTakesTheDefaultWithAnError)
{
    const std::string xml = stored(false);
    ASL::CAslConfigurations read;
    // Differs from the default, so the test would notice if a missing element left the old value
    // in place.
    read.mResolutionRetryMax = 9;
    ASL::CGetResolutionY y(mReader.get(), mWriter.get(), &mVersions);
    read.attachResolutionY(&y);
    ASSERT_TRUE(fromXml(read, xml));
    // The read succeeds although the element is missing: the default replaces the 9 and also
    // reaches the attached command.
    EXPECT_EQ(read.getResolutionRetryMax(), ASL::CAslConfigurations::kDefaultResolutionRetryMax);
    EXPECT_EQ(y.getRetryMax(), ASL::CAslConfigurations::kDefaultResolutionRetryMax);
    EXPECT_EQ(takeLines(),
        (std::vector<std::string> { std::to_string(TCSI::eTraceError)
            + " ASL_CAslConfigurations without VSR_RESOLUTION_RETRY_MAX: taking 3" }));
}

struct CTokenOwner : SYMI::IManagerCB {
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

// Serves as handler and as query callback at once, so that both kinds of call land in the same
// list. The tokens arrive by value and are given up when each call returns.
class CModeLog : public ASL::IModeHandler, public ASL::IModeCB {
public:
    void start(SYMI::CConfirmationTokenPtr) override { lines.push_back("start"); }
    void startSecuringStitches(SYMI::CConfirmationTokenPtr) override { lines.push_back("securing"); }
    void stop(SYMI::CConfirmationTokenPtr) override { lines.push_back("stop"); }
    void modeIsNone() override { lines.push_back("none"); }
    void modeIsStitchRegulator() override { lines.push_back("regulator"); }
    void modeIsSensorTest() override { lines.push_back("test"); }
    std::vector<std::string> lines;
};

class FootMode : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        onThread([this] {
            mMode = std::make_unique<ASL::CMode>(thread(), &mLog);
            mMode->initialize(token());
        });
    }
    void destroyParts() override { mMode.reset(); }
    SYMI::CConfirmationTokenPtr token() { return SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mOwner)); }

    CTokenOwner mOwner;
    CModeLog mLog;
    std::unique_ptr<ASL::CMode> mMode;
};

TEST_F(FootMode, FollowsTheFootModesAndAnswersQueries)
{
    onThread([&] {
        mMode->queryMode(&mLog);
        mMode->enterStitchRegulatorMode(token());
        mMode->queryMode(&mLog);
        mMode->prepareModeChange(token());
        mMode->testVsrSensor(token());
        mMode->queryMode(&mLog);
    });
    EXPECT_EQ(mLog.lines, (std::vector<std::string> { "none", "securing", "regulator", "stop", "start", "test" }));
    EXPECT_TRUE(mMode->isTestVsrSensorMode());
    // The tokens of initialize(), enterStitchRegulatorMode(), prepareModeChange() and
    // testVsrSensor() make 4; queries carry none.
    EXPECT_EQ(mOwner.done, 4);
}

TEST_F(FootMode, APreparedModeChangeWithoutAModeChangesNothingAndGivesTheTokenBack)
{
    onThread([&] { mMode->prepareModeChange(token()); });
    EXPECT_TRUE(mMode->isModeChanging());
    EXPECT_TRUE(mLog.lines.empty());
    // One token comes from initialize() in SetUp(), the other from the prepared change.
    EXPECT_EQ(mOwner.done, 2);
}

TEST_F(FootMode, TerminationEndsInTerminationPreparedFromAnyMode)
{
    onThread([&] {
        mMode->enterStitchRegulatorMode(token());
        mMode->prepareModeChange(token());
        mMode->prepareTermination(token());
    });
    EXPECT_TRUE(mMode->isTerminationPrepared());
    // The stop belongs to the prepared mode change; the termination after it calls the handler no
    // further.
    EXPECT_EQ(mLog.lines, (std::vector<std::string> { "securing", "stop" }));
}

} // namespace
