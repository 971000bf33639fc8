/*
 * Checks how a network of expressions is linked and how a changed input travels through it. Test
 * sums write "calc" when they recompute and "changed" when their value has changed, so the tests
 * can compare the exact order of an update with mLog. Linking writes lines too, which is why tests
 * call mLog.take() after link() and before the step they examine. Reports about wrong network data
 * go to the trace instead and are read with takeLines(). The last tests cover saved values and the
 * class names of the factory.
 */
#include "io/pfe/cexpression.h"

#include "io/pfe/cattribute.h"
#include "io/pfe/cexpressionfactory.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/testing/pfetestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PFE::test {
namespace {

    using Lines = std::vector<std::string>;

    class ExpressionTest : public PfeTest {
    protected:
        // The network goes first, while the log and the store of the base fixture are still set
        // up.
        void TearDown() override
        {
            mNames.reset();
            PfeTest::TearDown();
        }
        CTestInput* input(const std::string& name)
        {
            auto* in = new CTestInput();
            mNames->add(name, in);
            return in;
        }

        std::unique_ptr<CExpressionNamespace> mNames = std::make_unique<CExpressionNamespace>();
    };

    TEST_F(ExpressionTest, AChangeBelowTheToleranceStopsThePropagation)
    {
        CTestInput* in = input("in");
        // The second argument names the operands the sum holds itself, here none; the third names
        // the top-level expressions it reads.
        auto* sum = new CTestSum(&mLog, {}, { "in" });
        mNames->add("sum", sum);
        mNames->link();
        mLog.take();

        in->set(1.0);
        EXPECT_EQ(mLog.take(), (Lines { "calc sum 1", "changed sum 1" }));
        // A step of 5e-14 is inside the tolerance, so neither "calc" nor "changed" is logged. The
        // sum stays at its old value: EXPECT_DOUBLE_EQ allows less than 1e-15 near 1.0 and would
        // notice the step.
        in->set(1.0 + 5e-14);
        EXPECT_TRUE(mLog.take().empty()) << "the input itself counts as unchanged";
        EXPECT_DOUBLE_EQ(sum->getValue(), 1.0);
        // The two checks enclose the tolerance: a difference of 9e-14 counts as equal, one of
        // 2e-13 does not.
        EXPECT_TRUE(CExpression::isEqual(1.0, 1.0 + 9e-14));
        EXPECT_FALSE(CExpression::isEqual(1.0, 1.0 + 2e-13));
    }

    // Here e feeds a and b, and c adds the two. An update must compute a and b before c, so that c
    // never sees one new and one old value.
    TEST_F(ExpressionTest, ADiamondRecomputesItsSinkOncePerUpdateWithBothNewInputs)
    {
        CTestInput* e = input("e");
        mNames->add("a", new CTestSum(&mLog, {}, { "e" }));
        mNames->add("b", new CTestSum(&mLog, {}, { "e" }));
        mNames->add("c", new CTestSum(&mLog, {}, { "a", "b" }));
        mNames->link();
        mLog.take();

        e->set(2.0);
        // All values are computed before the first change is announced: c is calculated once as 2
        // + 2 = 4, and then the "changed" lines follow, with the sink first.
        EXPECT_EQ(
            mLog.take(), (Lines { "calc a 2", "calc b 2", "calc c 2 2", "changed c 4", "changed a 2", "changed b 2" }));
        e->set(3.0);
        const Lines second = mLog.take();
        EXPECT_EQ(std::count(second.begin(), second.end(), "calc c 3 3"), 1);
        // Three "calc" and three "changed" lines. Had c also been computed after a alone, "calc c
        // 3 2" would be a seventh line.
        EXPECT_EQ(second.size(), 6u);
    }

