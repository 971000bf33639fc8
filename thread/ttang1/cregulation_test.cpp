/*
 * Drives the calibration commands and the regulation that runs them against simulated stepper,
 * script and force messages, and checks the messages, trace lines and data file that result. A
 * test stores a configuration as XML text, loads it through the persistence service and then
 * either enters the calibration sub mode, so that the regulation's chart runs the list, or
 * executes one command directly with its own result collector. Time moves through
 * oxf::test::advance, so the one-second checks and durations can be stated exactly. Work on the
 * regulation and its commands goes through onThread. takeLog and takeLines hand over what has
 * gathered so far, which is why many tests call them just before the step they check.
 */
#include "thread/ttang1/cregulation.h"

#include "messaging/cmdi/cmdiregistration.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/testing/Isolation.h"
#include "thread/testing/ttatestsupport.h"
#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttang1/cburnincmd.h"
#include "thread/ttang1/ccalibrationpointcmd.h"
#include "thread/ttang1/cinterpolationpointcmd.h"
#include "thread/ttang1/cmeasurementpointcmd.h"
#include "thread/ttang1/cregulationcmdcollection.h"
#include "thread/ttang1/cregulationdatalogger.h"
#include "thread/ttang1/ctensioncalibration.h"
#include "thread/ttang1/ttang1registration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

using namespace TTANG1;
using namespace std::chrono_literals;
using TTANG1::test::TTexts;

// These texts are what the message loggers put into mLog, so an expected log entry such as "move
// 235" must match them character for character.
std::string moveText(const TTAI::CMsgTTAStepperMoveToPosition& m) { return "move " + std::to_string(m.mPositionSteps); }
std::string saveText(const PARI::CMsgPARSaveParameterSettings&) { return "save"; }
std::string responseText(const SRCI::CMsgSRCTestResponse& m) { return "response " + std::to_string(m.mResponse); }

// The TYPE attribute selects the command class that is read for the element, so it must be the
// name of a registered class.
std::string point(const char* type, const std::string& fields)
{
    return "<Element TYPE=\"" + std::string(type) + "\">" + fields + "</Element>";
}
// The two parameter names are stored as quoted strings, the numbers without quotes. The names are
// resolved to parameters later, which lets a test pass one that does not exist.
std::string calibrationPoint(const char* steps, const char* gram, const char* weight, const char* tolerance)
{
    return point("CCalibrationPointCmd",
        std::string("<PointWeight>") + weight + "</PointWeight><ParamSteps>\"" + steps + "\"</ParamSteps><ParamGram>\""
            + gram + "\"</ParamGram><StepsAbsTollerance>" + tolerance + "</StepsAbsTollerance>");
}
// This command carries its step position itself instead of naming a steps parameter, so a test can
// use it without publishing any steps first.
std::string generic(int steps, int seconds)
{
    return point("CMeasurementPointCmd_GENERIC",
        "<Steps>" + std::to_string(steps) + "</Steps><MeasurementTimeInSeconds>" + std::to_string(seconds)
            + "</MeasurementTimeInSeconds>");
}

// Results a command reports when it runs on its own.
class CResults : public IRegulationResultCb {
public:
    // Reports are appended in the order they come, so a second or late report shows up as an extra
    // entry instead of replacing the first.
    void onCmdFailed(std::int32_t code) override { reports.push_back("failed " + std::to_string(code)); }
    void onCmdFinished() override { reports.push_back("finished"); }
    TTexts reports;
};

// Holds one configuration at a time and the loggers that turn outgoing messages into text. The
// accessors dereference mConfiguration, so configure must have run before regulation, commands,
// command or state is used.
class RegulationTest : public TTANG1::test::CTtaTest {
protected:
    void setUpServices() override
    {
        // The class and command registrations must be in place before configure loads XML that
        // names those classes. mFiles is a member of the fixture and so outlives its registration.
        CTtaTest::setUpServices();
        TTANG1::registerClasses();
        CMDI::registerCommands();
        FSAI::IAbstractFactory::registerInstance(&mFiles);
    }
    void tearDownServices() override
    {
        // Undone in the reverse order of setUpServices: the file factory goes first, then the
        // services of the base.
        FSAI::IAbstractFactory::unregisterInstance(&mFiles);
        CTtaTest::tearDownServices();
    }
    void SetUp() override
    {
        CTtaTest::SetUp();
        mMoves = makeOnThread<TTANG1::test::CLogged<TTAI::CMsgTTAStepperMoveToPosition>>(mLog, &moveText, true);
        mSaves = makeOnThread<TTANG1::test::CLogged<PARI::CMsgPARSaveParameterSettings>>(mLog, &saveText, true);
        mResponses = makeOnThread<TTANG1::test::CLogged<SRCI::CMsgSRCTestResponse>>(mLog, &responseText, true);
    }
    void TearDown() override
    {
        // The application was built on a reference to the configuration, so it goes before it. The
        // loggers follow, and the base comes last because the objects above were made on its
        // thread.
        mApp.reset();
        mConfiguration.reset();
        mMoves.reset();
        mSaves.reset();
        mResponses.reset();
        mWatched.reset();
        // The channel keeps its last message beyond the test. Without this, the next test would
        // start with the weights and F values of this one.
        TTAI::CMsgTTAApparatusConfigurationChanged::channel().clearKeptMessage();
        CTtaTest::TearDown();
    }

