/*
 * Checks how the presser foot's stepper is calibrated and moved, and how the foot's position is
 * worked out from a counter, using recorded motions, messages and trace lines. The stepper tests
 * store a configuration, build the handler with make() and then drive it by calls and published
 * messages, with passMs giving a started move time to end. The measurement tests set fake digital
 * inputs, fire an edge and compare offset, state and exceptions. Both fixtures create and destroy
 * the objects under test inside onThread. Reading a recorder empties it, so the order of the take
 * calls is part of each test.
 */
#include "axes/pfpng1/cpfpconditioncontroller.h"
#include "axes/pfpng1/cpfpstepperhandler.h"
#include "axes/pfpng1/cpresserfootmeasure.h"
#include "axes/pfpng1/pfpng1events.h"
#include "axes/pfpng1/pfpng1trace.h"
#include "axes/testing/axestestsupport.h"
#include "axes/testing/pfrtestsupport.h"
#include "frame/testing/cassertprobe.h"
#include "frame/testing/ctokenowner.h"
#include "frame/testing/exmitestsupport.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/imachineposition.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "parameters/pari/paramids.h"
#include "trace/testing/ctestfilecontainer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using PFPNG1::CPFPStepperHandler;
using PFPNG1::CPresserFootMeasure;
using TTexts = std::vector<std::string>;

// An absent value becomes "-", so "- > -896" reads as no known position and a target of -896.
std::string steps(std::optional<std::int32_t> value) { return value ? std::to_string(*value) : "-"; }

// -896 .. 0 steps, 39.5 steps a mm, 10.5 mm at the reference.
std::string configuration(bool byScript = false)
{
    // Some tests cut pieces out of this text with find and replace. They need the exact spelling,
    // including the blank before each closing tag: if find misses, it returns npos and replace
    // throws std::out_of_range.
    return std::string("<PFPNG1_PFPStepperHandler ID=\"1\" VERSION=\"0\"><DeviceUnitRangeMin>-896 </DeviceUnitRangeMin>"
                       "<DeviceUnitRangeMax>0 </DeviceUnitRangeMax><CalibrationSteps>1000 </CalibrationSteps>"
                       "<ConversionFactor>39.5 </ConversionFactor>"
                       "<StepPositionAfterCalibration>0 </StepPositionAfterCalibration>"
                       "<CalibrationPosition>10.5 </CalibrationPosition><CalibrateByScript>")
        + (byScript ? "1" : "0") + " </CalibrateByScript>" + AXES::test::CAxisTest::ramps({ "Default", "Calibrate" })
        + "</PFPNG1_PFPStepperHandler>\r\n";
}

// Keeps each owner callback as one line of the form "position > next", so a test can compare the
// whole sequence of states and not just the last one.
class CStateLog : public PFPNG1::IPresserFootStepperOwner {
public:
    void onStepperStateChanged(std::optional<std::int32_t> position, std::optional<std::int32_t> next) override
    {
        states.push_back(steps(position) + " > " + steps(next));
    }
    TTexts take()
    {
        // Swapping with an empty list hands out the states and clears the log in one step, so each
        // take() shows just what happened since the previous one.
        TTexts out;
        out.swap(states);
        return out;
    }
    TTexts states;
};

class PresserFootStepperTest : public AXES::test::CAxisTest {
protected:
    PresserFootStepperTest()
        : CAxisTest("PFP", "PFPNG1", PFPNG1::getTraceArea(), CPFPStepperHandler::kStepperName, "doProbePfp")
    {
    }
    void TearDown() override
    {
        // The objects were made on the worker thread and are destroyed there too, before the base
        // class takes down its own part. The handler goes first, so the two message logs are still
        // listening while it is destroyed.
        onThread([this] {
            mHandler.reset();
            mChecks.reset();
            mIgnores.reset();
        });
        CAxisTest::TearDown();
    }

    // Builds the handler from the given stored text and returns whether reading it succeeded. The
    // owner's states and the trace lines are kept, so a test can still check what reading caused;
    // just the event log is emptied.
    bool make(const std::string& stored = configuration())
    {
        // Must be stored before readConfiguration runs, because the handler looks its record up
        // under its class name.
        mPersistence->stored[CPFPStepperHandler::kClassName] = stored;
        bool read = false;
        onThread([&] {
            mHandler = std::make_unique<CPFPStepperHandler>(mOwner, thread());
            // The two logs turn the handler's requests to check or ignore a condition set into
            // "check name" and "ignore name" entries, which messages() later picks out.
            mChecks = std::make_unique<AXES::test::CLogged<CCVI::CMsgCCVCheckAndAssertConditionSet>>(
                mLog, [](const CCVI::CMsgCCVCheckAndAssertConditionSet& m) { return "check " + m.mConditionName; });
            mIgnores = std::make_unique<AXES::test::CLogged<CCVI::CMsgCCVIgnoreConditionSet>>(
                mLog, [](const CCVI::CMsgCCVIgnoreConditionSet& m) { return "ignore " + m.mConditionName; });
            read = mHandler->readConfiguration();
        });
        takeLog();
        return read;
    }
    // Brings the handler to a calibrated state at step 0 and discards what that caused in the
    // event log and in the owner's log. Trace lines are left in place.
    void calibrateNow()
    {
        onThread([this] { mHandler->calibrate(true); });
        passMs(50);
        takeLog();
        mOwner.take();
    }
    // The warning and error lines so far.
    TTexts warnings()
    {
        TTexts out;
        // Trace lines start with their level: "2 " and "3 " lines are kept, and "4 " lines are
        // dropped. Dropped lines are consumed as well and cannot be read again.
        for (const std::string& line : takeLines())
            if (line.rfind("4 ", 0) != 0)
                out.push_back(line);
        return out;
    }
    // The log's entries of one kind.
    TTexts messages()
    {
        TTexts out;
        // takeLog hands over everything logged so far, so entries that are neither a check nor an
        // ignore are lost to later reads.
        for (const std::string& entry : takeLog())
            if (entry.rfind("check", 0) == 0 || entry.rfind("ignore", 0) == 0)
                out.push_back(entry);
        return out;
    }

