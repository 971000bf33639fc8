/*
 * Checks the manager's single instance and its queries, the mapping from layer kinds to
 * predicates, and the reference handling of the iterator holder. Misuse is expected to show up as
 * a counted assertion in the test trace controller, with the state otherwise unchanged.
 */
#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/stoplayerkind.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

namespace UEPExp {
namespace {

    TEST(CUepExpMGRTest, SingletonRefusesNullAndASecondManager)
    {
        TCSI::CTestTraceController trace;
        UEPI::IUepMGR::setInstance(nullptr);
        EXPECT_EQ(trace.assertionCount(), 1U);
        auto* manager = new CUepExpMGR;
        UEPI::IUepMGR::setInstance(manager);
        EXPECT_EQ(UEPI::IUepMGR::getInstance(), manager);
        // The second manager lives on the stack and must be refused: the first one stays
        // registered and is still the one returned.
        CUepExpMGR second;
        UEPI::IUepMGR::setInstance(&second);
        EXPECT_EQ(trace.assertionCount(), 2U);
        EXPECT_EQ(UEPI::IUepMGR::getInstance(), manager);
        // Points may already be in use, so the test compares with this starting figure and not
        // with zero.
        const std::int32_t used = manager->getUsedStitchCount();
        auto* point = new CStitchCoord;
        EXPECT_EQ(manager->getUsedStitchCount(), used + 1);
        delete point;
        EXPECT_FALSE(manager->unusedQuery(1));
        EXPECT_FALSE(manager->unusedTextQuery("x"));
        // A fresh, empty top-level document each time.
        UEPI::ICombinedDesign* document = manager->createCombinedDesign();
        UEPI::ICombinedDesign* other = manager->newCombinedDesign();
        ASSERT_NE(document, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(document->getId(), other->getId());
        EXPECT_EQ(document->getDesignCount(), 0);
        EXPECT_EQ(dynamic_cast<CCombinedDesign*>(document)->getParent(), nullptr);
        delete document;
        delete other;
        UEPI::IUepMGR::deleteInstance();
        EXPECT_EQ(UEPI::IUepMGR::getInstance(), nullptr);
    }

    TEST(CUepExpMGRTest, StopLayerKindMappingAndPredicates)
    {
        // The range runs past the named kinds at both ends, so values in no group, such as -1, 5
        // and 24, are shown to give cut number 0 and false from all three predicates.
        for (std::int32_t kind = -1; kind <= 24; ++kind) {
            EXPECT_EQ(UEPI::toCutNumber(kind), kind >= 1 && kind <= 4 ? kind : 0);
            EXPECT_EQ(UEPI::isStoneKind(kind), kind >= 6 && kind <= 9);
            EXPECT_EQ(UEPI::isStitchKind(kind), kind == 0 || kind == 20);
            EXPECT_EQ(UEPI::isStitchOrMarkerKind(kind), kind == 0 || kind == 20 || kind == 23);
        }
    }

    TEST(CUepExpMGRTest, IteratorAccessHoldsOneReferenceAndSimpleIteratorWalks)
    {
        TCSI::CTestTraceController trace;
        auto* iterator = new UEPI::CSimpleStitchIterator;
        // The third argument is the kind. The point made with 4 must report a trim while its flags
        // stay 0, and the one made with 1 must not be a stitch.
        iterator->addStitch(1, 2, 4);
        iterator->addStitch(3, 4, 1);
        {
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(iterator);
            access = iterator; // the same iterator changes nothing
            EXPECT_EQ(iterator->getRefCount(), 1);
            EXPECT_EQ(access->getCount(), 2);
            UEPI::IStitchCoord* first = access->getNext();
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(first->isTrim());
            EXPECT_EQ(first->getFlags(), 0);
            EXPECT_FALSE(access->getNext()->isStitch());
            EXPECT_EQ(access->getNext(), nullptr);
            float x = 0;
            float y = 0;
            std::int32_t kind = 0;
            // Asking for a position after the last point returns false and counts as one
            // assertion, whereas getNext just gives null.
            EXPECT_FALSE(access->getNextPosition(x, y, kind));
            EXPECT_EQ(trace.assertionCount(), 1U);
        } // the holder's release destroys the iterator (ASan would see a leak)
    }

} // namespace
} // namespace UEPExp
