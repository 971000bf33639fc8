// Checks the counting global allocator itself; this binary runs with it in
// place of the run-time's one.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frame/osswin32/cheapaccount.h"

namespace {

using OSSWin32::CHeapAccount;

// A store to a volatile object must be kept, so a block's address escapes and the compiler cannot
// drop the allocation.
void* volatile gSink = nullptr;

// The callback is a plain function pointer without a context argument, so its results are kept in
// statics that the test resets first.
struct CCallbackLog {
    static inline int calls = 0;
    static inline std::uint32_t lastHeapSize = 0;
    static inline std::uint32_t lastUsed = 0;
    static void record(std::uint32_t heapSize, std::uint32_t used)
    {
        ++calls;
        lastHeapSize = heapSize;
        lastUsed = used;
        // allocates from inside the callback: must not enter it again
        std::string text(64, 'x');
        (void)text;
    }
};

TEST(GlobalAllocator, CountsRequestedBytesAndGivesThemBack)
{
    const std::uint64_t before = CHeapAccount::global().getTotal();
    auto* block = static_cast<unsigned char*>(::operator new(1000));
    gSink = block;
    // Only the requested size counts, not the 16-byte header in front of the block.
    EXPECT_EQ(CHeapAccount::global().getTotal(), before + 1000);
    ::operator delete(block);
    EXPECT_EQ(CHeapAccount::global().getTotal(), before);
}

TEST(GlobalAllocator, BlocksAreZeroedAndKeepTheirAlignment)
{
    struct alignas(64) CWide {
        unsigned char bytes[64];
    };
    for (int i = 0; i < 16; ++i) {
        // Sizes run from 1 to 106 in steps of 7, so the alignment cannot come from round sizes.
        auto* plain = static_cast<unsigned char*>(::operator new(static_cast<std::size_t>(1 + i * 7)));
        gSink = plain;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plain) % 16, 0U);
        EXPECT_EQ(plain[0], 0);
        ::operator delete(plain);
    }
    const std::uint64_t before = CHeapAccount::global().getTotal();
    // An alignment of 64 exceeds the default, so this goes through the align_val_t overloads;
    // padding for the alignment is not counted.
    auto wide = std::make_unique<CWide>();
    gSink = wide.get();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0U);
    EXPECT_EQ(CHeapAccount::global().getTotal(), before + sizeof(CWide));
    wide.reset();
    EXPECT_EQ(CHeapAccount::global().getTotal(), before);
}

TEST(GlobalAllocator, CallsTheHeapCallbackAboveTheBudgetWithoutReentry)
{
    CCallbackLog::calls = 0;
    OSSI::setHeapUsageCallback(&CCallbackLog::record);
    // far above baseline + threshold, whatever the process already holds
    void* big = ::operator new(OSSWin32::kHeapBaseline + OSSWin32::kHeapAlarmThreshold + 1000);
    gSink = big; // keeps the optimiser from dropping the pair
    // The string built in the callback allocates while the total is still above the threshold, so
    // re-entry would make this more than 1.
    EXPECT_EQ(CCallbackLog::calls, 1);
    EXPECT_EQ(CCallbackLog::lastHeapSize, OSSWin32::kHeapSize);
    // A lower bound, because bytes already held add to the 46001000 this block alone gives.
    EXPECT_GT(CCallbackLog::lastUsed, OSSWin32::kHeapAlarmThreshold);
    OSSI::setHeapUsageCallback(nullptr);
    ::operator delete(big);
}

} // namespace
