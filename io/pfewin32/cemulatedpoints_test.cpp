/*
 * Drives emulated IO points through a small expression network and checks what comes out at the
 * other end. Input points take their value from a test input and are read through the IOPI
 * interfaces; output points are written through those interfaces and read back as expressions. A
 * test adds its points to mNames first and then calls link(), which connects the expressions and
 * registers the points, so that mPoints finds them by point id. Further tests cover interrupt
 * callbacks, which run inside the update that set the input, and second names for a point, with
 * the faults that wrong names cause.
 */
#include "io/iopi/ianaloginput.h"
#include "io/iopi/ianalogoutput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/pfe/cexpressionfactory.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/testing/pfetestsupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace PFE::test {
namespace {

    using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

    class CCountingCB : public IOPI::IInterruptCB {
    public:
        void onInterrupt() override { ++calls; }
        int calls = 0;
    };

    // Holds the network under test. Points have to be added before link(), because the lookups by
    // point id find what link() has registered.
    class PointsTest : public PfeTest {
    protected:
        // The network is destroyed on the thread where its receivers live, and before the base
        // fixture tears down. A test may already have reset mNames itself; the second reset then
        // does nothing.
        void TearDown() override
        {
            onThread([this] { mNames.reset(); });
            PfeTest::TearDown();
        }
        // An expression of the factory with its attributes ("Type:Value"), made
        // on the thread where the network's receivers live.
        CExpression* make(const char* className, Attributes attributes = {})
        {
            CExpression* expression = create(className);
            EXPECT_NE(expression, nullptr) << className;
            // EXPECT_NE records the failure but does not end the test, so callers get a plain test
            // input instead of a null pointer they would dereference.
            if (expression == nullptr)
                return new CTestInput();
            for (const auto& [key, typed] : attributes) {
                const std::string text(typed);
                // The first colon divides the text: "Text:sensor" gives the type "Text" and the
                // value "sensor", and a later colon stays in the value. An entry needs its colon:
                // without one, npos + 1 wraps to 0 and the whole text becomes both type and value.
                const auto colon = text.find(':');
                expression->addAttribute(key, text.substr(0, colon), text.substr(colon + 1));
            }
            return expression;
        }
        // An input point of the class reading a test input.
        CTestInput* inputPoint(const char* className, const char* pointId, Attributes extra = {})
        {
            CExpression* p = make(className,
                { { "Description", "Text:sensor" }, { "RangeMin", "UnsignedInteger:0" },
                    { "RangeMax", "UnsignedInteger:7" } });
            p->addAttribute("PointId", "String", pointId);
            // The extra attributes come after the common ones. Adding a key again replaces its
            // value, as the test with the taken name relies on for "PointId".
            for (const auto& [key, typed] : extra) {
                const std::string text(typed);
                p->addAttribute(key, text.substr(0, text.find(':')), text.substr(text.find(':') + 1));
            }
            // The source hangs in the network as the operand "Value" of the point. The caller
            // keeps the pointer just to set values and must not use it once mNames is gone.
            auto* source = new CTestInput();
            p->addExpression("Value", source);
            // The expression gets the point id as its name too, so a test can use one string for
            // mNames and for mPoints.
            mNames->add(pointId, p);
            return source;
        }
        // The initial value is given as text and shows before the first write: "12" reads as 12.0
        // right after link(). RangeMax 255 is reported by the point but does not limit a write, as
        // the test that writes 0xFFFFFFFF shows.
        CExpression* outputPoint(const char* className, const char* pointId, const char* initial = "0")
        {
            CExpression* p = make(className,
                { { "Description", "Text:actuator" }, { "RangeMin", "UnsignedInteger:0" },
                    { "RangeMax", "UnsignedInteger:255" } });
            p->addAttribute("PointId", "String", pointId);
            p->addAttribute("InitialValue", "Float", initial);
            mNames->add(pointId, p);
            return p;
        }
        void link() { mNames->link(); }
        IOPI::IDigitalInput* digital(const char* name) { return IOPI::asDigitalInput(mPoints->getIOPoint(name)); }
        // Needs a registered digital input of that name, since the result of digital() is used
        // unchecked. The start value -99 is one that no test expects, so a getValue() that returns
        // true without storing anything is noticed.
        std::int32_t read(const char* name)
        {
            std::int32_t value = -99;
            EXPECT_TRUE(digital(name)->getValue(value));
            return value;
        }

