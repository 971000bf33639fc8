#include "ui/uif/iuifreferencecounted.h"

#include <gtest/gtest.h>

#include "frame/testing/cassertprobe.h"

namespace UIF {
namespace {

    class CCounted : public IUIFReferenceCounted {
    public:
        explicit CCounted(bool* deleted = nullptr)
            : mDeleted(deleted)
        {
        }
        ~CCounted() override
        {
            if (mDeleted != nullptr)
                *mDeleted = true;
        }

    private:
        bool* mDeleted;
    };

    TEST(UIFReferenceCounted, TheLastReleaseDeletes)
    {
        OSSWin32::CAssertProbe probe;
        bool deleted = false;
        auto* object = new CCounted(&deleted);
        EXPECT_EQ(object->getRefCount(), 0);
        object->addRef();
        object->addRef();
        object->release();
        EXPECT_FALSE(deleted);
        object->release();
        EXPECT_TRUE(deleted);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST(UIFReferenceCounted, FaultsAreReportedAndDeleteNothing)
    {
        OSSWin32::CAssertProbe probe;
        bool deleted = false;
        {
            CCounted unowned(&deleted);
            unowned.release();
            EXPECT_EQ(probe.count(), 1) << "release on 0";
            EXPECT_EQ(unowned.getRefCount(), 0);

            unowned.addRef();
            unowned.destroyUnreferenced();
            EXPECT_EQ(probe.count(), 2) << "a referenced object is kept";
            EXPECT_FALSE(deleted);
            EXPECT_TRUE(probe.allFrom("iuifreferencecounted"));
        }
        EXPECT_EQ(probe.count(), 3) << "destroyed with a reference";
    }

    TEST(UIFReferenceCounted, ReferencesFollowTheHeldPointer)
    {
        OSSWin32::CAssertProbe probe;
        bool firstDeleted = false;
        CCounted* first = new CCounted(&firstDeleted);
        CCounted* second = new CCounted;
        CCounted* held = nullptr;
        assignReference(held, first);
        assignReference(held, first);
        EXPECT_EQ(first->getRefCount(), 1) << "the same object again changes nothing";
        assignReference(held, second);
        EXPECT_TRUE(firstDeleted);
        EXPECT_EQ(second->getRefCount(), 1);
        dropReference(held);
        EXPECT_EQ(held, nullptr);
        EXPECT_EQ(probe.count(), 0);
    }

} // namespace
} // namespace UIF
