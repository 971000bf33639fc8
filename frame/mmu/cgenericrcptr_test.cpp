/*
 * Tests the shared pointer CGenericRCPtr, its pooled holders, and the pointers CRcPtr and
 * CRcPtrConst for objects that count themselves. Deletions are counted through a reference to the
 * fixture's counter, and holders through the pool's used count. The probe shows whether an
 * assertion failed, and from which source file.
 */
#include "frame/mmu/cgenericrcptr.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/mmu/crcptr.h"
#include "frame/mmu/crcptrconst.h"
#include "frame/mmu/cuntypedmempool.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/testing/cassertprobe.h"

namespace MMU {
namespace {

    // The virtual destructor matters: the pointers below delete a CCounted through CBase.
    struct CBase {
        virtual ~CBase() = default;
        int value = 0;
    };

    struct CCounted : CBase {
        explicit CCounted(int& deletions)
            : mDeletions(deletions)
        {
        }
        ~CCounted() override { ++mDeletions; }
        int& mDeletions;
    };

    class GenericRCPtr : public ::testing::Test {
    protected:
        // The pool is shared by the whole process, so tests compare with a value taken at their
        // start rather than with 0.
        std::int32_t holdersInUse() const { return CCountHolder::getPool().getUsedCount(); }

        OSSWin32::COSServiceMGR services;
        OSSWin32::CAssertProbe probe;
        // Outlives the locals of a test body, so pointers destroyed at its end can still count
        // here.
        int deletions = 0;
    };