    TEST_F(ExpressionTest, NestedNamesAreDottedAndLookUpKnowsOnlyTheTopLevel)
    {
        auto* outer = new CTestSum(&mLog, { "Inner" });
        auto* inner = new CTestSum(&mLog, { "Leaf" });
        inner->addExpression("Leaf", new CTestInput());
        outer->addExpression("Inner", inner);
        mNames->add("n", outer);
        mNames->link();
        // The name of a nested expression is the name of its holder, a dot and its own key, down
        // through the levels.
        EXPECT_EQ(inner->getName(), "n.Inner");
        EXPECT_EQ(inner->getExpressions().at("Leaf")->getName(), "n.Inner.Leaf");
        EXPECT_EQ(mNames->lookup("n"), outer);
        clearLines();

        // The full name of an expression that exists, and still not found: lookup() knows
        // top-level names, while nested expressions are reached through their holder.
        EXPECT_EQ(mNames->lookup("n.Inner"), nullptr);
        EXPECT_EQ(outer->getOperand("Missing"), nullptr);
        EXPECT_EQ(outer->getAttribute("Gain"), nullptr);
        EXPECT_EQ(takeLines(),
            (Lines { "2 unknown expression 'n.Inner' requested!", "2 unknown expression 'Missing' requested!",
                "2 unknown attribute 'Gain' requested!" }));
        EXPECT_TRUE(takeAssertions().empty()) << "what the network file holds is no assertion";
    }

    // An expression that stands in for a cloned IO point: it clones "in" and
    // logs its registration.
    class CTestClone : public CTestSum {
    public:
        // The test passes a null log, so the sum underneath writes nothing and the registration is
        // the one line from this class.
        CTestClone(CLog* log, std::string clones)
            : CTestSum(log, {})
            , mClones(std::move(clones))
        {
        }
        std::string getCloneOf() const override { return mClones; }
        void registerIOPoints() override { mLogOf().add("register " + getName()); }
        CLog& mLogOf() { return *mLog2; }
        // Has to be set before link(), because registerIOPoints() writes through it unchecked.
        CLog* mLog2 = nullptr;

    private:
        std::string mClones;
    };

    // Logs the link steps it takes part in.
    class CStepLog : public CTestSum {
    public:
        // The sum underneath gets no log, which keeps "calc" and "changed" lines out of the list
        // of steps.
        explicit CStepLog(CLog* log)
            : CTestSum(nullptr, {})
            , mSteps(log)
        {
        }
        void bindNamespace(CExpressionNamespace* names) override
        {
            // Logged before the step is passed on, so the line marks the moment link() reaches
            // this expression.
            mSteps->add("bind " + getName());
            CTestSum::bindNamespace(names);
        }
        void connectOperands() override
        {
            mSteps->add("connect " + getName());
            CTestSum::connectOperands();
        }
        void resetValue() override
        {
            mSteps->add("reset " + getName());
            CTestSum::resetValue();
        }
        void registerIOPoints() override { mSteps->add("register " + getName()); }

    private:
        CLog* mSteps;
    };

