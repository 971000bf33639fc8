#include "io/pfe/cmultistepadapterfpga.h"

#include "io/testing/iopitestsupport.h"

#include <gtest/gtest.h>

namespace {

using PFE::CMultiStepAdapterFPGA;
using TWords = std::vector<std::uint16_t>;

class AdapterFPGA : public testing::Test {
protected:
    IOPI::test::COsServices mOs;
    TCSI::CTestTraceController mTrace;
    CMultiStepAdapterFPGA mAdapter;
};

TEST_F(AdapterFPGA, EncodesABlockWithItsHeader)
{
    mAdapter.useCurrentTable(0);
    mAdapter.setStepDivisor(1);
    mAdapter.beginBlock(1);
    for (int i = 0; i < 3; ++i)
        mAdapter.addStep(1000);
    mAdapter.endBlock();
    EXPECT_EQ(mAdapter.getWords(), (TWords { 0, 0xC406, 0x0100, 4125, 4125, 4125, 2 }));
    EXPECT_TRUE(mTrace.takeAssertions().empty());
}

TEST_F(AdapterFPGA, HeaderBitsFollowTheBlock)
{
    const struct {
        const char* what;
        void (*setUp)(CMultiStepAdapterFPGA&);
        std::uint16_t control;
        std::uint16_t repeatAndItem;
    } cases[] = {
        { "backwards", [](CMultiStepAdapterFPGA& a) { a.setDirection(false); }, 0xD402, 0x0200 },
        { "inverted", [](CMultiStepAdapterFPGA& a) { a.invertDirection(); }, 0xD402, 0x0200 },
        { "inverted twice", [](CMultiStepAdapterFPGA& a) { a.invertDirection(), a.invertDirection(); }, 0xC402,
            0x0200 },
        { "table 1", [](CMultiStepAdapterFPGA& a) { a.useCurrentTable(1); }, 0xCC02, 0x0200 },
        { "divisor 8", [](CMultiStepAdapterFPGA& a) { a.setStepDivisor(8); }, 0xC102, 0x0200 },
        { "item", [](CMultiStepAdapterFPGA& a) { a.useCurrentTableItem(7); }, 0x8402, 0x0207 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMultiStepAdapterFPGA adapter;
        adapter.useCurrentTable(0);
        adapter.setStepDivisor(1);
        c.setUp(adapter);
        adapter.beginBlock(2);
        adapter.addStep(100);
        adapter.endBlock();
        ASSERT_EQ(adapter.getWords().size(), 5u);
        EXPECT_EQ(adapter.getWords()[1], c.control);
        EXPECT_EQ(adapter.getWords()[2], c.repeatAndItem);
        // The item is taken by one block only.
        adapter.beginBlock(1);
        adapter.addStep(100);
        adapter.endBlock();
        EXPECT_EQ(adapter.getWords()[6] & 0x4000, 0x4000);
    }

    // A pause is an entry of its own and drops the divisor code.
    mAdapter.useCurrentTable(0);
    mAdapter.setStepDivisor(2);
    mAdapter.beginBlock(1);
    mAdapter.addDelay(10000);
    mAdapter.addStep(1000);
    mAdapter.endBlock();
    EXPECT_EQ(mAdapter.getWords(), (TWords { 0, 0xC004, 0x0100, 41250, 4125, 2 }));
    EXPECT_TRUE(mTrace.takeAssertions().empty());
}

TEST_F(AdapterFPGA, TablesGoIntoBothHalvesOfTheCurrentMemory)
{
    std::vector<std::int32_t> first(32, 5);
    std::vector<std::int32_t> second(32, 9);
    const int sourceA = 0;
    const int sourceB = 0;
    mAdapter.loadTable(first, 1, &sourceA);
    EXPECT_EQ(mAdapter.getCurrentMemory()[32], 5);
    EXPECT_EQ(mAdapter.getCurrentMemory()[96 + 31], 5);
    EXPECT_EQ(mAdapter.getCurrentMemory()[0], 0);
    mAdapter.loadTable(second, 1, &sourceA);
    EXPECT_EQ(mAdapter.getCurrentMemory()[32], 5) << "the same source is loaded once";
    mAdapter.loadTable(second, 1, &sourceB);
    EXPECT_EQ(mAdapter.getCurrentMemory()[32], 9);
    mAdapter.setCurrentTable(first, 0, nullptr);
    EXPECT_EQ(mAdapter.getCurrentMemory()[64], 5);
    EXPECT_TRUE(mTrace.takeAssertions().empty());

    mAdapter.loadTable(std::vector<std::int32_t>(16, 1), 0, nullptr);
    mAdapter.loadTable(first, 2, nullptr);
    EXPECT_EQ(mTrace.takeAssertions().size(), 2u);
    EXPECT_EQ(mAdapter.getCurrentMemory()[0], 5);
}

TEST_F(AdapterFPGA, MisuseIsReportedAndTheEncodingGoesOn)
{
    const struct {
        const char* what;
        void (*run)(CMultiStepAdapterFPGA&);
    } cases[] = {
        { "no table", [](CMultiStepAdapterFPGA& a) { a.beginBlock(1), a.addStep(10), a.endBlock(); } },
        { "repeat 256", [](CMultiStepAdapterFPGA& a) { a.useCurrentTable(0), a.beginBlock(256), a.endBlock(); } },
        { "128 entries",
            [](CMultiStepAdapterFPGA& a) {
                a.useCurrentTable(0);
                a.beginBlock(1);
                for (int i = 0; i < 128; ++i)
                    a.addStep(10);
                a.endBlock();
            } },
        { "item 16",
            [](CMultiStepAdapterFPGA& a) {
                a.useCurrentTable(0), a.useCurrentTableItem(16), a.beginBlock(1), a.endBlock();
            } },
        { "table 2", [](CMultiStepAdapterFPGA& a) { a.useCurrentTable(2); } },
        { "divisor 3", [](CMultiStepAdapterFPGA& a) { a.setStepDivisor(3); } },
        { "step too long", [](CMultiStepAdapterFPGA& a) { a.addStep(20000); } },
    };
    for (const auto& c : cases) {
        CMultiStepAdapterFPGA adapter;
        c.run(adapter);
        EXPECT_GE(mTrace.takeAssertions().size(), 1u) << c.what;
    }
}

} // namespace
