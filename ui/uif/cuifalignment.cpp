#include "ui/uif/cuifalignment.h"

namespace UIF {

namespace {

    // One axis: near and far edge of the rectangle, the content's extent.
    int position(std::int32_t mode, int offset, int nearEdge, int farEdge, int extent)
    {
        switch (mode) {
        case 0:
            return nearEdge + offset;
        case 1:
            // Truncating toward zero: 11 pixels in 0..9 start at 0.
            return nearEdge + ((farEdge - nearEdge + 1) - extent) / 2 + offset;
        case 2:
            return farEdge - offset - extent + 1;
        default:
            return 0;
        }
    }

    bool isEdgeMode(std::int32_t mode) { return mode == 0 || mode == 2; }

} // namespace

CUIFAlignment::CUIFAlignment(std::int32_t horizontalMode, std::int16_t horizontalOffset, std::int32_t verticalMode,
    std::int16_t verticalOffset, bool cut)
    : mCut(cut)
    , mHorizontalMode(horizontalMode)
    , mHorizontalOffset(horizontalOffset)
    , mVerticalMode(verticalMode)
    , mVerticalOffset(verticalOffset)
{
}

PegRect CUIFAlignment::place(const PegRect& rect, int width, int height, PegRect* remaining) const
{
    const int x = position(mHorizontalMode, mHorizontalOffset, rect.left, rect.right, width);
    const int y = position(mVerticalMode, mVerticalOffset, rect.top, rect.bottom, height);
    const PegRect placed(x, y, x + width - 1, y + height - 1);
    if (remaining == nullptr)
        return placed;
    *remaining = rect;
    if (!mCut)
        return placed;
    if (mHorizontalMode == 0)
        remaining->left = placed.right;
    if (mHorizontalMode == 2)
        remaining->right = placed.left;
    if (mHorizontalMode == 1 && !isEdgeMode(mVerticalMode))
        remaining->left = placed.right;
    if ((mVerticalMode == 0 || mVerticalMode == 1) && !isEdgeMode(mHorizontalMode))
        remaining->top = placed.bottom;
    if (mVerticalMode == 2 && !isEdgeMode(mHorizontalMode))
        remaining->bottom = placed.top;
    return placed;
}

} // namespace UIF