    TEST_F(GenericRCPtr, CopiesShareOneHolderAndTheLastOneDeletes)
    {
        const std::int32_t before = holdersInUse();
        {
            CGenericRCPtr<CBase> first(new CCounted(deletions));
            EXPECT_EQ(first.getHolder()->getCount(), 1);
            {
                CGenericRCPtr<CBase> second(first);
                CGenericRCPtr<CBase> third;
                // third gives back its own empty holder and joins the shared one, which is why
                // only one more holder than before is in use below.
                third = second;
                EXPECT_EQ(second.getHolder(), first.getHolder());
                EXPECT_EQ(third.getHolder(), first.getHolder());
                EXPECT_EQ(first.getHolder()->getCount(), 3);
                third->value = 5;
                EXPECT_EQ(first->value, 5);
                EXPECT_EQ(holdersInUse(), before + 1);
            }
            EXPECT_EQ(first.getHolder()->getCount(), 1);
            EXPECT_EQ(deletions, 0);
        }
        EXPECT_EQ(deletions, 1); // through the virtual destructor
        EXPECT_EQ(holdersInUse(), before);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(GenericRCPtr, CopyOfAnEmptyPointerHasItsOwnHolder)
    {
        const std::int32_t before = holdersInUse();
        auto* empty = new CGenericRCPtr<CBase>();
        CGenericRCPtr<CBase> copy(*empty);
        EXPECT_NE(copy.getHolder(), empty->getHolder());
        EXPECT_TRUE(copy.isEmpty());
        // One holder for each of the two empty pointers; an empty holder is not shared and its
        // count stays 0.
        EXPECT_EQ(holdersInUse(), before + 2);
        delete empty;
        EXPECT_EQ(holdersInUse(), before + 1);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(GenericRCPtr, CountDoesNotWrapAt16Bits)
    {
        CGenericRCPtr<CBase> original(new CCounted(deletions));
        {
            // The original plus 65,536 copies make 65,537 references; a 16-bit count would have
            // wrapped to 1.
            std::vector<CGenericRCPtr<CBase>> copies(65536, original);
            EXPECT_EQ(original.getHolder()->getCount(), 65537);
            CGenericRCPtr<CBase> oneMore(original);
            EXPECT_EQ(oneMore.getHolder()->getCount(), 65538);
        }
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(original.getHolder()->getCount(), 1);
        // The held object differs from null, so the last reference is dropped and an empty holder
        // is taken.
        original.assign(nullptr);
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(GenericRCPtr, AssignAndResetChecked)
    {
        auto* object = new CCounted(deletions);
        CGenericRCPtr<CBase> pointer(object);
        // Without the check for the same object, assign would drop the last reference, delete the
        // object and then take it again.
        pointer.assign(object); // already held: nothing
        EXPECT_EQ(pointer.getHolder()->getCount(), 1);

        auto* other = new CCounted(deletions);
        pointer.assign(other);
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(pointer.get(), other);

        // object is already deleted, but only its address is compared. other was created while
        // object still existed, so the two addresses differ.
        pointer.resetChecked(object); // not the one held
        EXPECT_EQ(probe.count(), 1);
        EXPECT_TRUE(probe.allFrom("cgenericrcptr"));
        EXPECT_EQ(deletions, 1);
        pointer.resetChecked(other);
        EXPECT_EQ(deletions, 2);
        // resetChecked leaves no holder at all, unlike a default-constructed pointer, which has an
        // empty one.
        EXPECT_EQ(pointer.getHolder(), nullptr);
    }

    TEST_F(GenericRCPtr, EmptyPointerHasNoObject)
    {
        CGenericRCPtr<CBase> empty;
        // get asserts on an empty pointer and, as the probe lets execution go on, returns the
        // holder's null object.
        EXPECT_EQ(empty.get(), nullptr);
        EXPECT_EQ(probe.count(), 1);
        EXPECT_TRUE(probe.allFrom("cgenericrcptr"));
    }

    TEST_F(GenericRCPtr, HolderOfTheWrongSizeIsAFatalAssertion)
    {
        // Calls the operator directly, since a new expression would pass the right size. The block
        // still comes from the pool and has to go back to it.
        void* block = CCountHolder::operator new(sizeof(CCountHolder) / 2);
        EXPECT_EQ(probe.count(), 1);
        EXPECT_TRUE(probe.allFrom("ccountholder"));
        CCountHolder::operator delete(block);
    }

    // Starts at 0 and deletes itself when the count returns to 0. The count is mutable so that
    // const objects can be counted too.
    struct CSelfCounted {
        explicit CSelfCounted(int& deletions)
            : mDeletions(deletions)
        {
        }
        void addRef() const { ++count; }
        // Not inlined: g++ 12 otherwise takes the counted deletes of the test for
        // a use after free.
        [[gnu::noinline]] void release() const
        {
            if (--count == 0)
                delete this;
        }
        ~CSelfCounted() { ++mDeletions; }
        mutable int count = 0;
        int& mDeletions;
    };

    TEST_F(GenericRCPtr, SelfCountingPointers)
    {
        auto* object = new CSelfCounted(deletions);
        {
            CRcPtr<CSelfCounted> a(object);
            CRcPtr<CSelfCounted> b = a;
            b = object; // the same object: nothing
            // a and b hold one reference each; assigning the same object to b added none.
            EXPECT_EQ(object->count, 2);
            CRcPtrConst<CSelfCounted> c(object);
            EXPECT_EQ(object->count, 3);
            a.reset();
            EXPECT_FALSE(a);
            // The count goes from 3 to 2 with a.reset and to 1 here; c holds the last reference
            // until the scope ends.
            b = nullptr;
            EXPECT_EQ(deletions, 0);
        }
        EXPECT_EQ(deletions, 1);

        CRcPtr<CSelfCounted> empty;
        CRcPtrConst<CSelfCounted> emptyConst;
        (void)empty.operator->();
        (void)emptyConst.operator->();
        EXPECT_EQ(probe.count(), 2);
        // The files are listed in the order of the failures, so the two accesses above must keep
        // their order.
        const std::vector<std::string> files = probe.files();
        EXPECT_EQ(files[0], "crcptr");
        EXPECT_EQ(files[1], "crcptrconst");
    }

} // namespace
} // namespace MMU
