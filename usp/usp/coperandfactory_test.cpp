/*
 * Checks that each stored name gives an operand of that name which knows its factories, that an
 * element pointer is kept apart from operands, and that an unknown name is reported according to
 * the situation. The fixture builds the operand factory on top of a machine default factory and
 * takes both down in reverse order.
 */
#include "usp/usp/coperandfactory.h"

#include "usp/testing/usptestsupport.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/cmachinecontrollink.h"
#include "usp/usp/cmachinedefaultfactory.h"
#include "usp/usp/cstoredtreescope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace USP {
namespace {

    class OperandFactoryTest : public test::CUspTest {
    protected:
        void SetUp() override
        {
            CUspTest::SetUp();
            machineDefaults = std::make_unique<CMachineDefaultFactory>();
            factory = std::make_unique<COperandFactory>(machineDefaults.get());
        }
        void TearDown() override
        {
            // Goes first because it was given a plain pointer to the machine defaults.
            factory.reset();
            machineDefaults.reset();
            CUspTest::TearDown();
        }

        std::unique_ptr<CMachineDefaultFactory> machineDefaults;
        std::unique_ptr<COperandFactory> factory;
    };

    TEST_F(OperandFactoryTest, EveryOperandClassIsMadeByItsNameAndKnowsTheFactory)
    {
        for (const char* name : { "ConstantOperation", "ControlOperation", "MachineControlOperation",
                 "ReferencingOperation", "PropertyOperation", "HeightOfOperation", "WidthOfOperation", "SumOperation",
                 "DifferenceOperation", "ProductOperation", "DivisionOperation", "NegativeOperation",
                 "ConditionalOperation", "BiggerOrEqualOperation", "BiggerOperation", "EqualOperation",
                 "SmallerOperation", "SmallerOrEqualOperation" }) {
            // The handle takes the new operand's first reference, so each operand is let go at the
            // end of its round.
            RcOperandPtr operand(dynamic_cast<IOperand*>(factory->create(name)));
            ASSERT_TRUE(operand) << name;
            // Ties the factory's table to the classes: the name asked for must be the one the
            // object reports.
            EXPECT_EQ(std::string(operand->getClassName()), name);
            EXPECT_EQ(operand->getOperandFactory(), factory.get()) << name;
            if (auto* machine = dynamic_cast<CMachineControlLink*>(operand.get())) {
                EXPECT_EQ(machine->getMachineDefaultFactory(), machineDefaults.get());
            }
        }
        // None of the names may have ended in the factory's assertion.
        EXPECT_EQ(assertions(), 0U);
    }

    TEST_F(OperandFactoryTest, AnElementPointerIsNoOperand)
    {
        // Held by a unique_ptr, since an operand handle cannot take an object that is no operand.
        std::unique_ptr<SERI::IComplexType> pointer(factory->create("ElementPointer"));
        ASSERT_NE(dynamic_cast<CElementPointer*>(pointer.get()), nullptr);
        EXPECT_EQ(dynamic_cast<IOperand*>(pointer.get()), nullptr);
    }

    TEST_F(OperandFactoryTest, AnUnknownNameAssertsUnlessAStoredTreeNamesIt)
    {
        // One letter too many: the name has to match as a whole. No stored tree is being read
        // here, so the assertion is the expected report.
        EXPECT_EQ(factory->create("SumOperations"), nullptr);
        EXPECT_TRUE(asserted("coperandfactory", 170));
        // Counted after the first assertion, so that the comparison below covers only what happens
        // inside the scope.
        const std::size_t before = assertions();
        {
            // Marks a stored tree as being read up to the closing brace, which turns the report
            // into a trace line.
            CStoredTreeScope reading;
            EXPECT_EQ(factory->create("NoSuchOperation"), nullptr);
        }
        EXPECT_EQ(assertions(), before);
        EXPECT_TRUE(traced("unknown class NoSuchOperation"));
    }

} // namespace
} // namespace USP