    // The handler holds a reference to this log. Members are destroyed in reverse order, so
    // declaring the log before mHandler keeps it alive for as long as the handler.
    CStateLog mOwner;
    std::unique_ptr<CPFPStepperHandler> mHandler;
    std::unique_ptr<AXES::test::CLogged<CCVI::CMsgCCVCheckAndAssertConditionSet>> mChecks;
    std::unique_ptr<AXES::test::CLogged<CCVI::CMsgCCVIgnoreConditionSet>> mIgnores;
};

TEST_F(PresserFootStepperTest, ConvertsAroundTheCalibrationPosition)
{
    ASSERT_TRUE(make());
    EXPECT_EQ(mHandler->mmToSteps(10.5), 0);
    // The product is cut off, not rounded: (0.0 - 10.5) * 39.5 = -414.75 gives -414. The way back
    // is exact here: -395 / 39.5 = -10, and 10.5 - 10 = 0.5.
    EXPECT_EQ(mHandler->mmToSteps(0.0), -414);
    EXPECT_DOUBLE_EQ(mHandler->stepsToMm(-395), 0.5);
    // The published value acts in the opposite direction: 10.0 lies 0.5 below the stored 10.5, and
    // the position at step 0 becomes 11.0, which is 0.5 above it.
    announce(new PARI::CParameter(PARI::ZEL_PFP_CALIBRATION_POSITION, new PARI::CVariant(10.0F)));
    EXPECT_EQ(mHandler->mmToSteps(11.0), 0);
    EXPECT_DOUBLE_EQ(mHandler->stepsToMm(0), 11.0);
    {
        // As a PC may publish it: a text is no calibration position.
        OSSWin32::CAssertProbe assertions;
        announce(new PARI::CParameter(PARI::ZEL_PFP_CALIBRATION_POSITION, new PARI::CVariant(std::string("low"))));
        // The text replaces the earlier 10.0, so the stored 10.5 counts again and not the last
        // usable figure of 11.0. The probe shows that the unsuitable type raises no assertion.
        EXPECT_EQ(mHandler->mmToSteps(10.5), 0);
        EXPECT_EQ(assertions.count(), 0);
    }
    // No number, or none that steps can hold, ends beyond the travel.
    EXPECT_LT(mHandler->mmToSteps(-std::numeric_limits<double>::infinity()), -896);
    EXPECT_LT(mHandler->mmToSteps(-1.0e12), -896);
    // NaN compares false with every limit, so a range check alone would not catch it; it has a
    // fixed result of step 0, the calibration position.
    EXPECT_EQ(mHandler->mmToSteps(std::numeric_limits<double>::quiet_NaN()), 0);
}

// A PC may publish the calibration position as a float that is no finite
// number: it is told and counts as none, so a move in millimetres still goes
// where it should and not to step 0.
TEST_F(PresserFootStepperTest, ACalibrationPositionThatIsNoFiniteNumberCountsAsNone)
{
    ASSERT_TRUE(make());
    calibrateNow();
    struct Case {
        float published;
        double mm;
        std::int32_t steps;
    };
    // From 10.5 mm: 0.5 mm is 395 steps below, 8.5 mm 79.
    for (const Case& c : { Case { std::numeric_limits<float>::quiet_NaN(), 0.5, -395 },
             Case { std::numeric_limits<float>::infinity(), 8.5, -79 } }) {
        // Both cases run on the same handler, so the second move starts at -395, where the first
        // one ended.
        SCOPED_TRACE(c.mm);
        announce(new PARI::CParameter(PARI::ZEL_PFP_CALIBRATION_POSITION, new PARI::CVariant(c.published)));
        onThread([&] { mHandler->moveToMm(c.mm); });
        passMs(50);
        EXPECT_EQ(mHandler->getPosition(), c.steps);
        double at = 0.0;
        EXPECT_TRUE(mHandler->getPositionMm(at));
        EXPECT_DOUBLE_EQ(at, c.mm);
        const TTexts lines = warnings();
        // Exactly one line per published value, although the figure is needed for the move and
        // again for getPositionMm.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("2 ZEL_PFP_CALIBRATION_POSITION holds no finite number", 0), 0u) << lines[0];
    }
}

TEST_F(PresserFootStepperTest, ReadingTellsTheOwnerAndNeedsBothRamps)
{
    ASSERT_TRUE(make());
    // A successful read reports once that neither a position nor a target is known, since no
    // calibration has taken place.
    EXPECT_EQ(mOwner.take(), (TTexts { "- > -" }));
    mOwner.take();
    std::string onlyDefault = configuration();
    // The closing quote in the search text picks the ramp's name and skips tags such as
    // CalibrateByScript. Nine characters, the word without its quote, become "Other", which leaves
    // the record without a Calibrate ramp.
    onlyDefault.replace(onlyDefault.find("Calibrate\""), 9, "Other");
    // The first handler is destroyed before make() builds the second, so the empty owner log below
    // can be put down to the failed read.
    onThread([this] { mHandler.reset(); });
    EXPECT_FALSE(make(onlyDefault));
    EXPECT_TRUE(mOwner.take().empty());
}

