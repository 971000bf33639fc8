#include "usp/usp/cthreadbinding.h"

#include "frame/ossi/chandoverscope.h"
#include "platform/os/Thread.h"
#include "usp/usp/ccontrollink.h"
#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace USP {
namespace {

    class ThreadBindingTest : public test::CUspTest {
    protected:
        static void onOtherThread(const std::function<void()>& body)
        {
            platform::os::Thread thread;
            ASSERT_TRUE(thread.start(body));
            thread.join();
        }
    };

    // Counts of the element model are plain; a second thread that counts an
    // object it was not handed is reported in debug builds.
    TEST_F(ThreadBindingTest, CountingOnAThreadThatDoesNotOwnTheObjectIsReported)
    {
#ifdef NDEBUG
        GTEST_SKIP() << "the owner is checked in debug builds";
#endif
        RcOperandPtr link(new CControlLink());
        onOtherThread([&] { link->addRef(); });
        ASSERT_EQ(assertions(), 1u);
        EXPECT_EQ(trace.assertions[0].file, "cthreadbinding");
        link->release();

        trace.assertions.clear();
        link->handOver();
        onOtherThread([&] {
            link->addRef();
            link->release();
            link->handOver();
        });
        EXPECT_EQ(assertions(), 0u) << "a handed-over object belongs to the next thread that counts it";
        link->addRef();
        link->release();
        EXPECT_EQ(assertions(), 0u);
    }

    // A service thread that reads a tree for another thread hands over what
    // it made; what it made and dropped meanwhile is forgotten.
    TEST_F(ThreadBindingTest, ObjectsMadeUnderAHandOverScopeBelongToTheThreadThatTakesThem)
    {
#ifdef NDEBUG
        GTEST_SKIP() << "the owner is checked in debug builds";
#endif
        RcOperandPtr inInner;
        RcOperandPtr inOuter;
        onOtherThread([&] {
            const OSSI::CHandOverScope outer;
            {
                const OSSI::CHandOverScope inner;
                inInner = new CControlLink();
                RcOperandPtr dropped(new CControlLink());
            }
            inOuter = new CControlLink();
            inInner->addRef();
            inInner->release();
        });
        RcOperandPtr taken = inInner;
        taken = inOuter;
        EXPECT_EQ(assertions(), 0u);

        RcOperandPtr unscoped;
        onOtherThread([&] { unscoped = new CControlLink(); });
        trace.assertions.clear();
        RcOperandPtr counted = unscoped;
        EXPECT_EQ(assertions(), 1u) << "only a scope hands over";
        trace.assertions.clear();
        unscoped->handOver();
    }

} // namespace
} // namespace USP