    // A step is finished for all expressions before the next one begins, so an expression can rely
    // on the others having passed the earlier steps. The clone "a" is first in name order but
    // registers after "b", which it clones and which must be registered by then.
    TEST_F(ExpressionTest, LinkTakesEachStepOverAllExpressionsAndClonesRegisterLast)
    {
        auto* clone = new CTestClone(nullptr, "b");
        clone->mLog2 = &mLog;
        mNames->add("a", clone);
        mNames->add("b", new CStepLog(&mLog));
        mNames->add("c", new CStepLog(&mLog));
        mNames->link();
        EXPECT_EQ(mLog.take(),
            (Lines { "bind b", "bind c", "connect b", "connect c", "reset b", "reset c", "register b", "register c",
                "register a" }));
        clearLines();
        EXPECT_EQ(mNames->lookup("a"), nullptr);
        EXPECT_EQ(takeLines(), (Lines { "2 you must not use cloned expression 'a' !" }));
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(ExpressionTest, AReadThatWouldCloseACycleIsRefusedAndUpdatesEnd)
    {
        CTestInput* in = input("in");
        // The expressions are connected in name order: self, x, y. When x asks for y there is no
        // cycle yet and the read is granted; y asking for x would close it and is refused. Other
        // names could move the refusal to another expression.
        mNames->add("x", new CTestSum(&mLog, {}, { "in", "y" }));
        mNames->add("y", new CTestSum(&mLog, {}, { "x" }));
        mNames->add("self", new CTestSum(&mLog, {}, { "self" }));
        mNames->link();
        const Lines refused = takeLines();
        EXPECT_EQ(refused,
            (Lines { "2 expression 'self' must not read 'self': the network would hold a cycle",
                "2 expression 'y' must not read 'x': the network would hold a cycle" }));
        mLog.take();
        in->set(4.0);
        // The refused read leaves x with 4 + 0. Since y is not connected to x it is not
        // recomputed, and the update ends after x.
        EXPECT_EQ(mLog.take(), (Lines { "calc x 4 0", "changed x 4" }));
    }

    TEST_F(ExpressionTest, SavedValuesLiveUnderTheDottedNameInTheStore)
    {
        class CSaved : public CTestInput {
        public:
            // Replaces stored if the store holds a value for this name and leaves it alone
            // otherwise. The first knob therefore keeps its 7.5 through link().
            void resolveOperands() override { loadSavedValue(stored); }
        };
        auto* outer = new CTestSum(nullptr, { "Knob" });
        auto* knob = new CSaved();
        knob->stored = 7.5;
        outer->addExpression("Knob", knob);
        mNames->add("panel", outer);
        mNames->link();
        knob->saveValue();

        double read = 0.0;
        mStore->readValue("PFE\\Expressions\\panel.Knob", "Value", read);
        EXPECT_DOUBLE_EQ(read, 7.5);
        auto reloaded = std::make_unique<CExpressionNamespace>();
        auto* again = new CTestSum(nullptr, { "Knob" });
        auto* knob2 = new CSaved();
        again->addExpression("Knob", knob2);
        // The second network must use the same names, since "panel.Knob" is the key under which
        // the first one saved.
        reloaded->add("panel", again);
        reloaded->link();
        EXPECT_DOUBLE_EQ(knob2->stored, 7.5);
        EXPECT_DOUBLE_EQ(outer->getValue(), 7.5);
    }

    TEST_F(ExpressionTest, TheFactoryKnowsTheFortySixNamesInOrder)
    {
        const auto& names = CExpressionFactory::getClassNames();
        // Ends the test on a wrong count, as the indexes below reach up to 45.
        ASSERT_EQ(names.size(), 46u);
        EXPECT_STREQ(names[0], "ExpressionReference");
        EXPECT_STREQ(names[15], "Addition");
        EXPECT_STREQ(names[29], "Substraction");
        EXPECT_STREQ(names[30], "Attribute");
        EXPECT_STREQ(names[45], "ApparatusUartPoint");
        std::unique_ptr<SERI::IComplexType> made(CExpressionFactory::getInstance().create("Attribute"));
        ASSERT_NE(dynamic_cast<CAttribute*>(made.get()), nullptr);
        // Every class made answers its own name; they are made where their
        // receivers live.
        onThread([&] {
            for (const char* name : names) {
                // A class that is not available is passed over here and reported by the loop after
                // this block.
                if (!CExpressionFactory::isAvailable(name))
                    continue;
                std::unique_ptr<SERI::IComplexType> expression(CExpressionFactory::getInstance().create(name));
                // Inside a lambda ASSERT_NE leaves just the lambda; the test itself goes on.
                ASSERT_NE(expression, nullptr) << name;
                EXPECT_STREQ(expression->getClassName(), name);
            }
        });
        EXPECT_EQ(CExpressionFactory::getInstance().create("NoSuchThing"), nullptr);
        // The list holds this one line, so making the other classes must not have written any.
        EXPECT_EQ(takeLines(), (Lines { "2 unknown expression class 'NoSuchThing'" }));
        for (const char* name : names)
            EXPECT_TRUE(CExpressionFactory::isAvailable(name)) << name;
        EXPECT_TRUE(takeAssertions().empty()) << "a wrong class name is wrong data";
    }

} // namespace
} // namespace PFE::test