TEST_F(PresserFootStepperTest, MovesWaitForTheFirstCalibrationAndAreClampedToTheTravel)
{
    ASSERT_TRUE(make());
    mOwner.take();
    // A move before the first calibration is dropped, not kept for later: the calibration below
    // ends at "0 > -", with no trace of -100 as a next target.
    onThread([this] { mHandler->moveToSteps(-100); });
    EXPECT_TRUE(takeMotions().empty());

    onThread([this] { mHandler->calibrate(true); });
    passMs(50);
    const TTexts reference = takeMotions();
    ASSERT_FALSE(reference.empty());
    // The reference run selects its own ramp before anything else, so it does not depend on the
    // ramp chosen for ordinary moves.
    EXPECT_EQ(reference.front(), "strategy Calibrate");
    EXPECT_TRUE(mHandler->isCalibrated());
    EXPECT_EQ(mOwner.take(), (TTexts { "0 > -" }));

    onThread([this] { mHandler->moveToSteps(-2000); });
    passMs(50);
    const TTexts motions = takeMotions();
    ASSERT_FALSE(motions.empty());
    EXPECT_EQ(motions.back(), "move");
    EXPECT_EQ(mHandler->getPosition(), -896);
    // While the foot moves the position is unknown and only the target is given; on arrival the
    // two change places. The target is already the clamped -896 and not the requested -2000.
    EXPECT_EQ(mOwner.take(), (TTexts { "- > -896", "-896 > -" }));
    EXPECT_EQ(warnings(), (TTexts { "3 aPositionHS < myDeviceUnitRangeMin" }));
    // The stepper already stands at -896, so the request causes no motion at all.
    onThread([this] { mHandler->moveToSteps(-896); });
    EXPECT_TRUE(takeMotions().empty());
}

TEST_F(PresserFootStepperTest, TheStepperPositionIsPublishedWithoutAValueWhileItMoves)
{
    ASSERT_TRUE(make());
    calibrateNow();
    AXES::test::CTextLog published;
    std::unique_ptr<AXES::test::CParameterLog> positions;
    onThread([&] {
        // The log is created after the calibration and just before the move, on the thread that
        // delivers the messages, so it records this move alone.
        positions = std::make_unique<AXES::test::CParameterLog>(
            published, std::initializer_list<std::int32_t> { PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION });
        // 0.5 mm is 395 steps below the calibration position.
        mHandler->moveToMm(0.5);
    });
    passMs(50);
    EXPECT_EQ(published.take(),
        (TTexts { "ZEL_PRESSER_FOOT_STEPPER_POSITION=-", "ZEL_PRESSER_FOOT_STEPPER_POSITION=0.500000" }));
    EXPECT_EQ(mOwner.take(), (TTexts { "- > -395", "-395 > -" }));
    double mm = 0.0;
    EXPECT_TRUE(mHandler->getPositionMm(mm));
    EXPECT_DOUBLE_EQ(mm, 0.5);
    const PARI::CParameterPtr latest = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION);
    ASSERT_NE(latest->getMinValue(), nullptr);
    ASSERT_NE(latest->getMaxValue(), nullptr);
    // The published parameter carries its own limits in millimetres, -20 to 20, which differ from
    // the travel in steps.
    EXPECT_EQ(latest->getMinValue()->getFloat(), -20.0F);
    EXPECT_EQ(latest->getMaxValue()->getFloat(), 20.0F);
    // The log was made on the worker thread and is destroyed there, while the text log it writes
    // to is still alive.
    onThread([&] { positions.reset(); });
}

TEST_F(PresserFootStepperTest, TargetsOutsideTheTravelAreWarned)
{
    ASSERT_TRUE(make());
    calibrateNow();
    onThread([this] {
        // The travel runs from -896 to 0, so -900 lies 4 steps below it and 5 lies 5 steps above
        // it. Each request is warned about by itself, although the second follows at once.
        mHandler->moveToSteps(-900);
        mHandler->moveToSteps(5);
    });
    EXPECT_EQ(warnings(), (TTexts { "3 aPositionHS < myDeviceUnitRangeMin", "3 aPositionHS > myDeviceUnitRangeMax" }));
}

TEST_F(PresserFootStepperTest, AFailedMoveAfterCalibrationRecalibratesAtOnce)
{
    ASSERT_TRUE(make());
    calibrateNow();
    // Just the one move is made to fail. The switch is set back before time passes, so the
    // recalibration that the handler starts by itself can succeed.
    mStepper.executeOk = false;
    onThread([this] { mHandler->moveToSteps(-200); });
    mStepper.executeOk = true;
    passMs(5000);
    EXPECT_EQ(warnings(), (TTexts { "2 Move failed. Steps are lost (stall). Try to calibrate PFP" }));
    EXPECT_TRUE(mHandler->isCalibrated());
    // Back at the last target after the reference run.
    EXPECT_EQ(mHandler->getPosition(), -200);
}

TEST_F(PresserFootStepperTest, WithTheFpgaStartTheCalibrationWaitsForItsConditionSet)
{
    ASSERT_TRUE(make());
    // With this parameter at 1, calibrate(false) first asks for its condition set and starts no
    // motion until that set is fulfilled and the window is open.
    announce(new PARI::CParameter(PARI::SRC_POSITION_START_FPGA, new PARI::CVariant(std::int32_t(1))));
    onThread([this] { mHandler->calibrate(false); });
    EXPECT_EQ(messages(), (TTexts { "check PFP_CalibrateStepper" }));

    // An unfulfilled result followed by the user's cancel does not end the calibration: the set is
    // ignored and then checked again, so the handler is waiting once more.
    publish(CCVI::CMsgCCVConditionSetResult::create(true, std::string("PFP_CalibrateStepper"), false));
    publish(CCVI::CMsgCCVConditionSetUserCancelled::create(true, std::string("PFP_CalibrateStepper")));
    EXPECT_EQ(messages(), (TTexts { "ignore PFP_CalibrateStepper", "check PFP_CalibrateStepper" }));
    EXPECT_TRUE(takeMotions().empty());

    // A fulfilled result ends the wait for the conditions, so the set is ignored and not checked
    // again. The move itself follows once the window below opens.
    publish(CCVI::CMsgCCVConditionSetResult::create(true, std::string("PFP_CalibrateStepper"), true));
    EXPECT_EQ(messages(), (TTexts { "ignore PFP_CalibrateStepper" }));
    window(CPFPStepperHandler::kWindowName, true);
    passMs(50);
    EXPECT_FALSE(takeMotions().empty());
    EXPECT_TRUE(mHandler->isCalibrated());
    // Detached again: a later result does nothing.
    publish(CCVI::CMsgCCVConditionSetResult::create(true, std::string("PFP_CalibrateStepper"), true));
    EXPECT_TRUE(messages().empty());
}

