/*
 * Builds expressions of the network through the factory, feeds them from test inputs and checks
 * the values they give. As a rule make() creates the expression, wire() hangs a test input under
 * each role and links the namespace, and the test then sets inputs and reads getValue(). Timed
 * expressions also need a published tick, a moved clock or both before the read. The namespace is
 * shared fixture state: several table tests swap it for a fresh one between cases, and it has to
 * go through onThread before the base fixture is torn down.
 */
#include "io/pfe/cexpressionfactory.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/pfe/clogicexpressions.h"
#include "io/pfe/ctimedexpressions.h"
#include "io/pfe/ctypeditems.h"
#include "io/testing/pfetestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace PFE::test {
namespace {

    using namespace std::chrono_literals;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    // Counts how often it is computed.
    class CReadCounter : public CExpression {
    public:
        const char* getClassName() const override { return "ReadCounter"; }
        void resolveOperands() override {}
        double calculate() override
        {
            ++reads;
            return 1.0;
        }
        int reads = 0;
    };

    class NetworkTest : public PfeTest {
    protected:
        void TearDown() override
        {
            onThread([this] { mNames.reset(); });
            PfeTest::TearDown();
        }
        // A class of the factory, made where the network's receivers live.
        CExpression* make(const char* className)
        {
            CExpression* expression = create(className);
            // An ASSERT macro cannot be used in a method that returns a value, so a null from the
            // factory fails the test here but still reaches the caller.
            EXPECT_NE(expression, nullptr) << className;
            return expression;
        }
        // The expression with test inputs under the roles, linked.
        std::vector<CTestInput*> wire(CExpression* expression, const std::vector<std::string>& roles)
        {
            // Index i of the result is the input under roles[i], which is how the tests address
            // them.
            std::vector<CTestInput*> inputs;
            for (const std::string& role : roles) {
                inputs.push_back(new CTestInput());
                expression->addExpression(role, inputs.back());
            }
            mNames->add("x", expression);
            mNames->link();
            return inputs;
        }
        static void tick() { CMsgPFETick::channel().publish(CMsgPFETick::create(true)); }

        std::unique_ptr<CExpressionNamespace> mNames = std::make_unique<CExpressionNamespace>();
    };

    // The order of the roles is a contract: the values of a case are matched to them by index, and
    // the first role is the one that settles the result in the gate test.
    const std::map<std::string, std::vector<std::string>> kRoles = {
        { "Condition", { "Condition", "TrueValue", "FalseValue" } },
        { "Conjunction", { "InputA", "InputB" } },
        { "Disjunction", { "InputA", "InputB" } },
        { "Maximum", { "InputA", "InputB" } },
        { "Minimum", { "InputA", "InputB" } },
        { "Division", { "Dividend", "Divisor" } },
        { "DigitalToFloatingConversion", { "DigitalValue", "Denominator" } },
        { "FloatingToDigitalConversion", { "FloatingValue", "Denominator" } },
        { "FloatingToABSignalConversion", { "FloatingValue", "Denominator" } },
        { "Multiplication", { "FactorA", "FactorB" } },
        { "Negation", { "Input" } },
        { "Sinus", { "Input" } },
    };

