/*
 * Drives the regulating control unit through real parameter messages on a worker thread and checks
 * the pressure, the selected strategy set and the stepper target that result. The fixture supplies
 * stored records and registers the strategies; make() then reads the configuration and initializes
 * the unit in that order. announce() publishes a parameter and waits for delivery, so an
 * expectation can follow directly. Parameter values outlive a single message, so steps within a
 * test build on each other until the teardown clears them. The last two tests apply the same means
 * to the constant control unit.
 */
#include "axes/pcs/cpcsstrategies.h"
#include "axes/pcs/pcsregistration.h"
#include "axes/pfpcontrolng1/cpresserfootcontrolunit.h"
#include "axes/pfpcontrolng1/pfpcontrolng1trace.h"
#include "axes/pfpng1/cpresserfootcontrolunitconst.h"
#include "axes/testing/axestestsupport.h"
#include "axes/testing/pfrtestsupport.h"
#include "frame/testing/cassertprobe.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using PFPControlNG1::CPresserFootControlUnit;
using PFPControlNG1::CPressureChanged;

// Units and receivers are created and destroyed inside onThread(), because their messages are
// handled on that worker thread.
class ControlUnitTest : public IOPI::test::CWorkerThreadTest {
protected:
    ControlUnitTest()
        : CWorkerThreadTest("PFP", "PFPControlNG1", PFPControlNG1::getTraceArea())
    {
    }
    // Stores a record for each of the nine strategies and for the unit under its class name, which
    // is the key; the file name is the class name with 1.xml appended.
    void setUpServices() override
    {
        mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
        PCS::registerStrategies();
        for (const char* name :
            { PCS::CPCSFabricThicknessStratConstant::kClassName, PCS::CPCSFabricThicknessStratFloating::kClassName,
                PCS::CPCSFabricThicknessStratRegulation::kClassName, PCS::CPCSPressureSettingStratConstant::kClassName,
                PCS::CPCSPressureSettingStratFloating::kClassName, PCS::CPCSPressureSettingStratRegulation::kClassName,
                PCS::CPCSPressureControllerStratConstant::kClassName,
                PCS::CPCSPressureControllerStratFloating::kClassName,
                PCS::CPCSPressureControllerStratRegulation::kClassName })
            mPersistence->stored[name] = AXES::test::recordOf(name + std::string("1.xml"));
        mPersistence->stored[CPresserFootControlUnit::kClassName]
            = AXES::test::recordOf("PFP_CPresserFootControlUnit1.xml");
    }
    void tearDownServices() override
    {
        mPersistence.reset();
        // The latest values are process-wide; without the reset, a control type or bound from one
        // test would steer the unit of the next.
        PARI::resetLatestValues();
    }
    // The unit goes first and the strategies stop after it, both on the worker and thus before the
    // base class tears down.
    void TearDown() override
    {
        onThread([this] {
            mUnit.reset();
            PCS::CPCSStrategyRegistry::getInstance().stopAll();
        });
        CWorkerThreadTest::TearDown();
    }
    // Returns what readConfiguration() answered. onThread() must have finished before the return,
    // as the lambda writes to a local variable.
    bool make()
    {
        bool read = false;
        onThread([&] {
            mUnit = std::make_unique<CPresserFootControlUnit>();
            read = mUnit->readConfiguration();
            mUnit->initialize(SYMI::CConfirmationTokenPtr());
        });
        return read;
    }
    // The new parameter takes the raw variant, and the counted pointer takes the parameter, so the
    // caller passes a fresh variant and does not delete it.
    static void announce(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        oxf::test::settle();
    }
    static void announce(PARI::PARAM_ID id, std::int32_t value) { announce(id, new PARI::CVariant(value)); }

    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
    std::unique_ptr<CPresserFootControlUnit> mUnit;
};

// The range is 17000 mN, so -25 percent takes 4250 off the minimum of 5000 and gives 750, while 33
// percent adds 5610.
TEST(PressureChanged, SetsAPercentOfTheRangeAboveTheMinimum)
{
    CPressureChanged pressure;
    for (auto [percent, mN] : { std::pair { 50, 13500 }, std::pair { -25, 750 }, std::pair { 100, 22000 },
             std::pair { 0, 5000 }, std::pair { 33, 10610 } }) {
        pressure.setPercent(percent);
        EXPECT_EQ(pressure.mCurrent, mN) << percent;
    }
}