TEST_F(PresserFootStepperTest, TheBootStepEndsWithTheCalibration)
{
    ASSERT_TRUE(make());
    announce(new PARI::CParameter(PARI::SRC_POSITION_START_FPGA, new PARI::CVariant(std::int32_t(1))));
    AXES::test::CTokenOwner owner;
    // The token reports to the local owner, which shows when the boot step is finished. It stays
    // open while the handler waits for its condition set.
    onThread([&] { mHandler->calibrateAtBoot(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner))); });
    EXPECT_FALSE(owner.done);
    publish(CCVI::CMsgCCVConditionSetResult::create(true, std::string("PFP_CalibrateStepper"), true));
    window(CPFPStepperHandler::kWindowName, true);
    passMs(50);
    takeLog();
    EXPECT_TRUE(owner.done);
    EXPECT_FALSE(owner.failed);
    // The handler was given a token that points at the local owner, so it is destroyed before that
    // owner leaves scope.
    onThread([this] { mHandler.reset(); });
}

TEST_F(PresserFootStepperTest, ByScriptTheCalibrationScriptRunsAfterItsMoveAndItsOffsetCalibrates)
{
    // The script contains commands as objects, so the command classes are registered before it can
    // be read.
    CMDI::registerCommands();
    CMDI::registerScriptCommands();
    using Text = CMDITest::CScriptText;
    SERI::CTestContainers zip;
    // The script gives the stepper's offset from the calibration position.
    zip.containers["startupscripts.zip"] = { { "_action_calibratepfphandler.xml",
        Text::script({ Text::setVariable("v_PFPCalibrationOffset", 3),
            Text::element("CCmdSendVariable", Text::text("Name", "v_PFPCalibrationOffset")) }) } };
    ASSERT_TRUE(make(configuration(true)));
    AXES::test::CTokenOwner owner;
    onThread([&] { mHandler->calibrateAtBoot(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner))); });
    // The boot step does not wait for a calibration by script.
    EXPECT_TRUE(owner.done);
    EXPECT_FALSE(owner.failed);
    EXPECT_EQ(takeMotions(), (TTexts { "strategy Calibrate", "prepare 0 within -8000" })) << "waits for its window";
    EXPECT_FALSE(mHandler->isCalibrated());
    window(CPFPStepperHandler::kWindowName, true);
    passMs(50);
    EXPECT_EQ(takeMotions(), (TTexts { "move" }));
    EXPECT_TRUE(mHandler->isCalibrated());
    // The script's offset of 3 is counted downwards from the calibration position, so the stepper
    // stands at step -3 and not at 0.
    EXPECT_EQ(mHandler->getPosition(), -3);
    EXPECT_EQ(warnings(), TTexts {});

    // A stall after it calibrates again by script; a script that fails then
    // ends the calibration, uncalibrated, instead of starting it again.
    zip.containers["startupscripts.zip"] = { { "_action_calibratepfphandler.xml", "<OBJECT>broken" } };
    mStepper.executeOk = false;
    onThread([this] { mHandler->moveToSteps(-200); });
    mStepper.executeOk = true;
    passMs(50);
    // Exactly these two lines: the stall starts one new calibration, and its failure starts none.
    // Without that limit a broken script would keep the handler calibrating in a loop.
    EXPECT_EQ(warnings(),
        (TTexts { "2 Move failed. Steps are lost (stall). Try to calibrate PFP", "2 Calibration by script failed" }));
    EXPECT_FALSE(mHandler->isCalibrated());
    // Drops the entries of the failed recalibration, so the check below sees just the effect of
    // the move to -100. That move is refused because the handler is uncalibrated again.
    takeLog();
    onThread([this] { mHandler->moveToSteps(-100); });
    EXPECT_TRUE(takeMotions().empty());
}

TEST_F(PresserFootStepperTest, TheStrategyMessageChoosesTheMoveRampAndFallsBackToDefault)
{
    ASSERT_TRUE(make());
    publish(PFPI::CMsgPFPStepperStrategy::create(true, std::string("Calibrate")));
    EXPECT_EQ(mHandler->getMoveRamp()->getStrategyName(), "Calibrate");
    // An unknown name selects Default and does not keep the ramp chosen before, which was
    // Calibrate.
    publish(PFPI::CMsgPFPStepperStrategy::create(true, std::string("Unknown")));
    EXPECT_EQ(mHandler->getMoveRamp()->getStrategyName(), "Default");
}

TEST_F(PresserFootStepperTest, TheCalibrationOffsetValueCalibratesWithoutAMove)
{
    ASSERT_TRUE(make());
    // The same variable that the script sends also works when it is published directly. 12.7 is
    // cut to 12 and counted downwards, giving step -12.
    publish(MSGI::CMsgValue::create(true, std::string("v_PFPCalibrationOffset"), 12.7));
    EXPECT_TRUE(mHandler->isCalibrated());
    EXPECT_EQ(mHandler->getPosition(), -12);
    EXPECT_TRUE(takeMotions().empty());
}

// Steps per millimetre of 0 would turn every millimetre target into one
// step position and every step position into a division by zero.
TEST_F(PresserFootStepperTest, AStoredConversionFactorOfZeroFailsTheReadStep)
{
    std::string stored = configuration();
    const std::string factor = "<ConversionFactor>39.5 </ConversionFactor>";
    stored.replace(stored.find(factor), factor.size(), "<ConversionFactor>0 </ConversionFactor>");
    // Empties the trace first, because the warnings are compared as a complete list after the
    // read.
    takeLines();
    EXPECT_FALSE(make(stored));
    EXPECT_EQ(warnings(),
        (TTexts { "2 Configuration PFPNG1_PFPStepperHandler: the conversion factor 0.000000 is no step count a mm" }));
    // A record that is refused leaves the owner uninformed, unlike a good one, which reports "- >
    // -".
    EXPECT_TRUE(mOwner.take().empty());
}