    TEST_F(NetworkTest, GatesConversionsAndArithmetic)
    {
        struct CCase {
            const char* className;
            std::vector<double> in;
            double expected;
        };
        const double inf = std::numeric_limits<double>::infinity();
        // The gates take NaN, 2 and -3 as true, and Negation has no tolerance: 1e-20 already gives
        // 0. Maximum and Minimum give the second operand when the comparison fails, so { NaN, 3 }
        // gives 3 while { 3, NaN } gives NaN for Maximum. The conversion to digital drops whole
        // turns and keeps the sign: 1.37 with 100 gives 37, and -0.01 gives -1. Sinus takes 1 as a
        // full turn and gives half the sine, so 0.25 gives 0.5.
        const CCase cases[] = {
            { "Condition", { 1, 5, 7 }, 5 },
            { "Condition", { 0, 5, 7 }, 7 },
            { "Condition", { kNaN, 5, 7 }, 5 },
            { "Conjunction", { kNaN, 1 }, 1 },
            { "Conjunction", { 1, 0 }, 0 },
            { "Conjunction", { 2, -3 }, 1 },
            { "Disjunction", { 0, 0 }, 0 },
            { "Disjunction", { 0, 2 }, 1 },
            { "Disjunction", { kNaN, 0 }, 1 },
            { "Maximum", { kNaN, 3 }, 3 },
            { "Maximum", { 3, kNaN }, kNaN },
            { "Maximum", { 2, 5 }, 5 },
            { "Minimum", { kNaN, 3 }, 3 },
            { "Minimum", { 2, 5 }, 2 },
            { "Division", { 6, 3 }, 2 },
            { "Division", { 1, 0 }, inf },
            { "DigitalToFloatingConversion", { 37, 100 }, 0.37 },
            { "FloatingToDigitalConversion", { 0.37, 100 }, 37 },
            { "FloatingToDigitalConversion", { 1.37, 100 }, 37 },
            { "FloatingToDigitalConversion", { -0.01, 100 }, -1 },
            { "FloatingToABSignalConversion", { 0.37, 100 }, 1 },
            { "Multiplication", { 3, 4 }, 12 },
            { "Negation",
                {
                    0,
                },
                1 },
            { "Negation", { 1e-20 }, 0 },
            { "Sinus", { 0.25 }, 0.5 },
            { "Sinus", { 0.5 }, 0 },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.className + (" " + std::to_string(c.in[0])));
            onThread([this] { mNames = std::make_unique<CExpressionNamespace>(); });
            CExpression* expression = make(c.className);
            // Stops the whole test, because wire() would call into a null expression.
            ASSERT_NE(expression, nullptr);
            std::vector<CTestInput*> inputs = wire(expression, kRoles.at(c.className));
            // From a value apart, so that even a tiny one is a change.
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                inputs[i]->set(12345.0);
                inputs[i]->set(c.in[i]);
            }
            const double value = expression->getValue();
            // NaN equals nothing and the difference of two infinities is NaN, so neither suits a
            // check by distance and each has a branch of its own.
            if (std::isnan(c.expected))
                EXPECT_TRUE(std::isnan(value)) << value;
            else if (std::isinf(c.expected))
                EXPECT_EQ(value, c.expected);
            else
                EXPECT_NEAR(value, c.expected, 1e-12);
        }
    }

    // The first input settles the result: 0 for Conjunction, 1 for Disjunction, and 0 for
    // Condition, which then picks its third role. The counter sits under the second role, so a
    // needless read raises its count.
    TEST_F(NetworkTest, AFalseFirstInputLeavesTheSecondUnread)
    {
        for (const char* className : { "Conjunction", "Disjunction", "Condition" }) {
            SCOPED_TRACE(className);
            onThread([this] { mNames = std::make_unique<CExpressionNamespace>(); });
            CExpression* gate = make(className);
            auto* first = new CTestInput();
            auto* counter = new CReadCounter();
            gate->addExpression(kRoles.at(className)[0], first);
            gate->addExpression(kRoles.at(className)[1], counter);
            if (kRoles.at(className).size() == 3)
                gate->addExpression(kRoles.at(className)[2], new CTestInput());
            mNames->add("gate", gate);
            mNames->link();
            // Linking leaves every expression marked: a read would compute it.
            first->stored = std::string(className) == "Disjunction" ? 1.0 : 0.0;
            // Linking may have computed the counter already, so the count is a baseline and is not
            // expected to be 0.
            const int before = counter->reads;
            gate->calculate();
            EXPECT_EQ(counter->reads, before);
        }
    }

    // A reference reads through to the expression it names, here 25 from the text 2.5e1. An
    // unknown name is a fault of the network and not an assertion: the reference gives 0 and the
    // namespace counts one fault.
    TEST_F(NetworkTest, ConstantsAndReferences)
    {
        CExpression* constant = make("ConstantExpression");
        constant->addAttribute("Value", "Float", "2.5e1");
        mNames->add("k", constant);
        CExpression* reference = make("ExpressionReference");
        reference->addAttribute("ReferencedExpression", "Reference", "k");
        mNames->add("r", reference);
        CExpression* dangling = make("ExpressionReference");
        dangling->addAttribute("ReferencedExpression", "Reference", "nobody");
        mNames->add("z", dangling);
        mNames->link();
        EXPECT_DOUBLE_EQ(reference->getValue(), 25.0);
        EXPECT_DOUBLE_EQ(dangling->getValue(), 0.0);
        EXPECT_TRUE(takeAssertions().empty());
        EXPECT_EQ(mNames->getFaultCount(), 1u) << "the unknown name";
    }

    TEST_F(NetworkTest, TheFlipflopTakesDataOnRisingEdgesFromZeroAndSetWins)
    {
        CExpression* flipflop = make("DFlipflop");
        auto in = wire(flipflop, { "InputClock", "InputData", "InputNotReset", "InputNotSet" });
        CTestInput& clock = *in[0];
        CTestInput& data = *in[1];
        CTestInput& notReset = *in[2];
        CTestInput& notSet = *in[3];
        // Reset and set are active low, so both are held at 1 while the clock is tested.
        notReset.set(1);
        notSet.set(1);
        data.set(1);
        clock.set(1);
        EXPECT_DOUBLE_EQ(flipflop->getValue(), 1.0);
        data.set(0);
        clock.set(1);
        EXPECT_DOUBLE_EQ(flipflop->getValue(), 1.0) << "the clock stays high";
        // A clock of 0.5 counts as high already; an edge has to start from 0.
        clock.set(0.5);
        clock.set(1);
        EXPECT_DOUBLE_EQ(flipflop->getValue(), 1.0) << "0.5 to 1 is no edge";
        clock.set(0);
        clock.set(1);
        EXPECT_DOUBLE_EQ(flipflop->getValue(), 0.0);
        // With both active, set gives 1. Once set is released, the reset that is still active
        // pulls the output to 0.
        notReset.set(0);
        notSet.set(0);
        EXPECT_DOUBLE_EQ(flipflop->getValue(), 1.0) << "set wins over reset";
        notSet.set(1);
        EXPECT_DOUBLE_EQ(flipflop->getValue(), 0.0);
    }

    // Values lie on a circle of length 1 and the step is the shorter way round: 0 to 0.95 gives
    // 0.95 - 1 = -0.05, and 0.95 to 0.05 gives -0.9 + 1 = 0.1.
    TEST_F(NetworkTest, TheDerivationGivesTheWrappedStepAndFallsBackAfterItsTimeOut)
    {
        CExpression* derivation = make("Derivation");
        // Makes five ticks of 10 ms. The test does not move the clock itself, so the time-out is
        // measured in ticks.
        derivation->addAttribute("TimeOut", "Float", "0.05");
        CTestInput& input = *wire(derivation, { "Input" })[0];
        input.set(0.95);
        EXPECT_NEAR(derivation->getValue(), -0.05, 1e-12) << "from 0, the shorter way";
        input.set(0.05);
        EXPECT_NEAR(derivation->getValue(), 0.1, 1e-12);
        for (int i = 0; i < 4; ++i)
            tick();
        oxf::test::settle();
        EXPECT_NEAR(derivation->getValue(), 0.1, 1e-12) << "4 of 5 ticks";
        tick();
        oxf::test::settle();
        EXPECT_DOUBLE_EQ(derivation->getValue(), 0.0);
    }

    // A time-out too large for a tick count, or NaN, must act as endless and not turn into a small
    // or negative count. A negative one is over at the first tick.
    TEST_F(NetworkTest, ADerivationWithAHugeOrNaNTimeOutNeverFallsBackAndANegativeOneFallsBackAtEveryTick)
    {
        for (const char* timeOut : { "1e300", "nan", "-1e300" }) {
            SCOPED_TRACE(timeOut);
            CExpression* derivation = make("Derivation");
            derivation->addAttribute("TimeOut", "Float", timeOut);
            CTestInput& input = *wire(derivation, { "Input" })[0];
            input.set(0.2);
            // The read makes the expression take in 0.2, so the next step is 0.3 - 0.2 = 0.1.
            derivation->getValue();
            input.set(0.3);
            EXPECT_NEAR(derivation->getValue(), 0.1, 1e-12);
            tick();
            oxf::test::settle();
            const bool negative = timeOut[0] == '-';
            EXPECT_NEAR(derivation->getValue(), negative ? 0.0 : 0.1, 1e-12)
                << "a time-out below 0 falls back at every tick";
        }
    }

    // A pulse starts on a falling NotA while B and NotReset are 1. Time is in seconds, and the
    // tick has to come after more than that: at 2000 ms the value is still 1, at 2020 ms it is 0.
    TEST_F(NetworkTest, TheMonoflopHoldsItsPulseALittleOverItsTimeAndResetCutsIt)
    {
        CExpression* monoflop = make("Monoflop");
        monoflop->addAttribute("Time", "UnsignedInteger", "2");
        auto in = wire(monoflop, { "InputB", "InputNotA", "InputNotReset" });
        CTestInput& b = *in[0];
        CTestInput& notA = *in[1];
        CTestInput& notReset = *in[2];
        b.set(1);
        notReset.set(1);
        notA.set(1);
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 0.0);
        notA.set(0);
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 1.0) << "a falling NotA triggers";
        oxf::test::advance(2000ms);
        tick();
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 1.0);
        oxf::test::advance(20ms);
        tick();
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 0.0) << "just over 2 s";

        notA.set(1);
        notA.set(0);
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 1.0);
        // Reset cuts the output without a tick, and releasing it must not bring back the rest of
        // the pulse.
        notReset.set(0);
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 0.0) << "reset at once";
        notReset.set(1);
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 0.0) << "released, no new trigger";
        // The pulse's time ran on: a trigger after its end starts afresh.
        oxf::test::advance(2100ms);
        tick();
        notA.set(1);
        notA.set(0);
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 1.0);
    }

    // 2^32 µs are about 4295 s. A pulse time cut to 32 bits would shrink from 5000 s to about 705
    // s and fail the check at 4400 s; an elapsed time cut that way would read about 805 s at 5100
    // s and keep the pulse up.
    TEST_F(NetworkTest, ALongPulseDoesNotWrapItsTime)
    {
        CExpression* monoflop = make("Monoflop");
        monoflop->addAttribute("Time", "UnsignedInteger", "5000");
        auto in = wire(monoflop, { "InputB", "InputNotA", "InputNotReset" });
        in[0]->set(1);
        in[2]->set(1);
        in[1]->set(1);
        in[1]->set(0);
        // Past the 32-bit µs range (71 minutes) but within the pulse.
        oxf::test::advance(std::chrono::milliseconds(4400000));
        tick();
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 1.0);
        oxf::test::advance(std::chrono::milliseconds(700000));
        tick();
        EXPECT_DOUBLE_EQ(monoflop->getValue(), 0.0);
    }

    // A tick adds the input times 0.01 s; whole turns are dropped and the sign is kept. For 150
    // that is 0.2 + 1.5 = 1.7, which gives 0.7; for -150 it is 0.2 - 1.5 = -1.3, which gives -0.3;
    // for 10 it is 0.2 + 0.1 = 0.3.
    TEST_F(NetworkTest, TheRotorIntegratesItsInputOnceATick)
    {
        struct CCase {
            double input;
            double expected;
        };
        for (const CCase c : { CCase { 150, 0.7 }, CCase { -150, -0.3 }, CCase { 10, 0.3 } }) {
            SCOPED_TRACE(c.input);
            onThread([this] { mNames = std::make_unique<CExpressionNamespace>(); });
            CExpression* rotor = make("Rotor");
            rotor->addAttribute("InitialValue", "Float", "0.2");
            CTestInput& input = *wire(rotor, { "Input" })[0];
            input.set(c.input);
            tick();
            EXPECT_DOUBLE_EQ(rotor->getValue(), 0.2) << "the first tick only takes the time";
            tick();
            EXPECT_NEAR(rotor->getValue(), c.expected, 1e-12);
        }
    }

    // Time is in milliseconds here, where Monoflop takes seconds. A new number needs more than
    // Time to pass: after exactly 1000 ms the old one stays, 1 ms later it is replaced.
    TEST_F(NetworkTest, RandomNumbersKeepForTheirTimeAndAre32BitsOf15BitDraws)
    {
        CExpression* random = make("Random");
        random->addAttribute("Time", "UnsignedInteger", "1000");
        wire(random, {});
        oxf::test::advance(1001ms);
        tick();
        const double first = random->getValue();
        EXPECT_NE(first, 0.0);
        oxf::test::advance(1000ms);
        tick();
        EXPECT_DOUBLE_EQ(random->getValue(), first) << "exactly 1 s later";
        oxf::test::advance(1ms);
        tick();
        const double second = random->getValue();
        EXPECT_NE(second, first);

        // The composition of three 15-bit draws seeded with the time.
        CRand15 generator(static_cast<std::uint32_t>(emulatorTimeUs()));
        // The seed matches the expression's because the clock has not moved since the tick. The
        // order of the draws counts: the two low bits of the first become bits 30 and 31, the
        // second fills bits 15 to 29 and the third bits 0 to 14.
        const std::uint32_t r1 = generator.next();
        const std::uint32_t r2 = generator.next();
        const std::uint32_t r3 = generator.next();
        EXPECT_LE(std::max({ r1, r2, r3 }), 0x7FFFu);
        EXPECT_DOUBLE_EQ(second, static_cast<double>(((r1 % 4) << 30) | (r2 << 15) | r3));
    }

    TEST_F(NetworkTest, TheTypedItemsAnnounceTheirType)
    {
        // An input item and an output item of the same kind share a number.
        const std::map<std::string, std::uint32_t> types = {
            { "BinaryInputItem", 0 },
            { "FloatingInputItem", 1 },
            { "RoundInputItem", 2 },
            { "BinaryOutputItem", 0 },
            { "FloatingOutputItem", 1 },
            { "RoundOutputItem", 2 },
        };
        for (const auto& [name, type] : types) {
            CExpression* expression = make(name.c_str());
            EXPECT_EQ(dynamic_cast<CItem*>(expression)->getItemType(), type) << name;
            // These expressions never enter the namespace, so the test deletes them itself, on the
            // thread they were made on.
            onThread([expression] { delete expression; });
        }
    }

} // namespace
} // namespace PFE::test
