#include "ui/uif/cuifalignment.h"

#include <gtest/gtest.h>

namespace UIF {
namespace {

    std::string text(const PegRect& r)
    {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
            + std::to_string(r.bottom) + ")";
    }

    TEST(UIFAlignment, Placement)
    {
        struct Case {
            CUIFAlignment alignment;
            PegRect rect;
            int width;
            int height;
            const char* placed;
        };
        const Case cases[] = {
            { CUIFAlignment(1, 0, 1, 0, true), PegRect(0, 0, 20, 20), 10, 10, "(5,5,14,14)" },
            { CUIFAlignment(1, 0, 1, 0, true), PegRect(0, 0, 9, 9), 11, 11, "(0,0,10,10)" },
            { CUIFAlignment(1, 3, 1, -2, true), PegRect(10, 20, 29, 39), 4, 6, "(21,25,24,30)" },
            { CUIFAlignment(0, 3, 0, 4, true), PegRect(10, 20, 29, 39), 4, 6, "(13,24,16,29)" },
            { CUIFAlignment(2, 3, 2, 4, true), PegRect(10, 20, 29, 39), 4, 6, "(23,30,26,35)" },
            { CUIFAlignment(5, 3, 7, 4, true), PegRect(10, 20, 29, 39), 4, 6, "(0,0,3,5)" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(text(c.alignment.place(c.rect, c.width, c.height)), c.placed);
        EXPECT_EQ(CUIFAlignment(), CUIFAlignment(1, 0, 1, 0, true));
    }

    TEST(UIFAlignment, RemainingRectangleOfEachCutRow)
    {
        // A 10 x 6 content in (0, 0, 99, 49).
        const PegRect rect(0, 0, 99, 49);
        struct Case {
            std::int32_t horizontal;
            std::int32_t vertical;
            bool cut;
            const char* remaining;
        };
        const Case cases[] = {
            { 1, 1, false, "(0,0,99,49)" }, // not cut: the whole rectangle
            { 0, 1, true, "(9,0,99,49)" }, // near edge: left to the placed right
            { 2, 1, true, "(0,0,90,49)" }, // far edge: right to the placed x
            { 1, 5, true, "(54,0,99,49)" }, // centred, vertical neither edge: left to the placed right
            { 1, 1, true, "(54,27,99,49)" }, // centred both ways: also top to the placed bottom
            { 1, 0, true, "(0,5,99,49)" }, // top edge: top to the placed bottom
            { 1, 2, true, "(0,0,99,44)" }, // bottom edge: bottom to the placed y
            { 0, 0, true, "(9,0,99,49)" }, // near corner: the horizontal cut only
            { 2, 2, true, "(0,0,90,49)" }, { 5, 5, true, "(0,0,99,49)" }, // neither mode known
        };
        for (const Case& c : cases) {
            PegRect remaining(-7, -7, -7, -7);
            CUIFAlignment(c.horizontal, 0, c.vertical, 0, c.cut).place(rect, 10, 6, &remaining);
            EXPECT_EQ(text(remaining), c.remaining) << c.horizontal << " " << c.vertical << " " << c.cut;
        }
    }

} // namespace
} // namespace UIF