TEST_F(PresserFootStepperTest, AStoredRangeAtThe32BitEndsFailsTheReadStep)
{
    std::string stored = configuration();
    const std::string range
        = "<DeviceUnitRangeMin>-896 </DeviceUnitRangeMin><DeviceUnitRangeMax>0 </DeviceUnitRangeMax>";
    // The span is 2147483647 + 2147483648 = 4294967295, beyond the largest signed 32-bit number,
    // so a difference of the two limits would overflow an int32.
    stored.replace(stored.find(range), range.size(),
        "<DeviceUnitRangeMin>-2147483648 </DeviceUnitRangeMin><DeviceUnitRangeMax>2147483647 </DeviceUnitRangeMax>");
    takeLines();
    EXPECT_FALSE(make(stored));
    EXPECT_EQ(warnings(),
        (TTexts { "2 Configuration PFPNG1_PFPStepperHandler: the device range "
                  "-2147483648..2147483647 spans more than 32 bits" }));
}

TEST_F(PresserFootStepperTest, TheRunFoldersRecordsRead)
{
    ASSERT_TRUE(make(AXES::test::recordOf("PFPNG1_PFPStepperHandler1.xml")));
    EXPECT_EQ(mHandler->getDeviceUnitRangeMin(), -896);
    EXPECT_EQ(mHandler->getDeviceUnitRangeMax(), 0);
    EXPECT_FALSE(mHandler->mCalibrateByScript);
    mPersistence->stored[CPresserFootMeasure::kClassName] = AXES::test::recordOf("PFPNG1_CPresserFootMeasure1.xml");
    // No condition controller is needed, because the object just reads its record and is never
    // initialised.
    CPresserFootMeasure measure(nullptr, thread());
    EXPECT_TRUE(measure.readConfiguration());
    // The same figures carry the measurement tests below: -0.14 mm per count in the samples, and
    // 10 counts either side of the centre as the permitted deviation.
    EXPECT_DOUBLE_EQ(measure.mFactor, -0.14);
    EXPECT_EQ(measure.mExceptionRange, 10);
}

// ---- measurement

class CEdgeInput : public IOPI::IDigitalInput {
public:
    explicit CEdgeInput(std::int32_t max)
        : mMax(max)
    {
    }
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return mMax; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v) override
    {
        v = value;
        return true;
    }
    bool registerInterruptCB(IOPI::IInterruptCB* callback) override
    {
        mCallback = callback;
        return true;
    }
    bool unregisterInterruptCB(IOPI::IInterruptCB*) override
    {
        mCallback = nullptr;
        return true;
    }
    void fire()
    {
        // Runs the callback directly in the caller's thread. Without a registered callback it does
        // nothing, so tests may fire before or after a measure exists.
        if (mCallback != nullptr)
            mCallback->onInterrupt();
    }

    std::int32_t value = 0;

private:
    std::int32_t mMax;
    IOPI::IInterruptCB* mCallback = nullptr;
};

// Runs the measure with two fake inputs, a real condition controller and a recording exception
// manager. The counter range of 0 to 255 gives 256 counts with the centre at 128, on which the
// numbers in the tests rest.
class PresserFootMeasureTest : public IOPI::test::CWorkerThreadTest {
protected:
    PresserFootMeasureTest()
        : CWorkerThreadTest("PFP", "PFPNG1", PFPNG1::getTraceArea())
    {
    }
    void setUpServices() override
    {
        // The measure finds its inputs by these names when it is initialised, so they are
        // registered before SetUp creates it.
        mPoints->registerIOPoint("diPfpOverlift", &mOverlift);
        mPoints->registerIOPoint("diPfpAbCounter", &mCounter);
        EXMI::IExmMGR::registerInstance(&mExceptions);
    }
    void tearDownServices() override
    {
        EXMI::IExmMGR::clearInstance(&mExceptions);
        mPoints->unregisterIOPoint("diPfpOverlift");
        mPoints->unregisterIOPoint("diPfpAbCounter");
        PARI::resetLatestValues();
        // The condition item's last state is process-wide.
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
    }
    void SetUp() override
    {
        CWorkerThreadTest::SetUp();
        // The last deviation is static and would otherwise carry over from one test to the next.
        CPresserFootMeasure::CPresserFootPosition::resetLastDeviation();
        onThread([this] {
            mConditions = std::make_unique<PFPNG1::CPFPConditionController>(thread());
            mConditions->startBehavior();
            // The measure is given a plain pointer to the controller. The controller is therefore
            // created and started first, and TearDown destroys it last.
            mMeasure = std::make_unique<CPresserFootMeasure>(mConditions.get(), thread());
            mMeasure->initialize(SYMI::CConfirmationTokenPtr());
        });
        // Set after the start-up, so the trace holds warnings and errors from here on and the
        // tests can compare takeLines() without a filter.
        PFPNG1::getTraceArea().setLevel(TCSI::eTraceWarning);
    }
    void TearDown() override
    {
        onThread([this] {
            mMeasure.reset();
            mConditions.reset();
        });
        CWorkerThreadTest::TearDown();
    }
    // An edge of the overlift input with the counter at count.
    void edge(bool high, std::int32_t count)
    {
        // Both inputs are set before fire(), because the handling reads the counter along with the
        // edge. settle() then lets the worker finish, so the caller can check results at once.
        mCounter.value = count;
        mOverlift.value = high ? 1 : 0;
        mOverlift.fire();
        oxf::test::settle();
    }
    static void announce(PARI::CParameter* parameter)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        // The smart pointer takes over the parameter, so callers pass one made with new and do not
        // delete it.
        sender.send(PARI::CParameterPtr(parameter));
        oxf::test::settle();
    }
    std::string state() const { return mConditions->getStateName(); }
    // Needs an initialised measure, since getPosition() is dereferenced without a check.
    CPresserFootMeasure::CPresserFootPosition& position() const { return *mMeasure->getPosition(); }

    CEdgeInput mOverlift { 1 };
    CEdgeInput mCounter { 255 };
    EXMI::test::CRecordingExmMGR mExceptions;
    std::unique_ptr<PFPNG1::CPFPConditionController> mConditions;
    std::unique_ptr<CPresserFootMeasure> mMeasure;
};