    // The regulation with its settings and the commands, read as the
    // manager reads them.
    void configure(const std::string& commands, std::size_t count, const char* settings = nullptr,
        const char* kpLines = nullptr, bool mustLoad = true)
    {
        // The default AverageFilterLength of 2 makes two readings complete one control step, which
        // step() relies on. A test that passes its own settings replaces the whole set, not single
        // values.
        const std::string regulation = settings != nullptr
            ? settings
            : "<StableCounter>5</StableCounter><StableTimeoutCounter>100"
              "</StableTimeoutCounter><AverageFilterLength>2</AverageFilterLength>";
        // The default gain lines are 0.5 * x + 1 for errors from 0 to 10 and 0.1 * x + 2 from 10
        // to 20. The regulation stands before the commands because calibration points size their
        // rings from it while they are read. SIZE comes from count, so the caller must pass the
        // number of elements it put into commands.
        mPersistence->stored[CConfiguration::kClassName]
            = "<TensionCalibration ID=\"1\" VERSION=\"0\"><Regulation TYPE=\"CRegulation\"><KpLines "
              "TYPE=\"CKpLineCollection\">"
            + std::string(kpLines != nullptr ? kpLines
                                             : "<Lines SIZE=\"2\"><Element "
                                               "TYPE=\"CKpLine\"><BeginX>0</BeginX><EndX>10</EndX><Slope>0.5</"
                                               "Slope><Offset>1.0</Offset></Element><Element "
                                               "TYPE=\"CKpLine\"><BeginX>10</BeginX><EndX>20</EndX><Slope>0.1</"
                                               "Slope><Offset>2.0</Offset></Element></Lines>")
            + "</KpLines>" + regulation
            + "</Regulation><RegulationCommands TYPE=\"CRegulationCmdCollection\"><Cmds SIZE=\"" + std::to_string(count)
            + "\">" + commands + "</Cmds></RegulationCommands></TensionCalibration>\r\n";
        mConfiguration = makeOnThread<CConfiguration>(thread(), 1);
        bool loaded = false;
        // Loading creates the regulation and its commands, so it runs on their thread. The result
        // is copied out and tested here.
        onThread([&] { loaded = mPersistence->loadObject(*mConfiguration); });
        mLoaded = loaded;
        // A caller that expects the load to fail looks at mLoaded itself; no application is built
        // on a configuration that may be half read.
        if (!mustLoad)
            return;
        // The fatal assertion needs a function returning void, which is why the outcome is also
        // kept in mLoaded and not returned.
        ASSERT_TRUE(loaded);
        mApp = makeOnThread<CTensionCalibrationApp>(*mConfiguration);
    }
    CRegulation& regulation() const { return *mConfiguration->getRegulation(); }
    CRegulationCmdCollection& commands() const { return *mConfiguration->getCommandCollection(); }
    // Finds the command by rewinding the collection and stepping forward, so it moves the cursor
    // that the regulation uses too. Use it for commands executed on their own, not in the middle
    // of a regulation run. The index must lie within the list and T must be the element's class.
    template <class T> T& command(std::size_t index) const
    {
        commands().rewind();
        for (std::size_t i = 0; i < index; ++i)
            commands().advance();
        T* found = dynamic_cast<T*>(commands().getCurrent());
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // As the calibration application does.
    void enterNow()
    {
        // Both calls are made in one go on the regulation's thread, so no event is handled between
        // them; leaveNow takes them back in reverse order.
        regulation().setCalibrationActive();
        regulation().enterCalibrationSubMode();
    }
    void leaveNow()
    {
        regulation().leaveCalibrationSubMode();
        regulation().clearCalibrationActive();
    }
    void enter()
    {
        onThread([this] { enterNow(); });
    }
    void leave()
    {
        onThread([this] { leaveNow(); });
    }
    // Sent as a message and not called directly, so the regulation receives it as it would from
    // the script side, through onMessage.
    void scriptState(std::int32_t state)
    {
        onThread([state] {
            TTAI::CMsgTTAScriptStateChanged::Sender sender;
            sender.sendMessage(TTAI::CMsgTTAScriptStateChanged::create(true, state));
        });
    }
    // Ends the move a command is waiting for. A measurement's time and a point's readings count
    // from here, not from the move request.
    void stepperMoved()
    {
        onThread([] {
            TTAI::CMsgTTAStepperStateChanged::Sender sender;
            sender.sendMessage(TTAI::CMsgTTAStepperStateChanged::create(true));
        });
    }
    // A force reading travels as a change request for the measured tension, in grams, not as a
    // message of its own.
    void reading(float grams) { request(PARI::ZEL_THREAD_TENSION_MEASURED, new PARI::CVariant(grams)); }
    // A steps parameter with its limits.
    void publishSteps(std::int32_t id, std::int32_t value, std::int32_t minimum = 0, std::int32_t maximum = 400)
    {
        onThread([=] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id),
                new PARI::CVariant(value), new PARI::CVariant(minimum), new PARI::CVariant(maximum))));
        });
    }
    // Logs notifications as "changed", the parameter id and the value. A second call replaces the
    // earlier watcher.
    void watch(std::vector<std::int32_t> ids)
    {
        mWatched = makeOnThread<TTANG1::test::CLoggedParameters<PARI::CMsgPARParameterChanged>>(
            mLog, std::move(ids), &TTANG1::test::changedText);
    }
    // f2 and f3 go to the second and third place of the calibration points; the remaining places
    // stay 0.
    void apparatus(float w1, float w2, float w3, float f2, float f3)
    {
        onThread([=] {
            TTAI::CMsgTTAApparatusConfigurationChanged::Sender sender;
            sender.sendMessage(TTAI::CMsgTTAApparatusConfigurationChanged::create(true,
                TTAI::CMsgTTAApparatusConfigurationChanged::TCalibrationPoints { 0.0F, f2, f3, 0.0F, 0.0F, 0.0F, 0.0F },
                TTAI::CMsgTTAApparatusConfigurationChanged::TWeights { w1, w2, w3 }));
        });
    }
    // Binary mode keeps the CR LF line ends that the tests compare. A file that was never written
    // gives an empty string, which EqualPairsAreRefused uses as its proof.
    std::string file() const
    {
        std::ifstream in(mData / CRegulationDataLogger::kFileName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string state() const { return regulation().getStateName(); }

    // Must stay ahead of mFiles, which takes its path from it: members are initialised in the
    // order they are declared.
    platform::testing::TempDataFolder mData;
    FSAWin32::CFileAccessFactory mFiles { mData.path() };
    std::shared_ptr<CConfiguration> mConfiguration;
    std::shared_ptr<CTensionCalibrationApp> mApp;
    bool mLoaded = false;
    std::shared_ptr<TTANG1::test::CLogged<TTAI::CMsgTTAStepperMoveToPosition>> mMoves;
    std::shared_ptr<TTANG1::test::CLogged<PARI::CMsgPARSaveParameterSettings>> mSaves;
    std::shared_ptr<TTANG1::test::CLogged<SRCI::CMsgSRCTestResponse>> mResponses;
    std::shared_ptr<TTANG1::test::CLoggedParameters<PARI::CMsgPARParameterChanged>> mWatched;
};

// One measurement at a fixed position: saved, reported passed, and the
// points element carries the three step parameters; 59.9 s log 59.
TEST_F(RegulationTest, AOneCommandRunSavesReportsAndLogsThePoints)
{
    configure(generic(150, 1), 1);
    publishSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS, 100);
    publishSteps(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 200);
    watch({ PARI::SRC_VALUE_LONG });
    enter();
    EXPECT_EQ(state(), "StartScript");
    EXPECT_EQ(takeLog(), (TTexts { "changed 506 0", "changed 506 0" }));
    scriptState(0);
    // Script state 0 is what starts the first command; until then nothing has been moved.
    EXPECT_EQ(takeLog(), (TTexts { "response 1", "move 150" }));
    // The move takes 58.9 s and the measurement 1.0 s, 59.9 s together, and the duration is cut to
    // whole seconds. The long move does not fail the command, since its second starts when the
    // stepper has arrived.
    oxf::test::advance(58900ms);
    stepperMoved();
    reading(12.5F);
    oxf::test::advance(1000ms);
    EXPECT_EQ(takeLog(), (TTexts { "save", "changed 506 6", "changed 506 1", "response 3" }));
    EXPECT_EQ(state(), "Finish");
    EXPECT_EQ(regulation().getResult(), 1);
    const std::string log = file();
    EXPECT_NE(log.find("<point description=\"Steps_150\">\r\n<record>\r\n  <weight>12.5000</weight>\r\n  "
                       "<steps>150.0000</steps>\r\n</record>\r\n</point>\r\n"),
        std::string::npos)
        << log;
    // The third steps parameter was never published, so its place in the file is -1 while the
    // first two carry 100 and 200.
    EXPECT_NE(log.find("<result>\r\n  <duration>59.0000</duration>\r\n  <testresult>1.0000</testresult>\r\n<points>\r\n"
                       "  <first>100.0000</first>\r\n  <second>200.0000</second>\r\n  <third>-1.0000</third>\r\n"
                       "</points>\r\n</result>\r\n</measurement>\r\n"),
        std::string::npos)
        << log;
}

