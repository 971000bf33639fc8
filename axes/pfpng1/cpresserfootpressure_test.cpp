/*
 * Drives the presser-foot state machine through messages and direct calls on the component's
 * thread, and checks its state names, its published messages and the stepper's motions. The
 * stepper and the two message receivers write into one shared log, which the tests empty before
 * the step they want to judge. make() only builds the machine and reads its configuration; start()
 * goes on to initialise and calibrate it. Time is passed in multiples of the 20 ms cycle, because
 * control begins and repeats only with the cycle.
 */
#include "axes/pfpi/cmsgpfpcontrolunit.h"
#include "axes/pfpi/ipresserfootcontrolunit.h"
#include "axes/pfpng1/cpfpconditioncontroller.h"
#include "axes/pfpng1/cpfpstepperhandler.h"
#include "axes/pfpng1/cpresserfootmeasure.h"
#include "axes/pfpng1/cpresserfootpressure.h"
#include "axes/pfpng1/pfpng1trace.h"
#include "axes/testing/axestestsupport.h"
#include "axes/testing/pfrtestsupport.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using PFPI::CMsgPFPStepperStateChanged;
using PFPNG1::CPFPStepperHandler;
using PFPNG1::CPresserFootPressure;
using TTexts = std::vector<std::string>;

// A missing value shows as "-". "state -300 - 0 -896" thus means position -300, no next target and
// a travel from 0 down to -896; the minimum is the larger number, since steps count downwards.
std::string stateText(const CMsgPFPStepperStateChanged& m)
{
    auto text = [](std::optional<std::int32_t> v) { return v ? std::to_string(*v) : std::string("-"); };
    return "state " + text(m.getPositionSteps()) + " " + text(m.getNextPositionSteps()) + " "
        + std::to_string(m.mMinSteps) + " " + std::to_string(m.mMaxSteps);
}

// A stepper whose motions end only when the test says so while held.
class CHoldingStepper : public UHD::test::CTestStepper {
public:
    using CTestStepper::CTestStepper;
    // While held, the callback is only kept and true reports a started motion, so the handler
    // stays in its moving state until finish(). There is room for one held motion at a time.
    bool doExecuteMotion(IOPI::IInterruptCB* callback) override
    {
        if (!hold)
            return CTestStepper::doExecuteMotion(callback);
        mHeld = callback;
        return true;
    }
    void finish()
    {
        // The member is cleared before the callback runs, so a motion started from inside
        // onInterrupt() can store its own callback without losing it. With nothing held the call
        // does nothing, which TearDown() relies on.
        IOPI::IInterruptCB* callback = mHeld;
        mHeld = nullptr;
        if (callback != nullptr)
            callback->onInterrupt();
    }
    bool hold = false;

private:
    IOPI::IInterruptCB* mHeld = nullptr;
};

// A unit whose answer the test sets.
class CFixedUnit : public PFPI::IPresserFootControlUnit, public PFPI::IPresserFootControlFactory {
public:
    // The target is written even when the answer is false, so the caller must go by the return
    // value. Each call is counted, whether it gives an answer or not.
    bool calculate(const PCSI::CPresserFootSample&, float& out) override
    {
        ++calculations;
        out = target;
        return produce;
    }
    void initialize(SYMI::CConfirmationTokenPtr) override {}
    bool readConfiguration() override { return true; }
    void setPressure(std::int32_t) override {}
    // Hands out the object itself: the machine then holds a plain pointer to the test's unit,
    // which must outlive the machine.
    PFPI::IPresserFootControlUnit* createControlUnit() override { return this; }

    float target = 0.0F;
    bool produce = true;
    int calculations = 0;
};

// Fixture with stored records for the machine, its stepper handler and its measurement, and with a
// stepper that can be held. The machine and the receivers are built and destroyed on the
// component's thread.
class PresserFootPressureTest : public AXES::test::CAxisTest {
protected:
    PresserFootPressureTest()
        : CAxisTest("PFP", "PFPNG1", PFPNG1::getTraceArea(), "stPresserFootUnused", "doProbePfp")
    {
    }
    void setUpServices() override
    {
        CAxisTest::setUpServices();
        mPoints->registerIOPoint(PFPNG1::CPFPStepperHandler::kStepperName, &mHolding);
        // Without a factory the machine falls back to its constant unit. A test that wants its own
        // unit sets the factory before start().
        PFPI::IPresserFootControlFactory::setInstance(nullptr);
        for (const char* name :
            { "PFPNG1_CPresserFootPressure", "PFPNG1_PFPStepperHandler", "PFPNG1_CPresserFootMeasure" })
            mPersistence->stored[name] = AXES::test::recordOf(name + std::string("1.xml"));
        for (const char* set : { "PFP", "SRC_CALIBRATION_PFP" })
            mPersistence->stored[set] = AXES::test::storedSetOf(set);
    }
    void tearDownServices() override
    {
        mPoints->unregisterIOPoint(PFPNG1::CPFPStepperHandler::kStepperName);
        // The last control request is kept outside the fixture's objects, so it is reset here;
        // otherwise a test that ends in control would hand its request to the next one.
        PFPI::CMsgPFPControlUnit::resetLastActive();
        CAxisTest::tearDownServices();
    }
    void TearDown() override
    {
        // A motion still held is ended first, while the handler that waits for it exists. The
        // machine then goes before the receivers that log its messages.
        mHolding.finish();
        onThread([this] {
            mPressure.reset();
            mStates.reset();
            mItems.reset();
        });
        CMsgPFPStepperStateChanged::channel().clearKeptMessage();
        CAxisTest::TearDown();
    }

