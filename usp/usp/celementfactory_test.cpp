/*
 * Checks that the element factory maps exact class names to the right objects and wires them to
 * its collaborators. The fixture builds a chain of machine defaults, operand factory and element
 * factory, and takes it down in reverse. One test covers the elements and the rejected names, the
 * other the two container types.
 */
#include "usp/usp/celementfactory.h"

#include "parameters/pari/crwparamset.h"
#include "usp/testing/celementtest.h"
#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/cmachinedefaultfactory.h"
#include "usp/usp/coperandfactory.h"
#include "usp/usp/coperandmap.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/cpatternreference.h"
#include "usp/usp/csegment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace USP {
namespace {

    class ElementFactoryTest : public test::CUspTest {
    protected:
        // After the pools are counted: the machine defaults hold parameters.
        void SetUp() override
        {
            CUspTest::SetUp();
            // Each object takes a raw pointer to the one before it, so this order is fixed.
            machineDefaults = std::make_unique<CMachineDefaultFactory>();
            operands = std::make_unique<COperandFactory>(machineDefaults.get());
            factory = std::make_unique<CElementFactory>(&errors, operands.get());
        }
        void TearDown() override
        {
            // Users go before what they point to, and the whole chain goes before the base
            // TearDown, so the parameters held by the machine defaults are no longer in use when
            // that runs.
            factory.reset();
            operands.reset();
            machineDefaults.reset();
            CUspTest::TearDown();
        }

        std::unique_ptr<CMachineDefaultFactory> machineDefaults;
        std::unique_ptr<COperandFactory> operands;
        test::CElementErrorRecorder errors;
        std::unique_ptr<CElementFactory> factory;
    };

    TEST_F(ElementFactoryTest, EveryElementClassIsMadeByItsExactName)
    {
        const struct {
            const char* name;
            std::int32_t level;
        } cases[] = { { "Action", 4 }, { "Segment", 3 }, { "Pattern", 2 }, { "Combination", 1 } };
        for (const auto& c : cases) {
            // The counted pointer takes over the raw result. If the name gave null or another
            // type, the cast gives null and the assertion below ends the test before it is used.
            RcElementPtr element(dynamic_cast<AElement*>(factory->create(c.name)));
            ASSERT_TRUE(element) << c.name;
            EXPECT_EQ(element->getType(), c.level);
            EXPECT_EQ(std::string(element->getClassName()), c.name);
            // The copy comes from the same factory.
            EXPECT_TRUE(element->makeDeepCopy()) << c.name;
        }
        // Made apart from the table above, because here only the concrete type is compared, not a
        // level.
        std::unique_ptr<SERI::IComplexType> reference(factory->create("PatternReference"));
        EXPECT_NE(dynamic_cast<CPatternReference*>(reference.get()), nullptr);
        for (const char* name : { "combination", "ElementPointer", "Element", "" })
            EXPECT_EQ(factory->create(name), nullptr) << name;
        // The rejected names must not have raised an assertion either: an unknown name is a plain
        // null.
        EXPECT_EQ(assertions(), 0U);
        EXPECT_EQ(factory->getErrorManager(), &errors);
        EXPECT_EQ(factory->getOperandFactory(), operands.get());
    }

    TEST_F(ElementFactoryTest, ContainersAreNewOnEveryCall)
    {
        // Both sets are alive at the same time, so different addresses prove two objects; a freed
        // address could have been reused.
        std::unique_ptr<SERI::IComplexType> first(factory->create("ParameterSet"));
        std::unique_ptr<SERI::IComplexType> second(factory->create("ParameterSet"));
        auto* set = dynamic_cast<PARI::CRwParamSet*>(first.get());
        ASSERT_NE(set, nullptr);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(set->getSize(), 0);
        std::unique_ptr<SERI::IComplexType> map(factory->create("OperandMap"));
        ASSERT_NE(dynamic_cast<COperandMap*>(map.get()), nullptr);
        EXPECT_EQ(static_cast<COperandMap*>(map.get())->getOperandFactory(), operands.get());
    }

} // namespace
} // namespace USP