TEST_F(RegulationTest, EveryResultHasItsText)
{
    // 7 stands for a code without a text of its own: the fallback names the number, so an unknown
    // result can still be found in the trace.
    const std::pair<std::int32_t, const char*> cases[]
        = { { -1, "RegulationResultUndefined" }, { 1, "Regulation Successful!" }, { 2, "FAILED! User Interrupt!" },
              { 3, "FAILED! Control Timeout!" }, { 4, "FAILED! Communication timeout to sensor!" },
              { 5, "FAILED! Internal Error!" }, { 7, "FAILED! Unknown RegulationResult: 7" } };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(CRegulation::resultText(code), text);
}

// Only 0 starts; 999 in the run is an internal error; nothing is saved.
TEST_F(RegulationTest, TheScriptStatesStartOrEndTheRun)
{
    // Five seconds keep the command running, so that state 999 meets a run in progress.
    configure(generic(150, 5), 1);
    enter();
    // Neither state starts the commands; the regulation goes on waiting in StartScript.
    scriptState(1);
    scriptState(100);
    EXPECT_EQ(state(), "StartScript");
    scriptState(0);
    EXPECT_EQ(state(), "ExecuteCmd");
    takeLog();
    takeLines();
    scriptState(999);
    EXPECT_EQ(regulation().getResult(), 5);
    // The exact comparison is what proves that a failed run sends no "save".
    EXPECT_EQ(takeLog(), (TTexts { "response 4" }));
    EXPECT_EQ(takeLines(), (TTexts { "2 FAILED! Internal Error!" }));
    EXPECT_EQ(state(), "Finish");
}