TEST_F(PresserFootMeasureTest, TheFirstRisingEdgeReferencesTheCounterAndLaterOnesAreChecked)
{
    EXPECT_FALSE(position().isReferenced());
    edge(true, 40);
    EXPECT_TRUE(position().isReferenced());
    // The offset shifts the reference count to the centre of the range: 128 - 40 = 88. The bounds
    // are that centre less and plus 10, so 118 and 138.
    EXPECT_EQ(position().getCounterOffset(), 88);
    EXPECT_EQ(position().getLowerBound(), 118);
    EXPECT_EQ(position().getUpperBound(), 138);
    // The reference edge itself is not reported.
    EXPECT_EQ(state(), "down");

    // The reference edge has already set the overlift, so the input has to fall before a rising
    // edge counts as a new one.
    edge(false, 40);
    edge(true, 45);
    // 45 + 88 = 133 lies within 118 to 138, so the edge is accepted, reported as overlift and
    // raises no exception.
    EXPECT_EQ(position().normalise(45), 133);
    EXPECT_EQ(state(), "overlift");
    EXPECT_TRUE(mExceptions.take().empty());

    edge(true, 45);
    EXPECT_EQ(takeLines(), (TTexts { "3 Glitch on PresserfootOverlift HIGH signal" }));
    edge(false, 45);
    EXPECT_EQ(state(), "down");

    // 55 + 88 = 143 lies above the bound of 138. The deviation is taken from the centre, 143 - 128
    // = 15, and is both traced and raised as an exception.
    edge(true, 55);
    EXPECT_EQ(takeLines(), (TTexts { "2 Lost Steps! Deviation: 15" }));
    EXPECT_EQ(mExceptions.take(), (TTexts { "2 PresserFootPosition lost steps" }));
}

TEST_F(PresserFootMeasureTest, TheReferenceEdgeSetsTheOverliftSoASecondRisingEdgeIsAHighGlitch)
{
    edge(true, 40);
    EXPECT_TRUE(position().isOverlift());
    EXPECT_EQ(state(), "down");
    // Far off the reference count, yet not checked for lost steps.
    edge(true, 60);
    EXPECT_EQ(takeLines(), (TTexts { "3 Glitch on PresserfootOverlift HIGH signal" }));
    EXPECT_TRUE(mExceptions.take().empty());
    edge(false, 60);
    EXPECT_FALSE(position().isOverlift());
    EXPECT_EQ(state(), "down");
}

TEST_F(PresserFootMeasureTest, ARisingEdgeThatIsGoneWhenHandledIsALowGlitch)
{
    edge(true, 40);
    mCounter.value = 45;
    mOverlift.value = 1;
    // Handled only after the input fell again.
    onThread([this] {
        // The worker is busy with this function, so the event waits in its queue. The input is
        // high at the interrupt and low at the handling, and that difference makes the glitch; an
        // edge that is low at both raises no warning.
        mOverlift.fire();
        mOverlift.value = 0;
    });
    EXPECT_EQ(takeLines(), (TTexts { "3 Glitch on PresserfootOverlift LOW signal" }));
    EXPECT_FALSE(position().isOverlift());
    EXPECT_EQ(state(), "down");
}

TEST_F(PresserFootMeasureTest, TheResetValueMakesTheNextRisingEdgeTheReference)
{
    edge(true, 40);
    edge(false, 40);
    MSGI::CMsgValue::Sender values;
    // Clears the reference just as a new start would. With the old offset the next edge, 100 + 88
    // = 188, would be reported as lost steps; instead it sets the new offset 128 - 100 = 28.
    values.sendMessage(MSGI::CMsgValue::create(true, std::string("v_PFPCalibrationReset"), 1.0));
    oxf::test::settle();
    EXPECT_FALSE(position().isReferenced());
    edge(true, 100);
    EXPECT_TRUE(position().isReferenced());
    EXPECT_EQ(position().getCounterOffset(), 28);
    EXPECT_EQ(state(), "down");
    EXPECT_TRUE(mExceptions.take().empty());
}

TEST_F(PresserFootMeasureTest, NormalisingWrapsOnceAroundTheCounter)
{
    edge(true, 200);
    EXPECT_EQ(position().getCounterOffset(), -72);
    // With the offset 128 - 200 = -72, counts below 72 turn negative and gain 256 once: 71 gives
    // -1 and so 255, 0 gives 184. 72 gives exactly 0 and needs no wrap.
    for (auto [count, normalised] : { std::pair { 71, 255 }, std::pair { 0, 184 }, std::pair { 50, 234 },
             std::pair { 10, 194 }, std::pair { 72, 0 } })
        EXPECT_EQ(position().normalise(count), normalised) << count;
}

