/*
 * Drives the strategies for fabric thickness, pressure setting and pressure control and pins the
 * figures they give. A fake persistence holds configurations as XML under the class name;
 * configure() stores one there, then reads, initialises and starts the strategy on the worker
 * thread. Defaults come from streaming a default-constructed object to XML, and single values are
 * then changed in that text. Parameters, drive state and position windows arrive as messages, and
 * the helpers settle before returning so that a check can follow directly. The tests that call
 * registerStrategies() share one process-wide registry.
 */
#include "axes/pcs/cpcsstrategies.h"
#include "axes/pcs/cpcsstrategyregistry.h"
#include "axes/pcs/pcsregistration.h"
#include "axes/pcs/pcstrace.h"
#include "axes/testing/axestestsupport.h"
#include "axes/testing/pfrtestsupport.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "frame/testing/cassertprobe.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace PCS;
using PCSI::CFabricThicknessResult;
using PCSI::CPresserFootSample;
using PCSI::CPressureControllerInput;
using PCSI::CPressureSettingInput;

// The object as stored, at its current values.
std::string xmlOf(SERI::IComplexType& object)
{
    std::string text;
    {
        // The streamer is given a pointer to the writer, so it is declared second and destroyed
        // first. The scope ends both before the text is returned, so whatever they write on
        // destruction is in it.
        SERI::CStringBufferWriter writer(text);
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(object);
    }
    return text;
}

// The text with one simple attribute set.
std::string with(std::string xml, const std::string& name, const std::string& value)
{
    // Only the first element of that name is changed, and it has to be a bare tag without
    // attributes, or the search misses it.
    const std::string open = "<" + name + ">";
    const std::size_t begin = xml.find(open);
    const std::size_t end = xml.find("</" + name + ">", begin);
    // A name that is not found leaves the text unchanged, so a misspelt name means the test
    // silently runs on the defaults.
    if (begin == std::string::npos || end == std::string::npos)
        return xml;
    return xml.replace(begin + open.size(), end - begin - open.size(), value + " ");
}

// Fixture for the strategy tests: it supplies the worker thread, the fake store and the message
// helpers. Persistence is made anew for a test, so records stored by one are not seen by the next.
class StrategyTest : public IOPI::test::CWorkerThreadTest {
protected:
    StrategyTest()
        : CWorkerThreadTest("PFP", "PCS", PCS::getTraceArea())
    {
    }
    void setUpServices() override { mPersistence = std::make_unique<PLAI::test::CFakePersistence>(); }
    void tearDownServices() override
    {
        mPersistence.reset();
        // Announced parameter values are kept outside the fixture; without this a spring rate set
        // in one test would still apply in the next.
        PARI::resetLatestValues();
    }

    // Stored as given (defaults unless changed), read, initialised and started.
    template <class T> void configure(T& strategy, const std::string& xml)
    {
        // The store is keyed by class name, so two strategies of one class in the same test share
        // a record.
        mPersistence->stored[strategy.getClassName()] = xml;
        onThread([&] {
            // A failing read leaves only this lambda: initialize() and start() are skipped, but
            // the test body goes on.
            ASSERT_TRUE(strategy.readConfiguration());
            strategy.initialize(SYMI::CConfirmationTokenPtr());
            strategy.start();
        });
    }
    template <class T> void configure(T& strategy)
    {
        // A second object supplies the XML, so the strategy under test still gets its values by
        // reading them.
        T defaults;
        configure(strategy, xmlOf(defaults));
    }

    static void announce(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        // Callers check the effect right after the call, so the message has to be handled before
        // this returns.
        oxf::test::settle();
    }
    static void window(const std::string& name, bool in)
    {
        UMSI::CMsgUMSPositionWindowReached::Sender windows;
        windows.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(true, name, in, 1, 5000));
        oxf::test::settle();
    }

    // Maps class names to XML in stored and lists the names asked for, in order, in loads. A class
    // without an entry makes readConfiguration() fail.
    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
};

// ---- framework