// An empty list, and a start that finds the cursor at the end, end as an
// internal error instead of executing nothing.
TEST_F(RegulationTest, ACommandListWithoutACommandEndsAsAnInternalError)
{
    configure("", 0);
    enter();
    takeLog();
    scriptState(0);
    EXPECT_EQ(regulation().getResult(), 5);
    EXPECT_EQ(takeLog(), (TTexts { "response 1", "response 4" }));
    const TTexts lines = takeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2 CRegulation: the command list has no command to execute (empty or at its end)");

    configure(generic(150, 0), 1);
    // The cursor is advanced after entering, so that it stands behind the single command when
    // script state 0 arrives.
    onThread([this] {
        regulation().enterCalibrationSubMode();
        commands().advance();
    });
    scriptState(0);
    EXPECT_EQ(regulation().getResult(), 5);
    EXPECT_EQ(takeLog(), (TTexts { "response 4" }));
}

// A running script is aborted through "$abort"; a new entry waits for its end.
TEST_F(RegulationTest, LeavingWhileTheScriptRunsWaitsForItsEnd)
{
    {
        // The inner block closes the stream, so the script is completely on disk before the
        // regulation opens it.
        std::ofstream script(mData / "regulation.xml", std::ios::binary);
        script << "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element "
                  "TYPE=\"CCmdWait\"><TimeoutMs>5000</TimeoutMs></Element></Commands></CCmdComposite></OBJECT>";
    }
    configure(generic(150, 5), 1);
    // The name must be set before the entry, because entering starts the script.
    onThread([this] { regulation().getScriptHandler().setScriptName("regulation.xml"); });
    enter();
    ASSERT_TRUE(regulation().getScriptHandler().isRunning());
    scriptState(0);
    // Leaving and entering happen in one block on the regulation's thread. The script's end is
    // handed to that same thread, so it cannot be handled in between and both states can be seen.
    // Once it has been, the regulation is in NotCalibrationMode and not in StartScript.
    onThread([this] {
        leaveNow();
        EXPECT_EQ(state(), "ROOT_WaitScriptTermination");
        enterNow();
        EXPECT_EQ(state(), "ROOT_WaitScriptTermination");
    });
    EXPECT_EQ(state(), "NotCalibrationMode");
    EXPECT_FALSE(regulation().getScriptHandler().isRunning());

    // Without a running script the regulation leaves at once.
    enter();
    // Takes effect at the next entry: the run entered just above has started regulation.xml
    // already. With the missing file no script runs, yet the regulation still enters StartScript
    // and waits.
    onThread([this] { regulation().getScriptHandler().setScriptName("missing.xml"); });
    leave();
    enter();
    EXPECT_EQ(state(), "StartScript");
    EXPECT_FALSE(regulation().getScriptHandler().isRunning());
    leave();
    EXPECT_EQ(state(), "NotCalibrationMode");
}

std::string requestText(const PARI::CMsgPARChangeParameter& m) { return TTANG1::test::requestText(m); }

// Executes a calibration point directly, with mResults in the place of the regulation. No sub mode
// is entered and no script is needed; the regulation just supplies the settings and the gain
// lines.
class CalibrationPointTest : public RegulationTest {
protected:
    // Loads a fresh configuration each time, so the command starts without history. To execute the
    // same command object twice, call execute on cmd() instead.
    void run(const char* weight = "50.0", const char* tolerance = "0.0", const char* settings = nullptr)
    {
        configure(calibrationPoint("SRC_TTA_LOWER_TENSION_STEPS", "SRC_TTA_LOWER_TENSION_MEASURED", weight, tolerance),
            1, settings);
        onThread([this] { command<CCalibrationPointCmd>(0).execute(&mResults); });
    }
    CCalibrationPointCmd& cmd() const { return command<CCalibrationPointCmd>(0); }
    // One control step: the move ends, two readings come.
    void step(float first, float second)
    {
        stepperMoved();
        reading(first);
        reading(second);
    }
    CResults mResults;
};

