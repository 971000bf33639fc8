#include "frame/bti/cmodulovalue.h"

#include <gtest/gtest.h>

namespace BTI {
namespace {

    TEST(ModuloValue, ValuesStayOnTheCircle)
    {
        const std::pair<std::int32_t, std::int32_t> cases[]
            = { { 370, 10 }, { -1, 359 }, { -721, 359 }, { 720, 0 }, { 0, 0 } };
        for (const auto& [value, expected] : cases)
            EXPECT_EQ(CModuloValue(value, 360).getValue(), expected) << value;

        CModuloValue position(10, 360);
        position.add(-20);
        EXPECT_EQ(position.getValue(), 350);
        position.add(370);
        EXPECT_EQ(position.getValue(), 0);
        position.setValue(-90);
        EXPECT_EQ(position.getValue(), 270);

        CModuloValue unset;
        EXPECT_EQ(unset.getModulus(), -1);
        EXPECT_EQ(unset.getValue(), -1);
        unset.setModulusOnce(100);
        unset.setModulusOnce(50);
        EXPECT_EQ(unset.getModulus(), 100);
        unset.setValue(250);
        EXPECT_EQ(unset.getValue(), 50);
    }

    TEST(ModuloValue, AtOrAfterWithinHalfTheCircle)
    {
        const CModuloValue ten(10, 360);
        const CModuloValue threeFifty(350, 360);
        EXPECT_TRUE(ten.isAtOrAfter(threeFifty));
        EXPECT_FALSE(threeFifty.isAtOrAfter(ten));
        EXPECT_TRUE(ten.isAtOrAfter(ten));
        EXPECT_TRUE(CModuloValue(190, 360).isAtOrAfter(CModuloValue(10, 360))); // half the circle
        EXPECT_FALSE(CModuloValue(191, 360).isAtOrAfter(CModuloValue(10, 360)));

        CModuloValue other(5, 100);
        CModuloValue here(0, 360);
        here.assignFrom(CModuloValue(365, 1000));
        EXPECT_EQ(here.getValue(), 5);
        EXPECT_FALSE(here.differs(other));
        EXPECT_TRUE(here.differs(CModuloValue(6, 100)));
    }

} // namespace
} // namespace BTI