// Before the upper feed is active, 90 percent is 5000 + 15300 = 20300. Afterwards the offset makes
// it 120, held to 100, which gives 22000; -60 becomes -30, held to -25, which gives 750.
TEST_F(ControlUnitTest, TheUpperFeedAddsItsOffsetWithinTheLimits)
{
    ASSERT_TRUE(make());
    mUnit->mUpperFeedPressureOffset = 30;
    announce(PARI::ZEL_PRESSER_FOOT_PRESSURE, 90);
    EXPECT_EQ(mUnit->getPressureSettings().mCurrent, 20300);
    announce(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, new PARI::CVariant(true));
    // The pressure is announced again because the unit looks at the upper-feed state only when a
    // pressure arrives.
    announce(PARI::ZEL_PRESSER_FOOT_PRESSURE, 90);
    EXPECT_EQ(mUnit->getPressureSettings().mCurrent, 22000);
    announce(PARI::ZEL_PRESSER_FOOT_PRESSURE, -60);
    EXPECT_EQ(mUnit->getPressureSettings().mCurrent, 750);
    // A pressure from outside at the end of the 32-bit range.
    announce(PARI::ZEL_PRESSER_FOOT_PRESSURE, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(mUnit->getPressureSettings().mCurrent, 22000);
}

// Relies on the stored record switching mEnable on; otherwise no step would select a set.
TEST_F(ControlUnitTest, TheControlTypeAndItsOverrideSelectTheSet)
{
    ASSERT_TRUE(make());
    EXPECT_EQ(mUnit->getActiveSetName(), "Constant");
    struct Step {
        PARI::PARAM_ID id;
        std::int32_t value;
        const char* set;
        bool fixed;
    };
    // The steps run in sequence on one unit, so each expected set depends on those before it. Type
    // 7 selects nothing but ends the fixed position left by type 3. In the last step, bound 0
    // brings back type 0, which was announced during the override, and so Constant instead of
    // Regulation.
    const Step steps[] = {
        { PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, 1, "Regulation", false },
        { PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, 2, "Constant", false },
        { PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, 3, "Constant", true },
        { PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, 7, "Constant", false },
        { PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, 1, "Regulation", false },
        { PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, 2, "Regulation", true },
        // Overridden: the control type is not followed.
        { PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, 0, "Regulation", true },
        { PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, -1, "Constant", false },
        { PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, 1, "Regulation", false },
        { PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, 0, "Constant", false },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.id) + " = " + std::to_string(step.value));
        announce(step.id, step.value);
        EXPECT_EQ(mUnit->getActiveSetName(), step.set);
        EXPECT_EQ(mUnit->isFixedPosition(), step.fixed);
    }
}

// The enable flag guards the control type and its override, but not the pressure: 50 percent still
// gives 5000 + 8500 = 13500.
TEST_F(ControlUnitTest, WithoutEnableOnlyThePressureFollows)
{
    ASSERT_TRUE(make());
    mUnit->mEnable = false;
    announce(PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, 1);
    announce(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, 2);
    announce(PARI::ZEL_PRESSER_FOOT_PRESSURE, 50);
    EXPECT_EQ(mUnit->getActiveSetName(), "Constant");
    EXPECT_FALSE(mUnit->isFixedPosition());
    EXPECT_EQ(mUnit->getPressureSettings().mCurrent, 13500);
}

// Listens beside the unit to see the announcement it sends. Each text holds the id, the temporary
// value, the default, the minimum and the maximum, in that order.
TEST_F(ControlUnitTest, AChangeRequestIsAnsweredWithTheUnitsParameter)
{
    ASSERT_TRUE(make());
    class CChanges : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        void onMessage(const PARI::CMsgPARParameterChanged& m) override
        {
            PARI::CParameterPtr p = m.getParameter();
            texts.push_back(std::to_string(p->getId()) + " " + std::to_string(p->getValue(PARI::LAYER_TEMP)->getInt())
                + " " + std::to_string(p->getValue(PARI::LAYER_DEFAULT)->getInt()) + " "
                + std::to_string(p->getMinValue()->getInt()) + " " + std::to_string(p->getMaxValue()->getInt()));
        }
        std::vector<std::string> texts;
    };
    std::unique_ptr<CChanges> changes;
    onThread([&] {
        changes = std::make_unique<CChanges>();
        changes->listenToParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE, true);
    });
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
    requests.sendInt(PARI::ZEL_PRESSER_FOOT_PRESSURE, 120);
    oxf::test::settle();
    // Exactly one announcement is expected. The 120 stays above the maximum of 100, which shows
    // that the limits are attached without clamping the value.
    EXPECT_EQ(changes->texts, (std::vector<std::string> { "160 120 50 -25 100" }));
    // The unit took its own announcement as the pressure.
    EXPECT_EQ(mUnit->getPressureSettings().mCurrent, 25400);
    // The receiver refers to this test's local class and must be gone, on its own thread, before
    // the worker is torn down.
    onThread([&] { changes.reset(); });
}

TEST_F(ControlUnitTest, ARequestedPressureBeyondAllRangeSaturatesAndTheChainStillRuns)
{
    ASSERT_TRUE(make());
    // The request is not clamped; as a PC may send it, at the ends of 32 bits.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
    for (const std::int32_t percent :
        { std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min() }) {
        SCOPED_TRACE(percent);
        requests.sendInt(PARI::ZEL_PRESSER_FOOT_PRESSURE, percent);
        oxf::test::settle();
        // The largest percent would give about 365 billion mN, far beyond 32 bits. The result is
        // held to the end of the range, which happens to be the same number as the percent; the
        // smallest behaves likewise.
        EXPECT_EQ(mUnit->getPressureSettings().mCurrent, percent);
        float target = 0.0F;
        bool produced = false;
        onThread([&] { produced = mUnit->calculate(PCSI::CPresserFootSample(), target); });
        EXPECT_TRUE(produced);
    }
}