    bool make()
    {
        bool read = false;
        onThread([&] {
            // The receivers exist before the machine, so what it publishes while reading its
            // configuration is already logged.
            mStates = std::make_unique<AXES::test::CLogged<CMsgPFPStepperStateChanged>>(mLog, &stateText);
            mItems = std::make_unique<AXES::test::CLogged<CCVI::CMsgCCVConditionItemStateChanged>>(
                mLog, [](const CCVI::CMsgCCVConditionItemStateChanged& m) {
                    return "item " + std::to_string(m.mItemId) + (m.mFulFilled ? " fulfilled" : " not fulfilled");
                });
            mPressure = std::make_unique<CPresserFootPressure>(thread());
            read = mPressure->readConfiguration();
        });
        return read;
    }
    // Read, initialised and calibrated at the top of the range.
    void start()
    {
        ASSERT_TRUE(make());
        onThread([this] { mPressure->initialize(SYMI::CConfirmationTokenPtr()); });
        onThread([this] { mPressure->getStepper().calibrate(true); });
        // Lets the calibration end. The log is then emptied, so a test sees only what it causes
        // itself.
        passMs(30);
        takeLog();
    }
    TTexts states()
    {
        // Takes the whole log and drops entries of other kinds; a call that ignores the result
        // serves to discard what came before.
        TTexts out;
        for (const std::string& entry : takeLog())
            if (entry.rfind("state", 0) == 0 || entry.rfind("item", 0) == 0)
                out.push_back(entry);
        return out;
    }
    static void control(bool active) { publish(PFPI::CMsgPFPControlUnit::create(true, active)); }
    std::string state() const { return mPressure->getStateName(); }

    CHoldingStepper mHolding { mLog };
    std::unique_ptr<CPresserFootPressure> mPressure;
    std::unique_ptr<AXES::test::CLogged<CMsgPFPStepperStateChanged>> mStates;
    std::unique_ptr<AXES::test::CLogged<CCVI::CMsgCCVConditionItemStateChanged>> mItems;
};

TEST_F(PresserFootPressureTest, ThePressureRangeHoldsBothEnds)
{
    ASSERT_TRUE(make());
    // The range runs downwards from 0 to -896: both ends belong to it, and 1 and -897 are the
    // first steps outside.
    for (auto [steps, in] :
        { std::pair { 0, true }, std::pair { -896, true }, std::pair { 1, false }, std::pair { -897, false } })
        EXPECT_EQ(mPressure->isInPressureRange(steps), in) << steps;
}

TEST_F(PresserFootPressureTest, ACycleWithoutAPositivePeriodIsRefused)
{
    for (const char* time : { "", "<TimeMs>0 </TimeMs>", "<TimeMs>-5 </TimeMs>" }) {
        SCOPED_TRACE(time);
        // The range is valid in each record, so only the period, absent, 0 or -5, can be the
        // reason for the refusal.
        mPersistence->stored["PFPNG1_CPresserFootPressure"]
            = std::string("<PFPNG1_CPresserFootPressure ID=\"1\" VERSION=\"0\">") + time
            + "<PressureRangeBegin>0 </PressureRangeBegin><PressureRangeEnd>-896 </PressureRangeEnd>"
              "</PFPNG1_CPresserFootPressure>\r\n";
        EXPECT_FALSE(make());
        bool refused = false;
        for (const std::string& line : takeLines())
            refused = refused || line.find("TimeMs") != std::string::npos;
        EXPECT_TRUE(refused);
        // Destroyed here on its own thread, since make() builds the new machine before its
        // assignment would release the old one.
        onThread([this] { mPressure.reset(); });
    }
}

TEST_F(PresserFootPressureTest, ReadingPublishesTheEmptyStateAndInitialisingTheClearanceOnce)
{
    ASSERT_TRUE(make());
    EXPECT_EQ(mPressure->getTimeMs(), 20);
    onThread([this] { mPressure->initialize(SYMI::CConfirmationTokenPtr()); });
    // One look at the log covers both steps: the empty state comes from reading, the item from
    // initialising. Comparing the whole list also shows that neither is published twice.
    EXPECT_EQ(states(), (TTexts { "state - - 0 -896", "item 31 fulfilled" }));
    EXPECT_EQ(state(), "PositionPresserFoot");
}