TEST_F(PresserFootMeasureTest, TheSampleCarriesTheFootPositionOnceReferenced)
{
    PCSI::CPresserFootSample sample;
    // Before the reference edge the foot position is 0, while the stepper's position and busy flag
    // are passed on from the arguments as they are.
    onThread([&] { mMeasure->sample(sample, 1.5, true); });
    EXPECT_FLOAT_EQ(sample.footPosition, 0.0F);
    EXPECT_FLOAT_EQ(sample.stepperPosition, 1.5F);
    EXPECT_TRUE(sample.stepperBusy);
    edge(true, 40);
    // No edge is fired: the sample reads the counter itself, so the foot position follows every
    // count between two edges.
    mCounter.value = 50;
    onThread([&] { mMeasure->sample(sample, 0.0, false); });
    // d = (50 + 88) - 128 = 10 counts of -0.14 mm from 10.5 mm.
    EXPECT_NEAR(sample.footPosition, 10.5F - 1.4F, 1e-5);
    PARI::CParameterPtr published = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_POSITION);
    ASSERT_TRUE(published.hasValue());
    EXPECT_NEAR(published->getValue(PARI::LAYER_TEMP)->getFloat(), 9.1F, 1e-5);
}

TEST_F(PresserFootMeasureTest, TheCalibrationPositionParameterMirrorsTheFootPosition)
{
    announce(new PARI::CParameter(PARI::ZEL_PFP_CALIBRATION_POSITION, new PARI::CVariant(10.0F)));
    // The published 10.0 lies 0.5 below the default of 10.5, and the measure uses 11.0, the same
    // conversion as in the stepper handler. Both must agree, or foot and stepper would refer to
    // different zero points.
    EXPECT_DOUBLE_EQ(position().getCalibrationPosition(), 11.0);
    edge(true, 40);
    mCounter.value = 50;
    PCSI::CPresserFootSample sample;
    onThread([&] { mMeasure->sample(sample, 0.0, false); });
    EXPECT_NEAR(sample.footPosition, 11.0F - 1.4F, 1e-5);
}

// Published figures that are no finite number count as none: the foot
// position stays a number.
TEST_F(PresserFootMeasureTest, PublishedFiguresThatAreNoFiniteNumberCountAsNone)
{
    announce(new PARI::CParameter(
        PARI::ZEL_PFP_CALIBRATION_POSITION, new PARI::CVariant(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_DOUBLE_EQ(position().getCalibrationPosition(), 10.5);
    edge(true, 40);
    mCounter.value = 50;
    PCSI::CPresserFootSample sample;
    onThread([&] { mMeasure->sample(sample, 0.0, false); });
    EXPECT_NEAR(sample.footPosition, 10.5F - 1.4F, 1e-5);

    // Without a counter the foot follows the stepper's published position.
    onThread([this] { mMeasure.reset(); });
    mPoints->unregisterIOPoint("diPfpAbCounter");
    onThread([&] {
        mMeasure = std::make_unique<CPresserFootMeasure>(mConditions.get(), thread());
        mMeasure->initialize(SYMI::CConfirmationTokenPtr());
    });
    edge(true, 0);
    announce(new PARI::CParameter(
        PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, new PARI::CVariant(std::numeric_limits<float>::infinity())));
    onThread([&] { mMeasure->sample(sample, 0.0, false); });
    // The infinite value gives a position of 0 in the sample, while the published foot position
    // keeps the 9.1 mm of the earlier sample.
    EXPECT_EQ(sample.footPosition, 0.0F);
    float published = 0.0F;
    EXPECT_TRUE(PARI::getFloatParameterValue(PARI::ZEL_PRESSER_FOOT_POSITION, published));
    EXPECT_NEAR(published, 9.1F, 1e-5);
    bool told = false;
    for (const std::string& line : takeLines())
        told = told || line.find("ZEL_PRESSER_FOOT_STEPPER_POSITION holds no finite number") != std::string::npos;
    EXPECT_TRUE(told);
    onThread([this] { mMeasure.reset(); });
    // Puts the counter back, since tearDownServices unregisters it by name. The measure without a
    // counter is already gone by then.
    mPoints->registerIOPoint("diPfpAbCounter", &mCounter);
}

TEST_F(PresserFootMeasureTest, WithoutACounterTheFootFollowsTheStepperPosition)
{
    onThread([this] { mMeasure.reset(); });
    mPoints->unregisterIOPoint("diPfpAbCounter");
    AXES::test::CTextLog published;
    std::unique_ptr<AXES::test::CParameterLog> positions;
    onThread([&] {
        mMeasure = std::make_unique<CPresserFootMeasure>(mConditions.get(), thread());
        mMeasure->initialize(SYMI::CConfirmationTokenPtr());
        positions = std::make_unique<AXES::test::CParameterLog>(
            published, std::initializer_list<std::int32_t> { PARI::ZEL_PRESSER_FOOT_POSITION });
    });
    // The overlift input still exists, so even without a counter a first rising edge is needed
    // before the foot position counts.
    edge(true, 0);
    // Publishes one stepper position, which may be empty, and returns the foot position of a
    // sample taken right after it.
    const auto footAt = [&](PARI::CVariant* stepper) {
        announce(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, stepper));
        PCSI::CPresserFootSample sample;
        onThread([&] { mMeasure->sample(sample, 0.0, false); });
        return sample.footPosition;
    };
    // While the stepper moves there is no position.
    EXPECT_EQ(footAt(nullptr), 0.0F);
    // A negative stepper position gives 0 and is not passed on.
    EXPECT_EQ(footAt(new PARI::CVariant(-1.0F)), 0.0F);
    EXPECT_EQ(footAt(new PARI::CVariant(3.0F)), 3.0F);
    EXPECT_EQ(footAt(new PARI::CVariant(3.0F)), 3.0F);
    oxf::test::settle();
    // Four samples give two messages, because a foot position equal to the last published one is
    // not sent again.
    EXPECT_EQ(
        published.take(), (TTexts { "ZEL_PRESSER_FOOT_POSITION=0.000000", "ZEL_PRESSER_FOOT_POSITION=3.000000" }));
    onThread([&] { positions.reset(); });
}

// The shaft's position point fails the initialise step only when it is of
// another kind; its activation's answer does not count, and its angle is
// read all the same.
TEST_F(PresserFootMeasureTest, OnlyAShaftPointOfAnotherKindFailsTheStepAndItsAngleIsRead)
{
    class CShaft : public IOPI::IMachinePosition {
    public:
        bool disable() override { return true; }
        bool enable() override { return false; }
        bool startup() override { return false; }
        bool getPosition(std::int32_t& position) override
        {
            // The tests expect this position of 72 to come out as a shaft angle of 180 degrees.
            position = 72;
            return true;
        }
        bool isPositionValid(bool& valid) override
        {
            valid = true;
            return true;
        }
        bool enablePosition(std::int32_t) override { return true; }
        bool setPositionCB(IPositionCB*) override { return true; }
        bool reportPosition(IPositionCB*) override { return true; }
        void resetPositions() override {}
        bool disablePosition(std::int32_t) override { return true; }
    };
    CShaft shaft;
    CEdgeInput notAShaft { 255 };
    struct Case {
        IOPI::IIOPoint* point;
        bool failed;
        float angle;
    };
    for (const Case& c : { Case { &shaft, false, 180.0F }, Case { &notAShaft, true, -1.0F } }) {
        mPoints->registerIOPoint("IO_MachinePosition", c.point);
        SYMI::test::CTokenOwner owner;
        PCSI::CPresserFootSample sample;
        // A value no real angle has: if it is still there after the sample, the angle was not
        // written, as is expected for the point of the wrong kind.
        sample.shaftAngle = -1.0F;
        onThread([&] {
            mMeasure = std::make_unique<CPresserFootMeasure>(mConditions.get(), thread());
            mMeasure->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)));
            mMeasure->sample(sample, 0.0, false);
        });
        EXPECT_EQ(owner.failed, c.failed) << c.angle;
        EXPECT_FLOAT_EQ(sample.shaftAngle, c.angle);
        takeLines();
        mPoints->unregisterIOPoint("IO_MachinePosition");
    }
}

