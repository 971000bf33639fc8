/*
 * Tests the items that tie the expression network to a panel, and the arithmetic behind them. The
 * network is built and destroyed on the thread "Emulator", while the boot step and the messages
 * come from the test's thread; oxf::test::settle() lets the messages arrive before a result is
 * checked. An output item announces itself and its input during initialize(), and before that a
 * panel value does not reach the input. Tests therefore build, initialize and then send, in that
 * order.
 */
#include "io/pfe/cbasicexpressions.h"
#include "io/pfe/cexpressionfactory.h"
#include "io/pfe/cexpressionnamespace.h"
#include "frame/symi/imanagercb.h"
#include "io/testing/pfetestsupport.h"
#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "io/pfei/cmsgpfesaveitemvalues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <limits>
#include <string>
#include <vector>

namespace PFE::test {
namespace {

    using Lines = std::vector<std::string>;

    // A test fills mNames through build(), and CPanel writes what it receives into mLog.
    class ItemsTest : public PfeTest {
    protected:
        void TearDown() override
        {
            // Panel and network are destroyed on the thread that built them, and before the base
            // fixture tears down.
            onThread([this] {
                mPanel.reset();
                mNames.reset();
            });
            PfeTest::TearDown();
        }

        static CTestInputItem* inputItem(const std::string& itemId, const std::string& initial = "0")
        {
            auto* item = new CTestInputItem();
            item->addAttribute("ItemId", "String", itemId);
            item->addAttribute("InitialValue", "Float", initial);
            return item;
        }
        // The item takes the given expression as its operand "Value", so the caller must not
        // delete it.
        static CTestOutputItem* outputItem(const std::string& itemId, CExpression* value)
        {
            auto* item = new CTestOutputItem();
            item->addAttribute("ItemId", "String", itemId);
            item->addAttribute("Description", "Text", "Needle up");
            item->addAttribute("Factor", "Float", "2");
            item->addAttribute("RangeMin", "Float", "-1");
            item->addAttribute("RangeMax", "Float", "1");
            item->addAttribute("Unit", "Text", "mm");
            item->addExpression("Value", value);
            return item;
        }
        // Builds the network on "Emulator", where the items' receivers live.
        void build(const std::function<void(CExpressionNamespace&)>& fill)
        {
            // The panel is made after link() and so receives nothing sent while the network is
            // linked.
            onThread([&] {
                mNames = std::make_unique<CExpressionNamespace>();
                fill(*mNames);
                mNames->link();
                mPanel = std::make_unique<CPanel>(mLog);
            });
        }
        // The boot step, on the test's thread; whether the token came back.
        bool initialize()
        {
            bool done = false;
            // The token reports its return through this callback. Callback and flag are locals of
            // initialize(), so the token has to be back before the function returns.
            struct CDone : SYMI::IManagerCB {
                explicit CDone(bool& d)
                    : done(d)
                {
                }
                void onDone() override { done = true; }
                void onFatalError() override {}
                bool& done;
            } callback { done };
            mNames->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&callback)));
            // The token may come back on another thread, so the flag is read after the messages
            // have been handled.
            oxf::test::settle();
            return done;
        }

        std::unique_ptr<CExpressionNamespace> mNames;
        std::unique_ptr<CPanel> mPanel;
    };

    TEST_F(ItemsTest, AnOutputIsAnnouncedBeforeTheFirstInputOfItsIdAndNestedOrLoneItemsNever)
    {
        // Two inputs share the id Foot with one output, Knee has an input but no output, and
        // Nested is an output held by another expression. That leaves Foot as the one id to
        // announce.
        build([](CExpressionNamespace& names) {
            names.add("a_in", inputItem("Foot", "1"));
            names.add("b_in", inputItem("Foot", "2"));
            names.add("c_lone", inputItem("Knee"));
            auto* holder = new CAddition();
            holder->addExpression("SummandA", outputItem("Nested", new CTestInput()));
            holder->addExpression("SummandB", new CTestInput());
            names.add("d_holder", holder);
            names.add("z_out", outputItem("Foot", new CTestInput()));
        });
        EXPECT_TRUE(initialize());
        // The output line comes first although "z_out" is last in name order. There is one input
        // line for the two inputs, and a subscriber count of 1 below confirms that the other one
        // is not connected.
        EXPECT_EQ(mLog.take(),
            (Lines { "init Foot 1 out Needle up 0.000000 2.000000", "init Foot 1 in  0.000000 0.000000" }));
        EXPECT_EQ(PFEI::CMsgPFEChangeItemValue::getSubscriberCount("Foot"), 1u);
        EXPECT_EQ(PFEI::CMsgPFEChangeItemValue::getSubscriberCount("Knee"), 0u);
    }

    TEST_F(ItemsTest, PanelValuesReachTheInputAndOutputsReportOnlyOnceAnnounced)
    {
        CTestInputItem* in = nullptr;
        CTestOutputItem* out = nullptr;
        build([&](CExpressionNamespace& names) {
            in = inputItem("Foot", "0.5");
            names.add("in", in);
            auto* sum = new CAddition();
            // Reads the input by its name, which makes a chain from "in" through this sum and the
            // addition to "out". The second summand stays 0, so "out" shows the value of "in".
            auto* ref = new CTestSum(nullptr, {}, { "in" });
            sum->addExpression("SummandA", ref);
            sum->addExpression("SummandB", new CTestInput());
            out = outputItem("Foot", sum);
            names.add("out", out);
        });
        onThread([this] { PFEI::subscribeItemValueChanged(mPanel.get(), "Foot", true); });
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
        // Before the boot step the input is not subscribed (an input is
        // initialised with the output of its id).
        panel.send(std::string("Foot"), 3.0);
        EXPECT_TRUE(mLog.take().empty());
        // Still the initial value, 0.5 + 0: the 3.0 sent above found no subscriber.
        EXPECT_DOUBLE_EQ(out->getValue(), 0.5);

        EXPECT_TRUE(initialize());
        // Drops the lines of the boot step, so that the next check sees the value report alone.
        mLog.take();
        ASSERT_EQ(PFEI::CMsgPFEChangeItemValue::getSubscriberCount("Foot"), 1u);
        bool delivered = false;
        // The flag tells on return whether the message had a receiver; its effect on the network
        // is checked after settle().
        panel.sendMessage(PFEI::CMsgPFEChangeItemValue::create(true, std::string("Foot"), 3.0), nullptr, &delivered);
        EXPECT_TRUE(delivered);
        oxf::test::settle();
        // The same change of "out" from 0.5 to 3 is reported now because the boot step has
        // announced the output.
        EXPECT_EQ(mLog.take(), (Lines { "value Foot 3.000000" }));
        EXPECT_DOUBLE_EQ(out->getValue(), 3.0);
        // Reaching the receiver with another item id does nothing.
        onThread([&] { in->onChangeItemValue("Knee", 9.0); });
        EXPECT_DOUBLE_EQ(in->getStoredValue(), 3.0);
        EXPECT_TRUE(mLog.take().empty());
    }

    TEST_F(ItemsTest, ASavedValueReplacesTheInitialValueAndSaveWritesEveryInput)
    {
        // Has to be in the store before build(), as the value is loaded while the network is
        // linked. The key is the expression name "knob", not the item id "Knob".
        mStore->writeValue("PFE\\Expressions\\knob", "Value", 4.25);
        CTestInputItem* knob = nullptr;
        CTestInputItem* other = nullptr;
        build([&](CExpressionNamespace& names) {
            knob = inputItem("Knob", "1");
            other = inputItem("Other", "2");
            names.add("knob", knob);
            names.add("other", other);
        });
        // The saved 4.25 wins over the initial value 1; "other" has nothing saved and keeps its 2.
        EXPECT_DOUBLE_EQ(knob->getValue(), 4.25);
        EXPECT_DOUBLE_EQ(other->getValue(), 2.0);
        // Saving is asked for by message, so the store is read after settle(). The value of
        // "other" has not changed since the start and is written all the same.
        PFEI::CMsgPFESaveItemValues::channel().publish(PFEI::CMsgPFESaveItemValues::create(true));
        oxf::test::settle();
        double saved = 0.0;
        mStore->readValue("PFE\\Expressions\\other", "Value", saved);
        EXPECT_DOUBLE_EQ(saved, 2.0);
    }

    TEST_F(ItemsTest, ArithmeticAndComparisons)
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        struct CCase {
            const char* className;
            double a;
            double b;
            double expected;
        };
        // Equality uses the tolerance of the expressions: a difference of 5e-14 gives 1, one of
        // 1e-12 gives 0. A comparison with NaN gives 0 on either side.
        const CCase cases[] = {
            { "Addition", 1.5, 2.0, 3.5 },
            { "Substraction", 5.0, 2.0, 3.0 },
            { "AEqualBComparsion", 1.0, 1.0 + 5e-14, 1.0 },
            { "AEqualBComparsion", 1.0, 1.0 + 1e-12, 0.0 },
            { "AGreaterThanBComparsion", 2.0, 1.0, 1.0 },
            { "AGreaterThanBComparsion", nan, 1.0, 0.0 },
            { "ALessThanBComparsion", 1.0, 2.0, 1.0 },
            { "ALessThanBComparsion", 1.0, nan, 0.0 },
        };
        // The first name takes the value a and the second b. The order matters for all but the
        // addition and the equality: 5 as Minuend and 2 as Subtrahend give 3. A class used in the
        // cases needs an entry here, or at() throws.
        const std::map<std::string, std::pair<const char*, const char*>> roles = {
            { "Addition", { "SummandA", "SummandB" } },
            { "Substraction", { "Minuend", "Subtrahend" } },
            { "AEqualBComparsion", { "AValue", "BValue" } },
            { "AGreaterThanBComparsion", { "AValue", "BValue" } },
            { "ALessThanBComparsion", { "AValue", "BValue" } },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(std::string(c.className) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
            // A fresh network for each case, so that no value is carried over from the one before.
            CExpressionNamespace names;
            auto* expression = dynamic_cast<CExpression*>(CExpressionFactory::getInstance().create(c.className));
            ASSERT_NE(expression, nullptr);
            auto* a = new CTestInput();
            auto* b = new CTestInput();
            expression->addExpression(roles.at(c.className).first, a);
            expression->addExpression(roles.at(c.className).second, b);
            names.add("x", expression);
            names.link();
            // The inputs are set after link(), so the result has to come through two updates: the
            // subtraction passes 5 - 0 = 5 before it reaches 5 - 2 = 3.
            a->set(c.a);
            b->set(c.b);
            EXPECT_DOUBLE_EQ(expression->getValue(), c.expected);
            EXPECT_EQ(expression->getOperands().size(), 2u);
        }
    }

} // namespace
} // namespace PFE::test