TEST_F(PresserFootPressureTest, ControlRequestedWhileMovingStartsWhenTheStepperStops)
{
    start();
    mHolding.hold = true;
    onThread([this] { mPressure->getStepper().moveToSteps(-100); });
    control(true);
    // Two cycles pass with the motion still held, and the request alone does not start control.
    passMs(40);
    EXPECT_EQ(state(), "PositionPresserFoot");
    mHolding.finish();
    oxf::test::settle();
    EXPECT_EQ(state(), "wait");
    // The first cycle only waits, the second controls.
    passMs(20);
    EXPECT_EQ(state(), "ControlPressure");
    control(false);
    // The end of control takes effect at once, without waiting for a cycle.
    EXPECT_EQ(state(), "PositionPresserFoot");
}

TEST_F(PresserFootPressureTest, InControlAMoveInsideTheRangeOnlyPublishesAndOneOutsideEndsControl)
{
    start();
    control(true);
    EXPECT_EQ(state(), "wait");
    passMs(20);
    ASSERT_EQ(state(), "ControlPressure");
    takeMotions();
    states();

    publish(PFPI::CMsgPFPStepperMoveToPosition::create(true, std::int32_t(-300)));
    // -300 lies in the range, so the request is only told as a position; the stepper itself still
    // stands at 0.
    EXPECT_EQ(states(), (TTexts { "state -300 - 0 -896" }));
    EXPECT_TRUE(takeMotions().empty());
    EXPECT_EQ(state(), "ControlPressure");

    // 5 lies above the range's upper end 0, which ends control before the move is handled as a
    // positioning request.
    publish(PFPI::CMsgPFPStepperMoveToPosition::create(true, std::int32_t(5)));
    EXPECT_EQ(state(), "PositionPresserFoot");
    // Clamped to the top, where the stepper already stands after the calibration.
    EXPECT_TRUE(takeMotions().empty());
    publish(PFPI::CMsgPFPStepperMoveToPositionMm::create(true, 5.0));
    EXPECT_FALSE(takeMotions().empty());
    EXPECT_EQ(mPressure->getStepper().getPosition(), mPressure->getStepper().mmToSteps(5.0));
}

// A millimetre request that is no number would convert to step 0, inside
// the travel: it is refused and told, and the foot stays where it is.
TEST_F(PresserFootPressureTest, AMillimetreRequestThatIsNoNumberIsRefused)
{
    start();
    // The foot must first leave step 0. Standing there, a wrong conversion to 0 would look just
    // like no move.
    publish(PFPI::CMsgPFPStepperMoveToPositionMm::create(true, -5.0));
    const std::int32_t before = mPressure->getStepper().getPosition();
    ASSERT_NE(before, 0);
    takeMotions();
    takeLines();
    for (double mm : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
        SCOPED_TRACE(mm);
        publish(PFPI::CMsgPFPStepperMoveToPositionMm::create(true, mm));
        EXPECT_TRUE(takeMotions().empty());
        EXPECT_EQ(mPressure->getStepper().getPosition(), before);
        // The lines are taken in each round, so each bad value must give exactly this one line.
        EXPECT_EQ(takeLines(), (TTexts { "2 PositionMm is no number: no move" }));
    }
}

TEST_F(PresserFootPressureTest, WithoutControlUnitFactoryTheConstantUnitMovesTheFootToThePressuresHeight)
{
    start();
    ASSERT_NE(mPressure->getControlUnit(), nullptr);
    // Pressure 50 of 100 over the full travel below the reference.
    control(true);
    // Two cycles: the first only waits, the second runs the constant unit and moves.
    passMs(40);
    EXPECT_EQ(state(), "ControlPressure");
    const double travel = mPressure->getStepper().stepsToMm(-896);
    // Pressure 100 would stand for the height at -896 steps, and 50 for half of those millimetres,
    // counted from height 0 and not from step 0.
    EXPECT_EQ(mPressure->getStepper().getPosition(), mPressure->getStepper().mmToSteps(travel / 100.0 * 50.0));
}

TEST_F(PresserFootPressureTest, TheControlStepMovesOnlyToANewTargetInsideTheRange)
{
    CFixedUnit unit;
    PFPI::IPresserFootControlFactory::setInstance(&unit);
    start();
    ASSERT_EQ(mPressure->getControlUnit(), &unit);
    control(true);
    passMs(20);
    ASSERT_EQ(state(), "ControlPressure");
    takeMotions();
    CPFPStepperHandler& stepper = mPressure->getStepper();
    struct Case {
        float target;
        bool produce;
        std::int32_t position;
    };
    // From 0 steps (10.5 mm): no answer, the same position and a target
    // below the range move nothing; 5.0 mm moves.
    const Case cases[] = { { 5.0F, false, 0 }, { 10.5F, true, 0 }, { -20.0F, true, 0 }, { 5.0F, true, -217 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        unit.target = c.target;
        unit.produce = c.produce;
        const int before = unit.calculations;
        passMs(20);
        // One cycle asks the unit exactly once, and a target that was not used does not stop the
        // cycle.
        EXPECT_EQ(unit.calculations, before + 1);
        EXPECT_EQ(stepper.getPosition(), c.position);
    }
    // The unit is a local of this test and TearDown() runs after it is gone, so the machine that
    // points to it must go here, and the factory pointer with it.
    onThread([this] { mPressure.reset(); });
    PFPI::IPresserFootControlFactory::setInstance(nullptr);
}

} // namespace