// The example of the control law: mean 45 against 50 from 200 steps.
TEST_F(CalibrationPointTest, AControlStepCorrectsByTheGainOfItsLine)
{
    publishSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS, 200);
    run();
    EXPECT_EQ(takeLog(), (TTexts { "move 200" }));
    takeLines();
    // The mean is 45, so e is 5 and the first line gives Kp = 0.5 * 5 + 1 = 3.5. The accumulator
    // works in half steps: 200 / 2 + 3.5 * 5 = 117.5, which makes 235 steps.
    step(44.0F, 46.0F);
    EXPECT_EQ(takeLog(), (TTexts { "move 235" }));
    EXPECT_EQ(cmd().getAccumulator(), 117.5);
    EXPECT_EQ(takeLines(),
        (TTexts { "4 CRegulation myKp : 3.500 myOut: 117.500 myAverageValue: 45.000 e: 5.000 mySteps: 235" }));
    EXPECT_EQ(cmd().getStateName(), std::string("MoveTTAStepper"));
}

TEST_F(CalibrationPointTest, TheGainComesFromTheFirstLineThatCoversTheError)
{
    run();
    takeLines();
    // 10 lies on the border of both lines and the first one wins: 0.5 * 10 + 1 = 6, where the
    // second would give 3. -15 is looked up by its absolute value: 0.1 * 15 + 2 = 3.5.
    const std::pair<double, double> cases[] = { { 10.0, 6.0 }, { -15.0, 3.5 }, { 0.0, 1.0 } };
    for (const auto& [e, kp] : cases)
        EXPECT_DOUBLE_EQ(cmd().getKp(e), kp) << e;
    EXPECT_EQ(takeLines(), TTexts {});
    // 25 is beyond both lines. The second one is continued, 0.1 * 25 + 2 = 4.5, and the trace says
    // that the gain is a guess.
    EXPECT_DOUBLE_EQ(cmd().getKp(-25.0), 4.5);
    EXPECT_EQ(takeLines(), (TTexts { "3 CRegulation abs(aE): 25.000000 is not in range! Guessed Kp: 4.500000" }));
}

// A clamped step is never stable, and the next one starts from the limit.
TEST_F(CalibrationPointTest, AClampedStepClearsTheStableRing)
{
    publishSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS, 200, 0, 220);
    // A tolerance of 100 is wide enough for both steps, so just the clamp can clear the ring.
    run("50.0", "100.0");
    step(50.0F, 50.0F);
    EXPECT_EQ(cmd().getStableCount(), 1u);
    // The same correction as in the unclamped example would lead to 235 steps. The limit cuts it
    // to 220 and the accumulator is set back to 110, half of that, so the excess does not build
    // up.
    step(44.0F, 46.0F);
    EXPECT_EQ(cmd().getCurrentSteps(), 220);
    EXPECT_EQ(cmd().getAccumulator(), 110.0);
    EXPECT_EQ(cmd().getStableCount(), 0u);
}

// Five steps in tolerance in a row end the point; the request stores the
// steps of the last readings, the notification the corrected ones.
TEST_F(CalibrationPointTest, FiveStableStepsStoreThePoint)
{
    publishSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS, 200);
    run("50.0", "2.0");
    // The request and the notification are logged by two separate objects into the same mLog,
    // which lets the test compare their order.
    const auto requests = makeOnThread<TTANG1::test::CLoggedParameters<PARI::CMsgPARChangeParameter>>(mLog,
        std::vector<std::int32_t> { PARI::SRC_TTA_LOWER_TENSION_STEPS, PARI::SRC_TTA_LOWER_TENSION_MEASURED },
        &requestText);
    watch({ PARI::SRC_TTA_LOWER_TENSION_STEPS, PARI::SRC_TTA_LOWER_TENSION_MEASURED });
    step(50.0F, 50.0F);
    step(50.0F, 50.0F);
    step(50.0F, 50.0F);
    EXPECT_EQ(cmd().getStableCount(), 3u);
    // The error of 10 has a gain of 6, so the accumulator goes from 100 to 160 and the steps to
    // 320. That is below the limit of 400, so it is the tolerance and not the clamp that clears
    // the count.
    step(40.0F, 40.0F); // out of tolerance: the count starts again
    EXPECT_EQ(cmd().getStableCount(), 0u);
    takeLog();
    // Each of these steps has an error of 1 and a gain of 1.5, which adds 3 steps. From 320 the
    // fifth one starts at 332 and corrects to 335, so 332 is requested and 335 announced.
    for (int i = 0; i < 4; ++i)
        step(49.0F, 49.0F);
    EXPECT_EQ(mResults.reports, TTexts {});
    step(49.0F, 49.0F);
    EXPECT_EQ(mResults.reports, (TTexts { "finished" }));
    const std::int32_t previous = cmd().getPreviousSteps();
    const std::int32_t current = cmd().getCurrentSteps();
    EXPECT_NE(previous, current);
    const TTexts log = takeLog();
    // Compares the last four entries, because the moves of the control steps stand before them in
    // the log.
    EXPECT_EQ(TTexts(log.end() - 4, log.end()),
        (TTexts { "request 427 " + std::to_string(previous), "changed 427 " + std::to_string(current),
            "request 673 4.900000e+01", "changed 673 4.900000e+01" }));
}