        std::unique_ptr<CExpressionNamespace> mNames = std::make_unique<CExpressionNamespace>();
    };

    // Both input classes must cut off the fraction: 2.9 reads as 2, 0.4 as 0 and -2.9 as -2, where
    // rounding down would give -3.
    TEST_F(PointsTest, ReadsTruncateTheCachedValueTowardZero)
    {
        CTestInput* analog = inputPoint("AnalogInputPoint", "aiSensor");
        CTestInput* plain = inputPoint("DigitalInputPoint", "diSensor");
        link();
        IOPI::IAnalogInput* ai = IOPI::asAnalogInput(mPoints->getIOPoint("aiSensor"));
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->getRangeMax(), 7);
        for (const double value : { 2.9, -2.9, 0.4 }) {
            SCOPED_TRACE(value);
            analog->set(value);
            plain->set(value);
            std::int32_t a = -99;
            EXPECT_TRUE(ai->getValue(a, 5));
            EXPECT_EQ(a, static_cast<std::int32_t>(value));
            EXPECT_EQ(read("diSensor"), static_cast<std::int32_t>(value));
        }
    }

    // With the source steady at 1 a read gives 3 (1 | 2), and steady at 0 it gives 4. A pulse from
    // 0 to 1 and back between two reads gives 30 (2 | 4 | 8 | 16): the 1 is missing as the source
    // is at 0 again, and 8 and 16 are gone at the next read.
    TEST_F(PointsTest, TheThreadPreloadInputLatchesWhatHappenedBetweenReads)
    {
        CTestInput* source = inputPoint("DigitalInputPointThreadPreload", "diPreload");
        link();
        // This read is thrown away: it uses up whatever was latched up to now, so that the next
        // one reports just the two changes below.
        read("diPreload");
        source->set(1.0);
        source->set(0.0);
        EXPECT_EQ(read("diPreload"), 2 | 4 | 8 | 16);
        EXPECT_EQ(read("diPreload"), 4);
        source->set(1.0);
        // Takes the read that still carries the change from 0 to 1; the two after it must show the
        // steady value.
        read("diPreload");
        EXPECT_EQ(read("diPreload"), 1 | 2);
        EXPECT_EQ(read("diPreload"), 1 | 2);
        // Its interrupt callback is taken back as the plain input's is: a
        // change after that calls nothing.
        CCountingCB callback;
        CCountingCB other;
        digital("diPreload")->registerInterruptCB(&callback);
        source->set(0.0);
        EXPECT_EQ(callback.calls, 1);
        // Another callback than the stored one is refused, and the stored one stays registered.
        EXPECT_FALSE(digital("diPreload")->unregisterInterruptCB(&other));
        EXPECT_TRUE(digital("diPreload")->unregisterInterruptCB(&callback));
        EXPECT_TRUE(digital("diPreload")->unregisterInterruptCB(nullptr));
        source->set(1.0);
        EXPECT_EQ(callback.calls, 1);
        EXPECT_TRUE(takeAssertions().empty());
    }

    // The mask is 4. The source goes from 6 to 2 without a read in between, yet the first read
    // still gives 6 (4 | 2): the masked bit is kept until it has been read once. The second read
    // gives 2, what the source holds now.
    TEST_F(PointsTest, TheAutoDeleteInputReadsAMaskedBitOnceAndNeverInterrupts)
    {
        CTestInput* source
            = inputPoint("DigitalInputPointWithAutoDelete", "diAuto", { { "AutoDeleteMask", "UnsignedInteger:4" } });
        link();
        CCountingCB callback;
        digital("diAuto")->registerInterruptCB(&callback);
        source->set(6.0);
        source->set(2.0);
        EXPECT_EQ(read("diAuto"), 6);
        EXPECT_EQ(read("diAuto"), 2);
        // The callback was registered before both changes, so the zero shows that this class does
        // not call it.
        EXPECT_EQ(callback.calls, 0);
    }

    // Writes an output from inside the interrupt, as a control component may.
    class CEchoCB : public IOPI::IInterruptCB {
    public:
        void onInterrupt() override
        {
            ++calls;
            std::int32_t value = 0;
            // The input must already give the new value here: the source at 3 leads to a write of
            // 30.
            input->getValue(value);
            // Writes into the network while the set() that raised the interrupt has not returned
            // yet.
            output->setValue(value * 10);
        }
        // Both pointers have to be set before the callback is registered, as onInterrupt() uses
        // them unchecked.
        IOPI::IDigitalInput* input = nullptr;
        IOPI::IDigitalOutput* output = nullptr;
        int calls = 0;
    };

    TEST_F(PointsTest, AnInterruptComesAfterTheUpdateAndMayWriteAPointAgain)
    {
        CTestInput* source = inputPoint("DigitalInputPoint", "diKey");
        outputPoint("DigitalOutputPoint", "doLed");
        CTestInput* unused = inputPoint("DigitalInputPoint", "diLed");
        (void)unused;
        // diLed follows doLed.
        auto* follow = make("ExpressionReference", { { "ReferencedExpression", "Reference:doLed" } });
        // Added under the key that already holds the test input, the reference takes its place:
        // diLed reads 30 later, a value that can come from doLed alone. This has to happen before
        // link(), which connects the reference.
        mNames->getExpressions().at("diLed")->addExpression("Value", follow);
        link();
        CEchoCB echo;
        echo.input = digital("diKey");
        echo.output = IOPI::asDigitalOutput(mPoints->getIOPoint("doLed"));
        ASSERT_TRUE(digital("diKey")->registerInterruptCB(&echo));
        // Everything runs inside this call: diKey becomes 3, the interrupt writes 30 to doLed, and
        // diLed follows. That is why the checks need no waiting.
        source->set(3.0);
        EXPECT_EQ(echo.calls, 1);
        EXPECT_EQ(read("diLed"), 30);
        source->set(3.0);
        EXPECT_EQ(echo.calls, 1) << "no change, no interrupt";

        CCountingCB other;
        // Taking back works with the stored callback alone. While echo is stored, a different
        // callback and null are both refused, and the next change still reaches echo.
        EXPECT_FALSE(digital("diKey")->unregisterInterruptCB(&other));
        EXPECT_FALSE(digital("diKey")->unregisterInterruptCB(nullptr));
        source->set(4.0);
        EXPECT_EQ(echo.calls, 2) << "the stored callback stays";
        EXPECT_TRUE(digital("diKey")->unregisterInterruptCB(&echo));
        source->set(5.0);
        EXPECT_EQ(echo.calls, 2);
        // No callback stored: null is the stored one.
        EXPECT_TRUE(digital("diKey")->unregisterInterruptCB(nullptr));
        // Nothing is stored any more, so echo no longer matches.
        EXPECT_FALSE(digital("diKey")->unregisterInterruptCB(&echo));
    }

    TEST_F(PointsTest, AnOutputStoresTheArgumentUnsignedAndTheNetworkFollowsBeforeItReturns)
    {
        CExpression* out = outputPoint("AnalogOutputPoint", "aoMotor", "12");
        inputPoint("DigitalInputPoint", "diMotor");
        mNames->getExpressions().at("diMotor")->addExpression(
            "Value", make("ExpressionReference", { { "ReferencedExpression", "Reference:aoMotor" } }));
        link();
        EXPECT_DOUBLE_EQ(out->getValue(), 12.0);
        IOPI::IAnalogOutput* ao = IOPI::asAnalogOutput(mPoints->getIOPoint("aoMotor"));
        ASSERT_NE(ao, nullptr);
        EXPECT_EQ(ao->getRangeMax(), 255);
        // As a signed 32-bit value the argument is -1. The point stores it as unsigned, -1 + 2^32
        // = 4294967295, and the input that follows gives the same 32 bits back as -1.
        EXPECT_TRUE(ao->setValue(static_cast<std::int32_t>(0xFFFFFFFFu)));
        EXPECT_DOUBLE_EQ(out->getValue(), 4294967295.0);
        EXPECT_EQ(read("diMotor"), -1) << "read back with the bits written";
    }

    TEST_F(PointsTest, AClonedPointIsTheSameObjectUnderTwoNames)
    {
        outputPoint("DigitalOutputPoint", "doLamp");
        auto* clone = make("ClonedIOPoint", { { "PointId", "String:doLampToo" }, { "CloneOf", "String:doLamp" } });
        // In name order "a_clone" comes before "doLamp". It still finds its point, because link()
        // registers clones after the other expressions.
        mNames->add("a_clone", clone);
        link();
        IOPI::IIOPoint* first = mPoints->getIOPoint("doLamp");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(mPoints->getIOPoint("doLampToo"), first);
        IOPI::asDigitalOutput(mPoints->getIOPoint("doLampToo"))->setValue(7);
        EXPECT_DOUBLE_EQ(mNames->lookup("doLamp")->getValue(), 7.0);
        // Drops the lines written so far, so that the check below sees the line of this lookup and
        // no other.
        clearLines();
        EXPECT_EQ(mNames->lookup("a_clone"), nullptr) << "a clone is not looked up by name";
        EXPECT_EQ(takeLines(), (std::vector<std::string> { "2 you must not use cloned expression 'a_clone' !" }));
        EXPECT_TRUE(takeAssertions().empty());

        // Going away, the network leaves no name behind.
        onThread([this] { mNames.reset(); });
        EXPECT_FALSE(mPoints->hasIOPoint("doLamp"));
        EXPECT_FALSE(mPoints->hasIOPoint("doLampToo"));
    }

    TEST_F(PointsTest, ANameTakenAlreadyIsAFaultOfTheNetworkAndTheFirstPointKeepsIt)
    {
        CExpression* first = outputPoint("DigitalOutputPoint", "doLamp");
        CExpression* second = outputPoint("AnalogOutputPoint", "doLampAgain");
        // Replaces the id given by outputPoint(): the expression is still named doLampAgain but
        // now claims the point id doLamp. The reports name both, the id and the expression that
        // was turned away.
        second->addAttribute("PointId", "String", "doLamp");
        mNames->add(
            "z_clone", make("ClonedIOPoint", { { "PointId", "String:doLamp" }, { "CloneOf", "String:doLamp" } }));
        clearLines();
        link();
        // The order follows the expression names: doLamp registers first and keeps the id,
        // doLampAgain comes next, and the clone last.
        EXPECT_EQ(takeLines(),
            (std::vector<std::string> {
                "2 the IO point name 'doLamp' is taken already: 'doLampAgain' is not registered",
                "2 the IO point name 'doLamp' is taken already: 'z_clone' is not registered" }));
        EXPECT_TRUE(takeAssertions().empty());
        EXPECT_EQ(mNames->getFaultCount(), 2u);
        // The write through the disputed name must arrive at the first point, which shows that the
        // refused ones did not replace it.
        IOPI::asDigitalOutput(mPoints->getIOPoint("doLamp"))->setValue(3);
        EXPECT_DOUBLE_EQ(first->getValue(), 3.0);
    }

    TEST_F(PointsTest, ACloneOfAnUnknownExpressionIsReported)
    {
        mNames->add("clone", make("ClonedIOPoint", { { "PointId", "String:doX" }, { "CloneOf", "String:nobody" } }));
        clearLines();
        link();
        // One missing target gives two lines and two faults: the lookup of "nobody" reports first,
        // then the clone that is left without a point.
        EXPECT_EQ(takeLines(),
            (std::vector<std::string> { "2 unknown expression 'nobody' requested!",
                "2 the cloned IO point 'doX' has nothing to clone" }));
        EXPECT_TRUE(takeAssertions().empty());
        EXPECT_EQ(mNames->getFaultCount(), 2u);
        EXPECT_FALSE(mPoints->hasIOPoint("doX"));
    }

    TEST_F(PointsTest, ACloneOfAnExpressionThatIsNoRegisteredPointRegistersNothing)
    {
        auto* plain = new CTestInput();
        // The expression carries a point id but is no IO point, so nothing registers doNowhere.
        // The clone finds the expression by its name, then fails on the id, and that is what the
        // report names.
        plain->addAttribute("PointId", "String", "doNowhere");
        mNames->add("plain", plain);
        mNames->add("clone", make("ClonedIOPoint", { { "PointId", "String:doCopy" }, { "CloneOf", "String:plain" } }));
        clearLines();
        link();
        EXPECT_EQ(takeLines("IOPMgr"), (std::vector<std::string> { "3 Unregistred IO-Point 'doNowhere' requested!" }));
        EXPECT_TRUE(takeAssertions().empty());
        EXPECT_FALSE(mPoints->hasIOPoint("doCopy"));
    }

} // namespace
} // namespace PFE::test