// Without an IO-point registry the step fails, and the observer is made all
// the same: with no overlift input it is referenced from the start and the
// foot follows the stepper.
TEST_F(PresserFootMeasureTest, WithoutAnIOPointRegistryTheStepFailsAndTheFootFollowsTheStepper)
{
    // Removed just while the measure is initialised. The registry is set again straight
    // afterwards, because the tear-down still needs it to unregister the inputs.
    IOPI::IIOPointMGR::clearInstance(mPoints.get());
    SYMI::test::CTokenOwner owner;
    onThread([&] {
        mMeasure = std::make_unique<CPresserFootMeasure>(mConditions.get(), thread());
        mMeasure->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)));
    });
    IOPI::IIOPointMGR::setInstance(mPoints.get());
    EXPECT_TRUE(owner.failed);
    // Checked first, because position() dereferences this pointer and a missing observer would
    // crash the test instead of failing it.
    ASSERT_NE(mMeasure->getPosition(), nullptr);
    EXPECT_TRUE(position().isReferenced());
    announce(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, new PARI::CVariant(3.0F)));
    PCSI::CPresserFootSample sample;
    onThread([&] { mMeasure->sample(sample, 0.0, false); });
    EXPECT_FLOAT_EQ(sample.footPosition, 3.0F);
    takeLines();
}

// The counter is taken whatever its activation answers: its range and its
// counts make the foot position.
TEST_F(PresserFootMeasureTest, ACounterWhoseActivationFailsIsReadAllTheSame)
{
    class CStubbornCounter : public CEdgeInput {
    public:
        CStubbornCounter()
            : CEdgeInput(511)
        {
        }
        bool startup() override { return false; }
        bool enable() override { return false; }
    };
    CStubbornCounter counter;
    onThread([this] { mMeasure.reset(); });
    mPoints->unregisterIOPoint("diPfpAbCounter");
    mPoints->registerIOPoint("diPfpAbCounter", &counter);
    SYMI::test::CTokenOwner owner;
    onThread([&] {
        mMeasure = std::make_unique<CPresserFootMeasure>(mConditions.get(), thread());
        mMeasure->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)));
    });
    EXPECT_FALSE(owner.failed);
    // The range is the input's maximum of 511 less its minimum of 0, plus one: 512 counts with the
    // centre at 256. The reference at count 40 therefore gives the offset 256 - 40 = 216.
    EXPECT_EQ(position().getCounterRange(), 512);
    // edge() would set the fixture's own counter, so the steps are done by hand with the local
    // one.
    counter.value = 40;
    mOverlift.value = 1;
    mOverlift.fire();
    oxf::test::settle();
    EXPECT_EQ(position().getCounterOffset(), 216);
    counter.value = 50;
    PCSI::CPresserFootSample sample;
    onThread([&] { mMeasure->sample(sample, 0.0, false); });
    // d = (50 + 216) - 256 = 10 counts of -0.14 mm from 10.5 mm.
    EXPECT_NEAR(sample.footPosition, 10.5F - 1.4F, 1e-5);
    // The measure reads the local counter, so it is destroyed before that counter leaves scope.
    // Registering mCounter again restores what the tear-down expects.
    onThread([this] { mMeasure.reset(); });
    mPoints->unregisterIOPoint("diPfpAbCounter");
    mPoints->registerIOPoint("diPfpAbCounter", &mCounter);
    takeLines();
}

TEST_F(PresserFootMeasureTest, MoreThanFiftyWaitingEventsAreNotQueued)
{
    edge(true, 40);
    std::int32_t waiting = 0;
    onThread([&] {
        // The worker is occupied by this loop and handles none of the events in between, so they
        // pile up.
        for (int i = 0; i < 60; ++i)
            mOverlift.fire();
        waiting = PFPNG1::evPFPFootOverlift::getWaitingCount();
    });
    // An event is refused when more than fifty are already waiting. The 51st still finds fifty and
    // is queued; the remaining nine of the 60 find 51 and are dropped.
    EXPECT_EQ(waiting, 51);
}

} // namespace
