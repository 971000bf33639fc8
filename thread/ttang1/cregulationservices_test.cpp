/*
 * Tests the data logger, the curve publishing, the script handler and the apparatus setpoint. The
 * logger tests write through a real file factory into a temporary folder and compare the whole
 * file text, so the order of lines and the line ends count as well. Power-down is played either by
 * calling the logger from a second thread or through a fake observer that keeps the registered
 * callbacks. The UI tests run their calls on the fixture's thread and check what was logged or
 * counted.
 */
#include "thread/ttang1/cregulationdatalogger.h"
#include "thread/ttang1/cregulationservices.h"

#include "parameters/pari/paramids.h"
#include "frame/thm/cthreadmgr.h"
#include "machine/pdoi/ipowerdownobservermgr.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "machine/pdoi/ipowerdowncb.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "io/testing/uhdtestsupport.h"
#include "platform/testing/Isolation.h"
#include "thread/testing/ttatestsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace TTANG1;
using TTANG1::test::TTexts;

// Gives each test a logger made on the fixture's thread and a file factory rooted in a temporary
// folder.
class RegulationDataLoggerTest : public TTANG1::test::CTtaTest {
protected:
    void SetUp() override
    {
        CTtaTest::SetUp();
        FSAI::IAbstractFactory::registerInstance(&mFiles);
        mLogger = makeOnThread<CRegulationDataLogger>(thread());
    }
    void TearDown() override
    {
        // The logger goes first, while the file factory and the base fixture it was made with are
        // still in place.
        mLogger.reset();
        FSAI::IAbstractFactory::unregisterInstance(&mFiles);
        CTtaTest::TearDown();
    }
    std::string file() const
    {
        // Opened as binary, so that "\r\n" is compared as written. A file that does not exist
        // gives an empty string.
        std::ifstream in(mData / CRegulationDataLogger::kFileName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    platform::testing::TempDataFolder mData;
    // Must be declared after mData, whose path it takes: members are initialized in order of
    // declaration.
    FSAWin32::CFileAccessFactory mFiles { mData.path() };
    std::shared_ptr<CRegulationDataLogger> mLogger;
};

TEST_F(RegulationDataLoggerTest, RecordsAreAppendedRunAfterRun)
{
    mLogger->openElement("measurement", "Run 1");
    mLogger->openElement("point", "");
    mLogger->openElement("record", "");
    mLogger->addValue("weight", 12.34);
    mLogger->addValue("steps", -3.0);
    mLogger->closeElement("record");
    mLogger->closeElement("measurement"); // not the innermost: point stays open
    mLogger->writeFile();
    // There is no end tag for point: nobody closed it, and writeFile does not add missing tags.
    // Values carry four decimals, so -3.0 becomes -3.0000.
    const std::string first = "<measurement description=\"Run 1\">\r\n<point>\r\n<record>\r\n"
                              "  <weight>12.3400</weight>\r\n  <steps>-3.0000</steps>\r\n</record>\r\n"
                              "</measurement>\r\n";
    EXPECT_EQ(file(), first);
    mLogger->writeFile();
    EXPECT_EQ(file(), first) << "nothing pending, nothing written";
    // A second batch must follow the first one, which shows that the file is extended and not
    // replaced.
    mLogger->openElement("result", "");
    mLogger->closeElement("result");
    mLogger->writeFile();
    EXPECT_EQ(file(), first + "<result>\r\n</result>\r\n");
}

TEST_F(RegulationDataLoggerTest, PowerDownClosesTheOpenElementsInnermostFirstAndForGood)
{
    mLogger->openElement("measurement", "");
    mLogger->writeFile();
    // The write emptied the open elements too: only these two close.
    mLogger->openElement("point", "");
    mLogger->openElement("record", "");
    mLogger->addValue("weight", 1.0);
    // The power-down observer calls from its own thread.
    OMThread observer("PDO", 0, OXF::defaultStackSize, 100, true);
    observer.start();
    oxf::test::Runner onObserver(&observer);
    onObserver.post([this] { mLogger->onPowerDown(); });
    // The call was only posted; the file may be read once it has run on the other thread.
    oxf::test::settle();
    // measurement has no end tag: its name left the stack with the first write.
    const std::string closed
        = "<measurement>\r\n<point>\r\n<record>\r\n  <weight>1.0000</weight>\r\n</record>\r\n</point>\r\n";
    EXPECT_EQ(file(), closed);
    // After the power-down the element is refused, the write has no effect, and a second
    // power-down adds no further end tags.
    mLogger->openElement("point", "");
    mLogger->writeFile();
    mLogger->onPowerDown();
    EXPECT_EQ(file(), closed);
}

TEST_F(RegulationDataLoggerTest, AFileThatCannotBeWrittenIsTracedAndItsLinesDropped)
{
    // A directory of the same name makes it impossible to open the file for writing.
    std::filesystem::create_directory(mData / CRegulationDataLogger::kFileName);
    mLogger->openElement("point", "");
    mLogger->writeFile();
    EXPECT_EQ(takeLines(), TTexts { "2 Failed to create Apparatus.xml" });
    std::filesystem::remove(mData / CRegulationDataLogger::kFileName);
    // With the directory gone a write could succeed. That no file appears proves that the failed
    // line was dropped and not kept for another attempt.
    mLogger->writeFile();
    EXPECT_FALSE(std::filesystem::exists(mData / CRegulationDataLogger::kFileName));
}

// The power-down observer with its manager; powerDown calls the callbacks.
class CPowerDown : public PDOI::IPowerDownObserverMGR, public PDOI::IPowerDownObserver {
public:
    std::string getName() const override { return "PDO"; }
    int getDefaultPriority() const override { return 0; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    PDOI::IPowerDownObserver* getPowerDownObserver() override { return this; }
    // Duplicates are kept, so a logger that registered twice would show up as a size of 2.
    void registerPowerDownCB(PDOI::IPowerDownCB* callback) override { callbacks.push_back(callback); }
    void unregisterPowerDownCB(PDOI::IPowerDownCB* callback) override { std::erase(callbacks, callback); }
    void powerDown()
    {
        // Runs on the caller's thread and walks the live vector: a callback must not register or
        // unregister from within onPowerDown.
        for (PDOI::IPowerDownCB* callback : callbacks)
            callback->onPowerDown();
    }

    std::vector<PDOI::IPowerDownCB*> callbacks;
};

TEST_F(RegulationDataLoggerTest, ThePowerDownCallbackIsRegisteredOnlyInTheCalibrationSubMode)
{
    CPowerDown powerDown;
    THM::registerThreadOwner(&powerDown);
    PDOI::IPowerDownObserverMGR::setInstance(&powerDown);
    // Sends the mode message on the fixture's thread, the one the logger was given; only the sub
    // mode varies.
    const auto mode = [this](std::int32_t subMode) {
        onThread([subMode] {
            MACI::CMsgMACSystemModeChanged::Sender sender;
            sender.sendMessage(MACI::CMsgMACSystemModeChanged::create(true, 3, subMode));
        });
    };
    // 127 is kCalibrateThreadTension, the one sub mode in which the logger observes.
    mode(127);
    EXPECT_EQ(powerDown.callbacks.size(), 1u);
    mode(127);
    EXPECT_EQ(powerDown.callbacks.size(), 1u);
    mLogger->openElement("point", "");
    powerDown.powerDown();
    EXPECT_EQ(file(), "<point>\r\n</point>\r\n");
    // Any sub mode other than 127 takes the callback back. The logger then no longer observes, so
    // its destructor in TearDown does not reach for the local powerDown object.
    mode(110);
    EXPECT_TRUE(powerDown.callbacks.empty());
    PDOI::IPowerDownObserverMGR::clearInstance(&powerDown);
}

using RegulationUiTest = TTANG1::test::CTtaTest;

TEST_F(RegulationUiTest, ACurveIsSentWholeUpToAHundredValuesThenTheNewest99)
{
    // Logs each curve as its length and first value, which is enough to see what was cut and from
    // which end.
    const auto curves = makeOnThread<TTANG1::test::CLoggedParameters<PARI::CMsgPARParameterChanged>>(
        mLog, std::vector<std::int32_t> { PARI::TR_TTA_SERVICE }, +[](const PARI::CMsgPARParameterChanged& m) {
            const auto& values = m.getParameter()->getValue(PARI::LAYER_TEMP, true)->getDoubleVector();
            return std::to_string(values.size()) + " from " + std::to_string(static_cast<int>(values.front()));
        });
    std::vector<double> values;
    // Each value equals its index, so the first value sent tells how many were dropped.
    for (int i = 0; i < 100; ++i)
        values.push_back(i);
    onThread([&] {
        CRegulationUiHandler ui;
        ui.publishCurve(PARI::TR_TTA_SERVICE, values);
        // The 101st value: the list 0 to 100 loses 0 and 1, and 2 to 100 remain, which are 99
        // values.
        values.push_back(100);
        ui.publishCurve(PARI::TR_TTA_SERVICE, values);
    });
    EXPECT_EQ(takeLog(), (TTexts { "100 from 0", "99 from 2" }));
    // The cut is made in the caller's own vector, not in a copy.
    EXPECT_EQ(values.size(), 99u);
}

// Counts the calls, so a test can tell that none came.
class CTermination : public CRegulationScriptHandler::IRegulationScriptTerminationHandler {
public:
    void onScriptTerminated() override { ++terminated; }
    int terminated = 0;
};

TEST_F(RegulationUiTest, AScriptThatDoesNotLoadLeavesTheHandlerIdle)
{
    CTermination termination;
    onThread([&] {
        CRegulationScriptHandler scripts(termination);
        scripts.startScript();
        EXPECT_FALSE(scripts.isRunning());
        // With the executer already dropped there is nothing to set "$abort" on; the call must
        // simply return.
        scripts.abortScript(nullptr);
    });
    // Checked after the handler has been destroyed, so its destructor is covered too: it must not
    // report an end either.
    EXPECT_EQ(termination.terminated, 0);
}

TEST_F(RegulationUiTest, TheSetpointGoesToTheApparatusOutputWhenThereIsOne)
{
    // No output is registered yet, so the constructor returns early.
    EXPECT_FALSE(CApparatusSetpoint().isAvailable());
    UHD::test::CTestDigitalOutput output;
    mPoints->registerIOPoint(CApparatusSetpoint::kPointName, &output);
    // The output is looked up only in the constructor, so it has to be registered before this
    // object is made.
    CApparatusSetpoint setpoint;
    EXPECT_TRUE(setpoint.isAvailable());
    setpoint.setSetpoint(150);
    EXPECT_EQ(output.values, std::vector<std::int32_t> { 150 });
    // The output is a local object; its registration must not outlast it.
    mPoints->unregisterIOPoint(CApparatusSetpoint::kPointName);
}

} // namespace