TEST_F(StrategyTest, TheRegistryHoldsTheThreeVariantsInNameOrderWithAllStages)
{
    registerStrategies();
    std::vector<std::string> names;
    // The sets live in a map, so the names come out sorted whatever order they were registered in.
    for (const auto& [name, set] : CPCSStrategyRegistry::getInstance().getSets()) {
        names.push_back(name);
        EXPECT_EQ(set->getName(), name);
        EXPECT_NE(set->getFabricThickness(), nullptr);
        EXPECT_NE(set->getPressureSetting(), nullptr);
        EXPECT_NE(set->getPressureController(), nullptr);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Constant", "Floating", "Regulation" }));
    EXPECT_FALSE(CPCSStrategyRegistry::getInstance().findStrategySet("Fixed"));
    // The set holds the only reference.
    EXPECT_EQ(CPCSStrategyRegistry::getInstance().findStrategySet("Floating")->getPressureSetting()->getRefCount(), 1);
}

TEST_F(StrategyTest, ASecondRegistrationReplacesAndReleasesTheFirst)
{
    CPCSStrategyRegistry registry;
    MMU::CRcPtr<CPCSPressureSettingStratConstant> first(new CPCSPressureSettingStratConstant());
    // The local pointer holds one reference and the registry takes the second. The local one keeps
    // the object alive for the count check after its replacement.
    registry.registerPressureSetting("Constant", first.get());
    EXPECT_EQ(first->getRefCount(), 2);
    registry.registerPressureSetting("Constant", new CPCSPressureSettingStratRegulation());
    EXPECT_EQ(first->getRefCount(), 1);
    // The name comes from the object and not from the key: a Regulation strategy registered under
    // Constant still reports Regulation.
    EXPECT_STREQ(
        dynamic_cast<CBasePCSStrategy*>(registry.findStrategySet("Constant")->getPressureSetting())->getStrategyName(),
        "Regulation");
}

TEST_F(StrategyTest, ReadingAllStopsAtTheFirstFailure)
{
    registerStrategies();
    CPCSFabricThicknessStratConstant defaults;
    // Only the first strategy visited gets a record. Constant is first by name, and within a set
    // fabric thickness is read before pressure setting, so the second load fails and neither the
    // controller nor the other two sets are tried.
    mPersistence->stored[CPCSFabricThicknessStratConstant::kClassName] = xmlOf(defaults);
    bool read = true;
    onThread([&] { read = CPCSStrategyRegistry::getInstance().readConfigurationAll(); });
    EXPECT_FALSE(read);
    EXPECT_EQ(mPersistence->loads,
        (std::vector<std::string> { "PCS_CPCSFabricThicknessStratConstant", "PCS_CPCSPressureSettingStratConstant" }));
    EXPECT_FALSE(takeLines().empty());
}

TEST_F(StrategyTest, TraceThreeTracesTheFirstFourthAndSeventhCalculation)
{
    CPCSPressureControllerStratConstant controller;
    CPCSPressureControllerStratConstant defaults;
    configure(controller, with(xmlOf(defaults), "Trace", "3"));
    std::vector<int> traced;
    onThread([&] {
        for (int i = 1; i <= 7; ++i) {
            CPressureControllerInput input;
            // A new requirement on each pass, 7000 to 13000, keeps an older observable from
            // matching by chance. On passes 2, 3, 5 and 6 the observable still holds the figure of
            // the last traced pass.
            input.requiredPressure = 6000 + 1000 * i;
            float position = 0.0F;
            controller.calculate(input, position);
            if (controller.getObservable(1) != nullptr
                && controller.getObservable(1)->value.load() == controller.mPressureRequired)
                traced.push_back(i);
        }
    });
    EXPECT_EQ(traced, (std::vector<int> { 1, 4, 7 }));
    EXPECT_EQ(controller.getObservable(0)->getName(), "Constant_PressureOnFabric[N]: ");
}

TEST_F(StrategyTest, AStartBeforeReadingAndInitialisingIsAnAssertionAndRunsAllTheSame)
{
    CPCSPressureSettingStratConstant setting;
    CPCSPressureSettingStratConstant defaults;
    mPersistence->stored[setting.getClassName()] = xmlOf(defaults);
    OSSWin32::CAssertProbe assertions;
    onThread([&] {
        // One assertion covers both missing steps, and the strategy runs all the same.
        // initialize() takes it out of running, and the second start() asserts again because the
        // configuration is still unread.
        setting.start();
        EXPECT_TRUE(setting.isRunning());
        setting.initialize(SYMI::CConfirmationTokenPtr());
        EXPECT_FALSE(setting.isRunning());
        setting.start();
    });
    EXPECT_EQ(assertions.files(), (std::vector<std::string> { "cbasepcsstrategy", "cbasepcsstrategy" }))
        << "neither read, then not read";
    assertions.clear();
    // A controller asked before it runs.
    CPCSPressureControllerStratConstant controller;
    onThread([&] {
        float position = 0.0F;
        controller.calculate(CPressureControllerInput {}, position);
    });
    EXPECT_EQ(assertions.files(), std::vector<std::string> { "cbasepressurecontroller" });
    assertions.clear();
    // Reading again takes it out of running; a start then is in order.
    onThread([&] {
        // The earlier initialize() still counts, so reading and initialising may come in either
        // order as long as both precede start().
        ASSERT_TRUE(setting.readConfiguration());
        EXPECT_TRUE(setting.isConfigured());
        EXPECT_FALSE(setting.isRunning());
        setting.start();
        EXPECT_TRUE(setting.isRunning());
    });
    EXPECT_EQ(assertions.count(), 0);
}

TEST_F(StrategyTest, TraceZeroCreatesNoObservable)
{
    CPCSPressureControllerStratConstant controller;
    configure(controller);
    onThread([&] {
        for (int i = 0; i < 5; ++i) {
            float position = 0.0F;
            controller.calculate(CPressureControllerInput(), position);
        }
    });
    EXPECT_EQ(controller.getObservable(0), nullptr);
}

TEST_F(StrategyTest, TheSpringsMinimumFollowsItsParameterElseSpringF0)
{
    CSharedGeneralConfig shared;
    // No parameter has been announced yet, so both getters fall back to their configured values.
    EXPECT_FLOAT_EQ(shared.getSpringMinPressure(), 3.0F);
    EXPECT_FLOAT_EQ(shared.getSpringRate(), 0.635F);
    // The integer is scaled by 1000, so 4000 reads as 4.0; the rate is a float and is taken as it
    // is.
    announce(PARI::ZEL_PFP_SPRING_MIN_PRESSURE, new PARI::CVariant(std::int32_t(4000)));
    announce(PARI::ZEL_PFP_SPRING_RATE, new PARI::CVariant(0.5F));
    // Changing the fallback while the parameter is present shows that the parameter wins. Once a
    // text replaces the parameter, the fallback comes through as 1000 / 1000 = 1.0.
    shared.mSpringF0 = 1000;
    EXPECT_FLOAT_EQ(shared.getSpringMinPressure(), 4.0F);
    EXPECT_FLOAT_EQ(shared.getSpringRate(), 0.5F);
    // As a PC may publish them: texts are no figures.
    OSSWin32::CAssertProbe assertions;
    announce(PARI::ZEL_PFP_SPRING_MIN_PRESSURE, new PARI::CVariant(std::string("soft")));
    announce(PARI::ZEL_PFP_SPRING_RATE, new PARI::CVariant(std::string("soft")));
    EXPECT_FLOAT_EQ(shared.getSpringMinPressure(), 1.0F);
    EXPECT_FLOAT_EQ(shared.getSpringRate(), 0.635F);
    EXPECT_EQ(assertions.count(), 0);
}

// ---- fabric thickness

TEST_F(StrategyTest, TheFeedDogWindowsFollowTheAngleAndTheSpeed)
{
    CPCSFabricThicknessStratConstant strategy;
    configure(strategy);
    struct Case {
        std::int32_t speed;
        float angle;
        bool forced;
        bool valid;
        bool up;
    };
    // At standstill 300 and 45 degrees are valid with the feed dog down, 180 is valid with it up,
    // and 250 is in neither window. At 1000 rpm the limits differ: 300 drops out, and 176 is up
    // while 175 is not. Forcing the window makes the same 250 valid with the up flag clear. One
    // strategy object takes the whole table, so 250 after 180 also shows that the up flag does not
    // linger.
    const Case cases[] = {
        { 0, 300.0F, false, true, false },
        { 0, 45.0F, false, true, false },
        { 0, 180.0F, false, true, true },
        { 0, 250.0F, false, false, false },
        { 1000, 300.0F, false, false, false },
        { 1000, 10.0F, false, true, false },
        { 1000, 176.0F, false, true, true },
        { 1000, 175.0F, false, false, false },
        { 0, 250.0F, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " rpm at " + std::to_string(c.angle));
        CPresserFootSample sample;
        sample.speed = c.speed;
        sample.shaftAngle = c.angle;
        sample.forcedWindow = c.forced;
        sample.footPosition = 2.5F;
        CFabricThicknessResult result;
        strategy.calculate(sample, result);
        EXPECT_EQ(result.valid, c.valid);
        EXPECT_EQ(strategy.getWindow().mUpWindow, c.up);
    }
}

TEST_F(StrategyTest, OnlyDifferencesInsideTheBoundsAreStoredAndASixthPairDropsTheOldest)
{
    CPCSFabricThicknessStratConstant strategy;
    configure(strategy);
    auto& estimator = strategy.getEstimator();
    struct Case {
        float difference;
        bool stored;
    };
    EXPECT_FLOAT_EQ(estimator.mLowerBound, -0.16F);
    EXPECT_FLOAT_EQ(estimator.mUpperBound, 1.21F);
    // The bounds themselves are excluded. These cases take them from the fields because
    // EXPECT_FLOAT_EQ tolerates small rounding, and a literal could land just inside.
    for (const Case& c : { Case { estimator.mLowerBound, false }, Case { -0.15F, true }, Case { 1.2F, true },
             Case { estimator.mUpperBound, false }, Case { 0.0F, true } }) {
        SCOPED_TRACE(c.difference);
        // The down position comes first; the up position completes the pair, and only then is the
        // difference tested and the result meaningful.
        estimator.addPair(0.0F, false);
        EXPECT_EQ(estimator.addPair(c.difference, true), c.stored);
    }
    // Three pairs are held by now: -0.15, 1.2 and 0.0. Adding 0.5, 0.6 and 0.7 would make six, so
    // -0.15 is dropped and 1.2 moves to the front.
    for (int i = 0; i < 3; ++i) {
        estimator.addPair(2.0F, false);
        estimator.addPair(2.5F + 0.1F * static_cast<float>(i), true);
    }
    ASSERT_EQ(estimator.mPairs.size(), 5u);
    EXPECT_FLOAT_EQ(estimator.mPairs.front().difference, 1.2F);
    EXPECT_FLOAT_EQ(estimator.mPairs.back().upPosition, 2.7F);
}

TEST_F(StrategyTest, RegulationWithTooFewPairsUsesTheDefaultLiftAndDeadBand)
{
    CPCSFabricThicknessStratRegulation strategy;
    configure(strategy);
    EXPECT_FLOAT_EQ(strategy.getEstimator().getExpectedLift(), 1.05F);
    EXPECT_FLOAT_EQ(strategy.getEstimator().getDeadBand(), 1.05F);
    CPresserFootSample sample;
    sample.shaftAngle = 300.0F;
    sample.footPosition = 2.0F;
    CFabricThicknessResult result;
    strategy.calculate(sample, result);
    // Up 1.05 + 2.0 + 1.5 above the reference: 1.5 beyond the lift, 0.45 beyond the band.
    sample.shaftAngle = 180.0F;
    sample.footPosition = 4.55F;
    strategy.calculate(sample, result);
    EXPECT_FLOAT_EQ(result.referenceThickness, 2.0F);
    // Lift and dead band both come off the measured rise before the rest is added to the
    // reference: 4.55 - 2.0 = 2.55, less 1.05 twice leaves 0.45, and 2.0 + 0.45 = 2.45.
    EXPECT_NEAR(result.currentThickness, 2.45F, 1e-5);
}

TEST_F(StrategyTest, FloatingAtSpeedKeepsTheCurrentThicknessWhileTheFeedDogIsDown)
{
    CPCSFabricThicknessStratFloating strategy;
    configure(strategy);
    CPresserFootSample sample;
    sample.shaftAngle = 300.0F;
    sample.footPosition = 2.0F;
    CFabricThicknessResult result;
    strategy.calculate(sample, result);
    sample.speed = 500;
    sample.shaftAngle = 20.0F;
    sample.footPosition = 3.0F;
    // At 500 rpm, 20 degrees counts as down. The new 3.0 therefore becomes the reference, while
    // the current thickness stays at the 2.0 of the standstill sample.
    strategy.calculate(sample, result);
    EXPECT_FLOAT_EQ(result.currentThickness, 2.0F);
    EXPECT_FLOAT_EQ(result.referenceThickness, 3.0F);
}

TEST_F(StrategyTest, AMinimalPairCountBelowTwoIsRefused)
{
    CPCSFabricThicknessStratRegulation strategy;
    CPCSFabricThicknessStratRegulation defaults;
    // The refusal does not fail the read, which configure() asserts to succeed. The stored 1 gives
    // way to 5, and one line is traced.
    configure(strategy, with(xmlOf(defaults), "ElastAverageCountMinimal", "1"));
    EXPECT_EQ(strategy.getBaseConfig().mElastAverageCountMinimal, 5);
    EXPECT_EQ(takeLines().size(), 1u);
}

// ---- pressure setting

TEST_F(StrategyTest, EachVariantLimitsTheSetPressureInItsOwnWay)
{
    CPCSPressureSettingStratConstant constant;
    CPCSPressureSettingStratFloating floating;
    CPCSPressureSettingStratRegulation regulation;
    configure(constant);
    configure(floating);
    configure(regulation);
    struct Case {
        CBasePressureSetting* strategy;
        std::int32_t set;
        std::int32_t required;
    };
    // Regulation clamps at both ends, 3000 and 22000. Constant has only the upper limit, so 1000
    // passes through. Floating gives 3203 for 1000 and for 20000 alike, so its result does not
    // depend on the set pressure.
    for (const Case& c : { Case { &regulation, 2000, 3000 }, Case { &regulation, 25000, 22000 },
             Case { &regulation, 8000, 8000 }, Case { &constant, 1000, 1000 }, Case { &constant, 30000, 22000 },
             Case { &floating, 1000, 3203 }, Case { &floating, 20000, 3203 } }) {
        SCOPED_TRACE(std::string(c.strategy->getStrategyName()) + " " + std::to_string(c.set));
        CPressureSettingInput input;
        input.setPressure = c.set;
        std::int32_t pressure = 0;
        c.strategy->calculate(input, pressure);
        EXPECT_EQ(pressure, c.required);
    }
}

TEST_F(StrategyTest, ASpringRateBeyondAllRangeLimitsTheFloatingPressure)
{
    CPCSPressureSettingStratFloating floating;
    configure(floating);
    // The rate is still a finite float, but the pressure worked out from it is far beyond the
    // int32 range. A plain cast would be undefined there; the conversion has to stop at the
    // largest value.
    announce(PARI::ZEL_PFP_SPRING_RATE, new PARI::CVariant(1.0e30F));
    std::int32_t pressure = 0;
    floating.calculate(CPressureSettingInput(), pressure);
    EXPECT_EQ(pressure, std::numeric_limits<std::int32_t>::max());
}

TEST_F(StrategyTest, TheCorrectionTableInterpolatesBetweenItsPoints)
{
    CBasePressureSetting::CThicknessCorrection table;
    table.mPoints.push_back(new CBasePressureSetting::CThicknessCorrection::CThicknToPressurePoint(1.0F, 0));
    EXPECT_EQ(table.correctionAt(2.0F), 0);
    table.mPoints.push_back(new CBasePressureSetting::CThicknessCorrection::CThicknToPressurePoint(3.0F, 1000));
    // At 2.0, halfway from 1.0 to 3.0, the result is half of 1000. Outside the points the nearer
    // end value holds, with no extrapolation: 0.5 gives 0 and 4.0 gives 1000.
    for (auto [thickness, correction] : { std::pair { 2.0F, 500 }, std::pair { 0.5F, 0 }, std::pair { 4.0F, 1000 },
             std::pair { 3.0F, 1000 }, std::pair { 1.0F, 0 } }) {
        SCOPED_TRACE(thickness);
        EXPECT_EQ(table.correctionAt(thickness), correction);
    }
}

TEST_F(StrategyTest, TheStoredTableIsReadAndAddedAtTheReferenceThickness)
{
    CPCSPressureSettingStratConstant strategy;
    CPCSPressureSettingStratConstant defaults;
    defaults.getCorrection().mPoints.push_back(
        new CBasePressureSetting::CThicknessCorrection::CThicknToPressurePoint(1.0F, 0));
    defaults.getCorrection().mPoints.push_back(
        new CBasePressureSetting::CThicknessCorrection::CThicknToPressurePoint(3.0F, 1000));
    configure(strategy, xmlOf(defaults));
    ASSERT_EQ(strategy.getCorrection().mPoints.size(), 2u);
    CPressureSettingInput input;
    input.setPressure = 8000;
    // The table is entered with the reference thickness; the current thickness is left at its
    // default. Halfway between the points the correction is 500, and 8000 + 500 = 8500.
    input.referenceThickness = 2.0F;
    std::int32_t pressure = 0;
    strategy.calculate(input, pressure);
    EXPECT_EQ(pressure, 8500);
}

// Corrections at the ends of the 32-bit range neither wrap nor overflow.
TEST_F(StrategyTest, StoredCorrectionsOfAnySizeSaturate)
{
    CPCSPressureSettingStratConstant strategy;
    CPCSPressureSettingStratConstant defaults;
    for (auto [thickness, correction] : { std::pair { 1.0F, std::numeric_limits<std::int32_t>::min() },
             std::pair { 3.0F, std::numeric_limits<std::int32_t>::max() } })
        defaults.getCorrection().mPoints.push_back(
            new CBasePressureSetting::CThicknessCorrection::CThicknToPressurePoint(thickness, correction));
    configure(strategy, xmlOf(defaults));
    // At 2.0 the midpoint of the two extremes is -0.5, and 8000 comes out as 7999. At 4.0 the
    // largest correction plus 8000 would wrap to a negative number; saturated, it meets the upper
    // limit of 22000. At 0.5 the smallest correction less 8000 stays at the int32 minimum, which
    // shows because Constant has no lower limit.
    const struct {
        float thickness;
        std::int32_t set;
        std::int32_t required;
    } cases[]
        = { { 2.0F, 8000, 7999 }, { 4.0F, 8000, 22000 }, { 0.5F, -8000, std::numeric_limits<std::int32_t>::min() } };
    for (const auto& [thickness, set, required] : cases) {
        SCOPED_TRACE(thickness);
        CPressureSettingInput input;
        input.setPressure = set;
        input.referenceThickness = thickness;
        std::int32_t pressure = 0;
        strategy.calculate(input, pressure);
        EXPECT_EQ(pressure, required);
    }
}

TEST_F(StrategyTest, TheWindowAveragesTheLastSmoothingCountPressuresAndStartEmptiesIt)
{
    CPCSPressureSettingStratConstant strategy;
    CPCSPressureSettingStratConstant defaults;
    configure(strategy, with(xmlOf(defaults), "SmoothingCount", "3"));
    std::vector<std::int32_t> out;
    // The average runs over what has arrived so far: 3000, then 9000 / 2 = 4500, then 18000 / 3 =
    // 6000. The fourth value pushes out the 3000, giving 24000 / 3 = 8000.
    for (std::int32_t set : { 3000, 6000, 9000, 9000 }) {
        CPressureSettingInput input;
        input.setPressure = set;
        std::int32_t pressure = 0;
        strategy.calculate(input, pressure);
        out.push_back(pressure);
    }
    EXPECT_EQ(out, (std::vector<std::int32_t> { 3000, 4500, 6000, 8000 }));
    // Had the window survived the start, the next result would be (9000 + 9000 + 1000) / 3 = 6333
    // and not 1000.
    strategy.start();
    CPressureSettingInput input;
    input.setPressure = 1000;
    std::int32_t pressure = 0;
    strategy.calculate(input, pressure);
    EXPECT_EQ(pressure, 1000);
}

TEST_F(StrategyTest, ASmoothingCountBelowOneIsRefused)
{
    CPCSPressureSettingStratConstant strategy;
    CPCSPressureSettingStratConstant defaults;
    configure(strategy, with(xmlOf(defaults), "SmoothingCount", "0"));
    // With a count of 1 the average is the latest pressure itself, so a refused 0 amounts to no
    // smoothing and the strategy can still run.
    EXPECT_EQ(strategy.getBaseConfig().mSmoothingCount, 1);
    EXPECT_EQ(takeLines().size(), 1u);
}

// ---- pressure controller

class ControllerTest : public StrategyTest {
protected:
    // Thickness 2 mm, stepper at 0, 8000 mN required.
    static CPressureControllerInput example()
    {
        CPressureControllerInput input;
        input.currentThickness = input.referenceThickness = 2.0F;
        input.requiredPressure = 8000;
        return input;
    }
    template <class T> float run(T& controller, const CPressureControllerInput& input)
    {
        float position = 0.0F;
        onThread([&] { controller.calculate(input, position); });
        return position;
    }
    static void driveState(std::int32_t state)
    {
        UMSI::CMsgUMSDriveState::Sender sender;
        sender.send(state);
        oxf::test::settle();
    }
};

TEST_F(ControllerTest, TheExampleGivesTheSpringsForceAndTheDeviation)
{
    CPCSPressureControllerStratConstant controller;
    configure(controller);
    const float position = run(controller, example());
    // The spring gives 3.0 + 0.635 * 2.0 = 4.27, which leaves 8.0 - 4.27 = 3.73 missing. Divided
    // by the rate, 3.73 / 0.635 = 5.874 of travel. A tenth of that is taken off the stepper
    // position 0, so too little pressure moves the position down.
    EXPECT_NEAR(controller.mPressureOnFabric, 4.27F, 1e-5);
    EXPECT_NEAR(controller.mPressureRequired, 8.0F, 1e-5);
    EXPECT_NEAR(controller.mDeviationPressure, 3.73F, 1e-5);
    EXPECT_NEAR(controller.mDeviationDistance, 5.874F, 1e-3);
    EXPECT_NEAR(position, -0.5874F, 1e-4);
}

TEST_F(ControllerTest, NoRegulationWhileTheStepperIsBusyOrTheRunningDriveIsOutsideTheWindow)
{
    CPCSPressureControllerStratConstant controller;
    configure(controller);
    CPressureControllerInput input = example();
    // A start other than 0 tells a held position from an output that was merely left at 0.
    input.stepperPosition = 1.5F;
    input.stepperBusy = true;
    EXPECT_FLOAT_EQ(run(controller, input), 1.5F);
    EXPECT_FLOAT_EQ(controller.mDistanceCorrection, 0.0F);

    input.stepperBusy = false;
    // State 1 with no window reached yet holds the position, although the stepper is now free.
    driveState(1);
    EXPECT_FLOAT_EQ(run(controller, input), 1.5F);
    // Inside the window the controller regulates again: 1.5 - 0.5874 is about 0.91.
    window("FFY_Enable", true);
    EXPECT_LT(run(controller, input), 1.5F);
    window("FFY_Enable", false);
    // Leaving the window matters only with the drive in state 1. Back in state 0 the controller
    // regulates although the window was left just before.
    driveState(0);
    EXPECT_LT(run(controller, input), 1.5F);
}

TEST_F(ControllerTest, TheConstantControllerHasADeadZoneAndNoLimit)
{
    CPCSPressureControllerStratConstant controller;
    configure(controller);
    auto& calculation = controller.getCalculation();
    // A deviation of 0.5 falls in the dead zone. Beyond it a tenth of the whole deviation is
    // returned, so 2.0 gives 0.2, and -50.0 gives -5.0 uncapped.
    EXPECT_FLOAT_EQ(calculation.calculateCorrection(0.5F, 0), 0.0F);
    EXPECT_FLOAT_EQ(calculation.calculateCorrection(2.0F, 0), 0.2F);
    EXPECT_FLOAT_EQ(calculation.calculateCorrection(-50.0F, 0), -5.0F);
}

TEST_F(ControllerTest, ThePidResultIsLimitedAndTheIntegralWindsUpOnlyInsideItsLevels)
{
    CPCSPressureControllerStratFloating floating;
    CPCSPressureControllerStratRegulation regulation;
    configure(floating);
    configure(regulation);
    CPIDCalculation& pid = floating.getCalculation();
    // The proportional factor 0.77 turns this deviation into 5.0, which the limit cuts to 2.99;
    // the sign is kept in the next line.
    EXPECT_FLOAT_EQ(pid.calculateCorrection(5.0F / 0.77F, 0), 2.99F);
    EXPECT_FLOAT_EQ(pid.calculateCorrection(-5.0F / 0.77F, 0), -2.99F);
    // First sample: no derivative, no change of the integral.
    pid.resetController();
    EXPECT_FLOAT_EQ(pid.calculateCorrection(0.5F, 0), 0.77F * 0.5F);
    EXPECT_FLOAT_EQ(pid.mIntegral, 0.0F);
    pid.calculateCorrection(0.5F, 1000000);
    EXPECT_FLOAT_EQ(pid.mIntegral, 0.011F * 0.5F);
    // Floating clears its integral at 0.99 though it wound up at 0.5: a large deviation is left to
    // the other terms.
    pid.calculateCorrection(0.99F, 1000000);
    EXPECT_FLOAT_EQ(pid.mIntegral, 0.0F);

    CPIDCalculation& band = regulation.getCalculation();
    band.calculateCorrection(0.5F, 1000000);
    EXPECT_GT(band.mIntegral, 0.0F);
    // Regulation also has a lower level: 0.099 is small enough to clear what 0.5 had built up.
    band.calculateCorrection(0.099F, 1000000);
    EXPECT_FLOAT_EQ(band.mIntegral, 0.0F);
}

// ---- the data folder

TEST_F(StrategyTest, TheRunFoldersStrategiesReadAtTheirDefaults)
{
    registerStrategies();
    for (const auto& [name, set] : CPCSStrategyRegistry::getInstance().getSets()) {
        // The three getters return different interface types; the casts give the list the one
        // element type it needs.
        for (PCSI::IPCS* strategy :
            { static_cast<PCSI::IPCS*>(set->getFabricThickness()), static_cast<PCSI::IPCS*>(set->getPressureSetting()),
                static_cast<PCSI::IPCS*>(set->getPressureController()) }) {
            auto& object = dynamic_cast<CBasePCSStrategy&>(*strategy);
            SCOPED_TRACE(object.getClassName());
            // Taken before the read, so it is the object's own state that the record from the
            // folder is compared with. Any value that differs between the two shows up in the
            // final text comparison.
            const std::string defaults = xmlOf(object);
            mPersistence->stored[object.getClassName()]
                = AXES::test::recordOf(object.getClassName() + std::string("1.xml"));
            bool read = false;
            onThread([&] { read = strategy->readConfiguration(); });
            EXPECT_TRUE(read);
            EXPECT_EQ(xmlOf(object), defaults);
        }
    }
}

} // namespace