TEST_F(CalibrationPointTest, NamesThatAreNoParametersAreErrorLinesAndStoreNothing)
{
    configure(calibrationPoint("SRC_TTA_NO_SUCH_STEPS", "SRC_TTA_NO_SUCH_GRAM", "50.0", "2.0"), 1);
    takeLines();
    onThread([this] { command<CCalibrationPointCmd>(0).execute(&mResults); });
    // Without a steps parameter there is no value to start from, so the point begins at 0.
    EXPECT_EQ(takeLog(), (TTexts { "move 0" }));
    for (int i = 0; i < 5; ++i)
        step(50.0F, 50.0F);
    EXPECT_EQ(mResults.reports, (TTexts { "finished" }));
    EXPECT_EQ(takeAssertions(), TTexts {});
    const TTexts lines = takeLines();
    // The lines are searched for and not compared as a whole, because each control step writes a
    // trace line too.
    for (const char* line : { "2 ParamSteps \"SRC_TTA_NO_SUCH_STEPS\" is no parameter",
             "2 ParamGram \"SRC_TTA_NO_SUCH_GRAM\" is no parameter" })
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// The points allocate their rings as they are read, right after the
// regulation: a length they cannot hold fails the read before.
TEST_F(CalibrationPointTest, ARingLengthThePointsCannotHoldFailsTheRead)
{
    // line is null for the case that loads, and the search for a message is then left out.
    struct Case {
        const char* settings;
        bool loads;
        const char* line;
    };
    // 10001 is one above kMostReadings and is refused; 10000 itself is accepted for both rings, so
    // the limit is inclusive.
    const Case cases[] = {
        { "<StableCounter>5</StableCounter><AverageFilterLength>2147483647</AverageFilterLength>", false,
            "2 CRegulation: AverageFilterLength 2147483647 is more than 10000" },
        { "<StableCounter>10001</StableCounter><AverageFilterLength>20</AverageFilterLength>", false,
            "2 CRegulation: StableCounter 10001 is more than 10000" },
        { "<StableCounter>10000</StableCounter><AverageFilterLength>10000</AverageFilterLength>", true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        takeLines();
        configure(calibrationPoint("SRC_TTA_LOWER_TENSION_STEPS", "SRC_TTA_LOWER_TENSION_MEASURED", "50.0", "0.0"), 1,
            c.settings, nullptr, false);
        EXPECT_EQ(mLoaded, c.loads);
        const TTexts lines = takeLines();
        if (c.line != nullptr) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
        }
        EXPECT_EQ(takeAssertions(), TTexts {});
    }
}

TEST_F(CalibrationPointTest, WithoutKpLinesAStepCorrectsNothingAndSaysWhy)
{
    publishSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS, 200);
    // Configured here and not through run(), which has no way to pass gain lines.
    configure(calibrationPoint("SRC_TTA_LOWER_TENSION_STEPS", "SRC_TTA_LOWER_TENSION_MEASURED", "50.0", "0.0"), 1,
        nullptr, "<Lines SIZE=\"0\"></Lines>");
    onThread([this] { command<CCalibrationPointCmd>(0).execute(&mResults); });
    EXPECT_EQ(takeLog(), (TTexts { "move 200" }));
    takeLines();
    step(44.0F, 46.0F);
    EXPECT_EQ(takeAssertions(), TTexts {});
    const TTexts lines = takeLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2 CRegulation: no Kp line"), lines.end());
}

// StableTimeoutCounter 0: the first second with readings is a control
// time-out; a second without any is a communication time-out.
TEST_F(CalibrationPointTest, TheTimeOutsEndThePointWithTheirCodes)
{
    publishSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS, 200);
    // With a filter length of 20 a single reading cannot complete an average, so the point is
    // still recording when the second ends.
    const char* settings = "<StableCounter>5</StableCounter><StableTimeoutCounter>0</StableTimeoutCounter>"
                           "<AverageFilterLength>20</AverageFilterLength>";
    run("50.0", "0.0", settings);
    stepperMoved();
    reading(50.0F);
    oxf::test::advance(1000ms);
    EXPECT_EQ(mResults.reports, (TTexts { "failed 3" }));
    EXPECT_EQ(cmd().getStateName(), std::string("Idle"));

    // The collector is shared by both runs, so the first code must go before the second is
    // checked.
    mResults.reports.clear();
    run("50.0", "0.0", settings);
    stepperMoved();
    oxf::test::advance(1000ms);
    EXPECT_EQ(mResults.reports, (TTexts { "failed 4" }));
    // Detached: a late reading changes nothing.
    reading(50.0F);
    // Two further seconds without a new report show that the timer has stopped as well, not just
    // the readings.
    oxf::test::advance(2000ms);
    EXPECT_EQ(mResults.reports, (TTexts { "failed 4" }));
}

