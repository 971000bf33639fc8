/*
 * Checks the counted containers and the small objects around them: element vector, operand map,
 * pattern reference and argument. Ownership is checked by reading reference counts after each
 * step, with inner scopes to end a container early. Misuse is checked through recorded assertions,
 * named by source and line number; these records are cleared once they have been seen, so that
 * later checks count only new ones.
 */
#include "usp/usp/celementvector.h"

#include "usp/usp/cargument.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/coperandmap.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/cpatternreference.h"
#include "usp/usp/cpropertyoperation.h"
#include "usp/testing/celementtest.h"
#include "usp/usp/ioperandfactory.h"

#include "parameters/pari/cparamidkeyset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CTreeElement;

    class ContainerTest : public test::CElementTest {};

    TEST_F(ContainerTest, AnElementVectorHoldsOneLevelAndCountsItsElements)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1 }, { 1 }, { 1 } });
        AElement* a = combination->child(0);
        AElement* b = combination->child(1);
        AElement* c = combination->child(2);
        {
            // The scope ends the three vectors before the last check, which needs their references
            // gone.
            CElementVector vector;
            EXPECT_FALSE(vector.hasUniformLevel());
            EXPECT_TRUE(vector.add(a));
            EXPECT_FALSE(vector.add(combination->child(0)->child(0))) << "a segment among patterns";
            EXPECT_FALSE(vector.add(nullptr));
            EXPECT_EQ(vector.size(), 1);
            EXPECT_TRUE(vector.insertAt(b, 1)) << "at the size appends";
            // The vector holds two elements at this point, so 2 would still append and 3 is out of
            // range.
            EXPECT_FALSE(vector.insertAt(c, 3));
            EXPECT_TRUE(vector.insertAt(c, 0));
            // The order is now c, a, b: b was appended at index 1 and c then put in front.
            EXPECT_EQ(vector.indexOf(a), 1);
            EXPECT_EQ(vector.indexOf(combination.get()), -1);
            EXPECT_EQ(vector.getAt(0).get(), c);
            EXPECT_FALSE(vector.getAt(3));
            EXPECT_TRUE(vector.hasUniformLevel());
            // One reference from the parent and one from the vector. The refused calls have left
            // none behind.
            EXPECT_EQ(a->getRefCount(), 2);

            CElementVector toggled(vector);
            EXPECT_EQ(a->getRefCount(), 3);
            CElementVector other;
            other.add(a);
            other.add(b);
            toggled.remove(b);
            // The copy holds c and a after the removal of b. Toggling with a and b takes a out and
            // appends b, which leaves c, b.
            toggled.toggle(other);
            EXPECT_EQ(std::vector<AElement*>(toggled.begin(), toggled.end()), (std::vector<AElement*> { c, b }));

            vector.reverse();
            EXPECT_EQ(vector.getAt(0).get(), b);
            EXPECT_TRUE(vector.remove(a));
            EXPECT_FALSE(vector.remove(a));
            // Assigning a vector to itself counts as misuse: it asserts and leaves the elements as
            // they are.
            vector = vector;
            EXPECT_TRUE(asserted("celementvector", 336));
            trace.assertions.clear();
        }
        EXPECT_EQ(a->getRefCount(), 1) << "only the parent holds it again";
    }

    TEST_F(ContainerTest, AnElementVectorHasNoObjectId)
    {
        CElementVector vector;
        vector.setObjectId(4);
        EXPECT_TRUE(traced(
            "CElementVector::setObjectId()  die ObjectID wird anscheinend nicht ben\xC3\xB6tigt, spart 2 bytes"));
        // One misuse gives both a trace line and an assertion with a fixed number.
        EXPECT_TRUE(asserted("celementvector", 409));
        trace.assertions.clear();
    }

    using COperations = test::CTestOperandFactory;

    // The pointer returned holds the only reference to the new operation, so the counts below
    // start at 1.
    RcOperandPtr propertyOperation(std::int32_t id)
    {
        auto* operation = new CPropertyOperation;
        operation->setParameterId(id);
        return RcOperandPtr(operation);
    }

    TEST_F(ContainerTest, AnOperandMapReplacesAndReleasesOnce)
    {
        COperandMap map;
        const RcOperandPtr first = propertyOperation(1);
        const RcOperandPtr second = propertyOperation(2);
        EXPECT_FALSE(map.set(5, RcOperandPtr()));
        EXPECT_TRUE(map.set(5, first));
        // The local pointer and the map. A refused null before it has left no entry.
        EXPECT_EQ(first->getRefCount(), 2);
        EXPECT_TRUE(map.set(5, second));
        // Replacing the operand under a key releases the old one exactly once; only the local
        // pointer still holds it.
        EXPECT_EQ(first->getRefCount(), 1);
        EXPECT_EQ(map.find(5).get(), second.get());
        EXPECT_FALSE(map.find(6));
        {
            COperandMap copy(map);
            // The local pointer, the map and the copy, which shares the operand instead of cloning
            // it.
            EXPECT_EQ(second->getRefCount(), 3);
            EXPECT_EQ(copy.getName(), "OperandMap");
        }
        EXPECT_TRUE(map.remove(5));
        EXPECT_FALSE(map.remove(5));
        EXPECT_EQ(second->getRefCount(), 1);

        // Only property operations belong in the map.
        PARI::CParamIdKeySet ids;
        // The map takes an operand of another kind without complaint. The assertion comes only
        // when the parameter ids are collected.
        map.set(7, RcOperandPtr(new CConstantOperation(1)));
        map.collectParameterIds(ids);
        EXPECT_TRUE(asserted("coperandmap", 90));
        trace.assertions.clear();
    }

    class OperandMapFormTest : public test::CElementTest, public ::testing::WithParamInterface<PARI::test::EForm> {
    protected:
        COperations operations;
    };

    TEST_P(OperandMapFormTest, EntriesComeBackInKeyOrderFramedOnlyByTheEnvelopeWriter)
    {
        COperandMap written;
        // Key 9 is set before key 3, so that reading back 3 as the first entry shows the order of
        // the keys and not of the calls.
        written.set(9, propertyOperation(PARI::SEW_BALANCE_X));
        written.set(3, propertyOperation(PARI::SEW_MAX_SPEED));
        const std::string data = PARI::test::write(GetParam(), written);
        // Only the compact form puts each entry into a frame of its own; in the other forms the
        // frame must be absent, hence a comparison of two truth values.
        const bool envelope = GetParam() == PARI::test::EForm::eCompact;
        EXPECT_EQ(data.find("<e>") != std::string::npos, envelope) << data;
        EXPECT_EQ(data.find("</e>\r\n") != std::string::npos, envelope) << data;

        COperandMap read;
        // Needed before reading, as the operands of the stored entries are made by this factory.
        read.setOperandFactory(&operations);
        EXPECT_EQ(PARI::test::read(GetParam(), data, read), SERI::IStreamer::eGood);
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read.begin()->first, 3u);
        EXPECT_EQ(static_cast<CPropertyOperation*>(read.find(9).get())->getParameterId(), PARI::SEW_BALANCE_X);
        // The pointer returned by find lives until the end of the statement and counts as the
        // second reference.
        EXPECT_EQ(read.find(3)->getRefCount(), 2) << "the map's own reference and this one";
    }

    INSTANTIATE_TEST_SUITE_P(Forms, OperandMapFormTest, PARI::test::kAllForms, PARI::test::formTestName);

    TEST_F(ContainerTest, AStoredOperandMapKeepsTheFirstOfAKeyAndDropsOtherOperands)
    {
        COperations operations;
        COperandMap written;
        written.set(3, propertyOperation(PARI::SEW_MAX_SPEED));
        // Neither this entry nor the one rewritten to key 3 may survive the reading: the first is
        // no property operation, the second repeats a key.
        written.set(4, RcOperandPtr(new CConstantOperation(2)));
        written.set(5, propertyOperation(PARI::SEW_BALANCE_Y));
        std::string data = PARI::test::write(PARI::test::EForm::eXml, written);
        // Key 5 becomes a second key 3.
        const std::size_t at = data.find("<Key>5 </Key>");
        ASSERT_NE(at, std::string::npos) << data;
        // The replacement has the same 13 characters, so only the digit changes.
        data.replace(at, 13, "<Key>3 </Key>");
        COperandMap read;
        read.setOperandFactory(&operations);
        PARI::test::read(PARI::test::EForm::eXml, data, read);
        // Of three stored entries one is left. Key 3 keeps the operation stored first, and the
        // second one under that key does not replace it.
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(static_cast<CPropertyOperation*>(read.find(3).get())->getParameterId(), PARI::SEW_MAX_SPEED);
        EXPECT_TRUE(traced("Failed to read a ComplexCollection-Item of OperandMap"));
        // A wrong entry in stored data is traced but is not a fault of the program, so nothing is
        // asserted.
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(ContainerTest, APatternReferenceTakesOnlyAPattern)
    {
        CPatternReference reference(&factory);
        EXPECT_STREQ(reference.getClassName(), "PatternReference");
        EXPECT_EQ(reference.getAlias(), "Pattern");
        // The counted pointer takes over the new pattern and releases it at the end of the test.
        const RcElementPtr target(dynamic_cast<AElement*>(reference.createTarget()));
        EXPECT_NE(dynamic_cast<CPattern*>(target.get()), nullptr) << "a new pattern of the factory";
        MMU::CRcPtr<CTreeElement> segment(make(3));
        reference.setTarget(segment.get());
        EXPECT_TRUE(asserted("cpatternreference", 81));
        // The refused segment leaves the reference without a target.
        EXPECT_EQ(reference.getPattern(), nullptr);
        trace.assertions.clear();
        MMU::CRcPtr<CTreeElement> pattern(make(2));
        // The id is set before the pattern becomes the target; the reference then answers with
        // this 12 as its target id.
        pattern->objectId = 12;
        reference.setTarget(pattern.get());
        EXPECT_EQ(reference.getPattern(), pattern.get());
        EXPECT_EQ(reference.getTargetId(), 12);
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(ContainerTest, AnArgumentAnswersOnlyItsOwnKind)
    {
        MMU::CRcPtr<CTreeElement> element(make(2));
        CElementVector elements;
        elements.add(element.get());
        const PARI::CParameterPtr parameter = intParameter(PARI::SEW_MAX_SPEED, 1);
        const RcOperandPtr operand(new CConstantOperation(1));
        // The order matters: entry n has kind n + 1, and the getters below follow the same order,
        // so equal indexes mean the getter that fits the argument.
        std::vector<RcArgumentPtr> arguments = {
            RcArgumentPtr(new CArgument("UsdPositionX", true)),
            RcArgumentPtr(new CArgument("UsdPositionX", 2.5)),
            RcArgumentPtr(new CArgument("UsdPositionX", std::int32_t { 3 })),
            RcArgumentPtr(new CArgument("ReferenceName", "name")),
            RcArgumentPtr(new CArgument("Element", element.get())),
            RcArgumentPtr(new CArgument("NewSelection", elements)),
            RcArgumentPtr(new CArgument("Operand", operand)),
            RcArgumentPtr(new CArgument("Parameter", parameter)),
        };
        struct CGetter {
            // The number the getter reports in its assertion when the argument is of another kind.
            std::int32_t line;
            std::function<bool(const CArgument&)> call; // true for the own kind's value
        };
        const std::vector<CGetter> getters = {
            { 163, [](const CArgument& a) { return a.getBool(); } },
            { 173, [](const CArgument& a) { return a.getDouble() == 2.5; } },
            { 208, [](const CArgument& a) { return a.getLong() == 3; } },
            { 248, [](const CArgument& a) { return a.getString() == "name"; } },
            { 183, [&](const CArgument& a) { return a.getElement().get() == element.get(); } },
            { 198,
                [&](const CArgument& a) {
                    // The getter is also called on arguments of other kinds, so the pointer is
                    // checked before it is followed.
                    return a.getElementVector() != nullptr && a.getElementVector()->size() == 1;
                } },
            { 218, [&](const CArgument& a) { return a.getOperand().get() == operand.get(); } },
            { 233, [&](const CArgument& a) { return a.getParameter().get() == parameter.get(); } },
        };
        EXPECT_EQ(element->getRefCount(), 4) << "the holder, the vector, the argument and the argument's vector";
        for (std::size_t kind = 0; kind < arguments.size(); ++kind) {
            EXPECT_EQ(arguments[kind]->getKind(), static_cast<CArgument::EKind>(kind + 1));
            for (std::size_t g = 0; g < getters.size(); ++g) {
                SCOPED_TRACE(
                    "kind " + std::to_string(kind + 1) + ", getter of line " + std::to_string(getters[g].line));
                // Cleared before each call, so that an assertion belongs to this pair of argument
                // and getter and to no earlier one.
                trace.assertions.clear();
                const bool value = getters[g].call(*arguments[kind]);
                // Eight arguments and eight getters make 64 calls: 8 must give their value without
                // an assertion, and 56 must assert with the number of the getter called. What a
                // wrong getter returns is not checked.
                if (g == kind) {
                    EXPECT_TRUE(value);
                    EXPECT_EQ(assertions(), 0u);
                } else {
                    EXPECT_TRUE(asserted("cargument", getters[g].line));
                }
            }
        }
        trace.assertions.clear();
        arguments.clear();
        // The element argument and the vector inside the other argument have given theirs back, so
        // the count falls from 4 to 2: the holder and the local vector.
        EXPECT_EQ(element->getRefCount(), 2);
        EXPECT_EQ(operand->getRefCount(), 1);
    }

} // namespace
} // namespace USP