// Sends the text both as a request and as a changed parameter, since each has its own handler. The
// probe shows that the type is checked before the value is read as a number.
TEST_F(ControlUnitTest, APressureWithoutANumberIsIgnored)
{
    ASSERT_TRUE(make());
    OSSWin32::CAssertProbe assertions;
    const std::int32_t before = mUnit->getPressureSettings().mCurrent;
    // As a PC may publish them: the pressure as a text.
    auto text = [] {
        return PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE, new PARI::CVariant(std::string("high"))));
    };
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
    requests.send(text());
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changes;
    changes.send(text());
    oxf::test::settle();
    EXPECT_EQ(assertions.count(), 0);
    EXPECT_EQ(mUnit->getPressureSettings().mCurrent, before);
}

// The target starts at 99 so that a calculation that writes nothing is noticed. The expected move
// is about -1.65 mm; the second half then shows the configured 4.5 mm arriving unchanged.
TEST_F(ControlUnitTest, TheChainRunsTheActiveSetAndAFixedPositionSkipsIt)
{
    ASSERT_TRUE(make());
    announce(PARI::ZEL_PRESSER_FOOT_PRESSURE, 50);
    PCSI::CPresserFootSample sample;
    sample.shaftAngle = 300.0F;
    sample.footPosition = 2.0F;
    float target = 99.0F;
    bool produced = false;
    onThread([&] { produced = mUnit->calculate(sample, target); });
    EXPECT_TRUE(produced);
    EXPECT_EQ(mUnit->getRequiredPressure(), 13500);
    // Constant thickness 0, spring 3 N against 13.5 N: 0.1 * 10.5 / 0.635 mm down.
    EXPECT_NEAR(target, -0.1F * 10.5F / 0.635F, 1e-4);

    mUnit->mNewEbyFootPositionMm = 4.5;
    announce(PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, 3);
    onThread([&] { produced = mUnit->calculate(sample, target); });
    EXPECT_TRUE(produced);
    EXPECT_FLOAT_EQ(target, 4.5F);
}

// This unit has not read a configuration, so it has no active set. The single trace line expected
// is the one calculate() writes before it gives up.
TEST_F(ControlUnitTest, WithoutASetTheCalculationAnswersFalseWithoutAnAssertion)
{
    float target = 1.0F;
    bool produced = true;
    onThread([&] {
        CPresserFootControlUnit unit;
        produced = unit.calculate(PCSI::CPresserFootSample(), target);
    });
    EXPECT_FALSE(produced);
    EXPECT_EQ(takeLines().size(), 1u);
}

// At a pressure of 50 the expected target is half of the -20 given to the constructor. The text
// sent afterwards must leave that target in place.
TEST_F(ControlUnitTest, TheConstantUnitPlacesTheFootProportionally)
{
    std::unique_ptr<PFPNG1::CPresserFootControlUnitConst> unit;
    onThread([&] {
        unit = std::make_unique<PFPNG1::CPresserFootControlUnitConst>(-20.0);
        unit->initialize(SYMI::CConfirmationTokenPtr());
    });
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    sender.send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE, new PARI::CVariant(std::int32_t(50)),
            new PARI::CVariant(std::int32_t(-25)), new PARI::CVariant(std::int32_t(100)))));
    oxf::test::settle();
    float target = 0.0F;
    EXPECT_TRUE(unit->calculate(PCSI::CPresserFootSample(), target));
    EXPECT_FLOAT_EQ(target, -10.0F);
    // As a PC may publish it: the pressure as a text changes nothing.
    OSSWin32::CAssertProbe assertions;
    sender.send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE, new PARI::CVariant(std::string("high")))));
    oxf::test::settle();
    EXPECT_TRUE(unit->calculate(PCSI::CPresserFootSample(), target));
    EXPECT_FLOAT_EQ(target, -10.0F);
    EXPECT_EQ(assertions.count(), 0);
    onThread([&] { unit.reset(); });
}

// No pressure is announced by the test itself, so the -10 has to come from the stored set. Unlike
// in make(), initialize() runs before readConfiguration().
TEST_F(ControlUnitTest, TheRunFoldersSetPublishesThePressureWithItsScale)
{
    mPersistence->stored["PFP"] = AXES::test::storedSetOf("PFP");
    // Stops here if the stored set is missing, so that a lack of test data is not taken for a
    // wrong target.
    ASSERT_FALSE(mPersistence->stored["PFP"].empty());
    std::unique_ptr<PFPNG1::CPresserFootControlUnitConst> unit;
    bool read = false;
    onThread([&] {
        unit = std::make_unique<PFPNG1::CPresserFootControlUnitConst>(-20.0);
        unit->initialize(SYMI::CConfirmationTokenPtr());
        read = unit->readConfiguration();
    });
    EXPECT_TRUE(read);
    EXPECT_DOUBLE_EQ(unit->getTargetPosition(), -10.0);
    onThread([&] { unit.reset(); });
}

} // namespace