// Leaving the sub mode leaves a point running; the next run starts it over
// instead of finding its timer armed.
TEST_F(CalibrationPointTest, APointLeftRunningStartsOverInTheNextRun)
{
    publishSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS, 200);
    run();
    stepperMoved();
    // One of the two readings needed, so the ring is half full when the point is executed again.
    reading(44.0F);
    EXPECT_EQ(cmd().getStateName(), std::string("RecordWeightData"));
    takeLog();
    onThread([this] { cmd().execute(&mResults); });
    EXPECT_EQ(takeLog(), (TTexts { "move 200" }));
    EXPECT_EQ(cmd().getStateName(), std::string("MoveTTAStepper"));
    // A leftover 44 would complete the ring with the first new reading: mean 44, e = 6, Kp = 4,
    // 248 steps. The 235 shows that the ring was emptied.
    step(44.0F, 46.0F);
    EXPECT_EQ(takeLog(), (TTexts { "move 235" }));
    EXPECT_EQ(takeAssertions(), TTexts {});
}

// Executes the interpolation on its own. The steps are fixed at 100 and 200 for the first two
// points; the apparatus message, PointFs and MaxPointSteps are what the tests vary.
class InterpolationTest : public RegulationTest {
protected:
    TTexts run(const char* pointFs, const char* maxSteps)
    {
        configure(point("CInterpolationPointCmd",
                      std::string("<PointFs>") + pointFs + "</PointFs><MaxPointSteps>" + maxSteps + "</MaxPointSteps>"),
            1);
        // Limited to the steps of the third point, so the returned log shows exactly what the
        // command asks to store. The logger lives until run returns.
        const auto requests = makeOnThread<TTANG1::test::CLoggedParameters<PARI::CMsgPARChangeParameter>>(
            mLog, std::vector<std::int32_t> { PARI::SRC_TTA_HIGHEST_TENSION_STEPS }, &requestText);
        publishSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS, 100);
        publishSteps(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 200);
        publishSteps(PARI::SRC_TTA_HIGHEST_TENSION_STEPS, 330);
        takeLog();
        onThread([this] { command<CInterpolationPointCmd>(0).execute(&mResults); });
        oxf::test::advance(20ms);
        // The command runs outside a regulation run here, so the test has the collected points
        // written itself.
        onThread([this] { regulation().getDataLogger().writeFile(); });
        return takeLog();
    }
    CResults mResults;
};

TEST_F(InterpolationTest, TheThirdPointIsExtrapolatedAndKeptWithinTheCheckPoint)
{
    apparatus(20.0F, 40.0F, 60.0F, 2.0F, 3.0F);
    // W1 = 20 at 100 steps and W2 = 40 at 200 give 300 steps at W3 = 60. Continued from F2 = 2 at
    // 200 steps and F3 = 3 at 300, the check point F = 4 would need 400, more than 350. The line
    // is therefore drawn from 200 steps at F2 to 350 at F = 4, and F3 gets 200 + 75 = 275.
    EXPECT_EQ(run("4.0", "350"), (TTexts { "request 631 275" }));
    EXPECT_EQ(mResults.reports, (TTexts { "finished" }));
    EXPECT_NE(file().find("<point description=\"Interpolation3rdPoint\">\r\n<record>\r\n  "
                          "<stepscalculated>300.0000</stepscalculated>\r\n  <stepscorrected>275.0000</stepscorrected>"),
        std::string::npos)
        << file();

    // P equal to the limit keeps the calculated steps.
    std::filesystem::remove(mData / CRegulationDataLogger::kFileName);
    // The check point needs exactly 400 steps, so no correction is made: 300 is requested, and the
    // corrected value in the file is 0, meaning none.
    EXPECT_EQ(run("4.0", "400"), (TTexts { "request 631 300" }));
    EXPECT_NE(file().find("<stepscalculated>300.0000</stepscalculated>\r\n  <stepscorrected>0.0000</stepscorrected>"),
        std::string::npos)
        << file();
}

// Equal values leave no line: an internal error, nothing written or logged.
TEST_F(InterpolationTest, EqualPairsAreRefused)
{
    struct Case {
        float w1, w2, f2, f3;
        const char* pointFs;
        const char* maxSteps;
        const char* pair;
    };
    // Each case takes away one divisor. PointFs matters when the check point is over its limit, so
    // the last case needs 150: with F = F2 the check point stands at 200 steps.
    const Case cases[] = { { 40, 40, 2, 3, "4.0", "350", "W1 and W2" }, { 20, 40, 3, 3, "4.0", "350", "F2 and F3" },
        { 20, 40, 2, 3, "2.0", "150", "F2 and PointFs" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        mResults.reports.clear();
        // A usable set goes first, so the refusal also proves that the command works with the
        // latest message and not with earlier values.
        apparatus(20.0F, 40.0F, 60.0F, 2.0F, 3.0F);
        apparatus(c.w1, c.w2, 60.0F, c.f2, c.f3);
        takeLines();
        EXPECT_EQ(run(c.pointFs, c.maxSteps), TTexts {});
        EXPECT_EQ(mResults.reports, (TTexts { "failed 5" }));
        const TTexts lines = takeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.pair), std::string::npos) << lines[0];
        // The file stays empty although run() asked for it to be written, so a refused
        // interpolation leaves no point behind.
        EXPECT_EQ(file(), "");
    }
}

TEST_F(RegulationTest, TheBurnInCountsDownOnTheServiceScreen)
{
    // The burn-in has no position of its own. It takes the one of the command in the list that
    // handles the highest tension steps, here the second element, which is never executed itself.
    configure(point("CBurnInCmd", "<BurnInTime>3</BurnInTime>")
            + point("CMeasurementPointCmd",
                "<PointWeight>60</PointWeight><ParamSteps>\"SRC_TTA_HIGHEST_TENSION_STEPS\"</ParamSteps>"
                "<ParamGram>\"SRC_TTA_HIGHEST_TENSION_MEASURED\"</ParamGram>"),
        2);
    publishSteps(PARI::SRC_TTA_HIGHEST_TENSION_STEPS, 300);
    watch({ PARI::SRC_VALUE });
    CResults results;
    onThread([&] { command<CBurnInCmd>(0).execute(&results); });
    // No end of the move is signalled, so the countdown runs from the start of the command. The 3
    // is shown before the move, and each second takes one off until 0 ends it.
    for (int i = 0; i < 3; ++i) {
        reading(60.0F);
        oxf::test::advance(1000ms);
    }
    EXPECT_EQ(takeLog(),
        (TTexts { "changed 175 3.000000e+00", "move 300", "changed 175 2.000000e+00", "changed 175 1.000000e+00",
            "changed 175 0.000000e+00" }));
    EXPECT_EQ(results.reports, (TTexts { "finished" }));
}

// The stored list need not hold the point the burn-in runs at.
TEST_F(RegulationTest, ABurnInWithoutItsPointInTheListIsAnErrorLine)
{
    configure(point("CBurnInCmd", "<BurnInTime>1</BurnInTime>"), 1);
    takeLines();
    CResults results;
    onThread([&] { command<CBurnInCmd>(0).execute(&results); });
    // The trace names the steps parameter that no command in the list handles.
    EXPECT_EQ(takeLines(), (TTexts { "2 No command calibrates SRC_TTA_HIGHEST_TENSION_STEPS" }));
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(RegulationTest, AMeasurementBeforeItsPointHasStepsIsAnErrorLineAndMovesNothing)
{
    // Unlike a name that is no parameter, this one is known but has never been published. The
    // command must not take a missing value for position 0, so no move is logged.
    configure(point("CMeasurementPointCmd",
                  "<PointWeight>60</PointWeight><ParamSteps>\"SRC_TTA_HIGHEST_TENSION_STEPS\"</ParamSteps>"
                  "<ParamGram>\"SRC_TTA_HIGHEST_TENSION_MEASURED\"</ParamGram>"),
        1);
    takeLines();
    CResults results;
    onThread([&] { command<CMeasurementPointCmd>(0).execute(&results); });
    EXPECT_EQ(takeLog(), TTexts {});
    EXPECT_EQ(takeAssertions(), TTexts {});
    EXPECT_EQ(takeLines(), TTexts { "2 CMeasurementPointCmd: SRC_TTA_HIGHEST_TENSION_STEPS has no value" });
}

// 0 s: the first tick ends the measurement whether readings came or not;
// longer, a silent second fails it.
TEST_F(RegulationTest, AMeasurementEndsAtItsTimeOrAtASilentSecond)
{
    // No reading is sent in any case. After 1 s the end of the measurement and the silent second
    // fall on the same tick, and the end wins; with 3 s there is time left, so the silence counts
    // as a communication time-out.
    const std::pair<int, const char*> cases[] = { { 0, "finished" }, { 1, "finished" }, { 3, "failed 4" } };
    for (const auto& [seconds, report] : cases) {
        SCOPED_TRACE(seconds);
        configure(generic(120, seconds), 1);
        CResults results;
        onThread([&] { command<CMeasurementPointCmd_GENERIC>(0).execute(&results); });
        stepperMoved();
        oxf::test::advance(1000ms);
        EXPECT_EQ(results.reports, (TTexts { report }));
        // A finished measurement stays in Finish, the failed one goes back to Idle.
        EXPECT_EQ(command<CMeasurementPointCmd_GENERIC>(0).getStateName(),
            std::string(report[0] == 'f' && seconds == 3 ? "Idle" : "Finish"));
        oxf::test::advance(20ms);
        // The application refers to the configuration, so it is released first, before the next
        // case loads a new one.
        mApp.reset();
        mConfiguration.reset();
    }
}

} // namespace
