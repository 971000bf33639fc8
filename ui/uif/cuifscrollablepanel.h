#pragma once

#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifpooledallocation.h"

namespace UIF {

// Content that the user drags up and down inside its parent, the viewport:
// a drag moves it tick by tick (kit timer 143), a release lets it fling on
// with friction, past an end it pulls less the further out it is and
// springs back after the release. While it scrolls a thin indicator shows at
// the right edge; shadows at the viewport's edges show that there is more.
class CUIFScrollablePanel : public CUIFPanel, public CUIFPooledAllocation<CUIFScrollablePanel, 150> {
public:
    using CUIFPooledAllocation<CUIFScrollablePanel, 150>::operator new;
    using CUIFPooledAllocation<CUIFScrollablePanel, 150>::operator delete;
    static constexpr const char* kClassName = "CUIFScrollablePanel";
    static constexpr const char* kPoolFile = "cuifscrollablepanel";
    static constexpr std::int32_t kPoolLine = 69;
    static constexpr std::uint16_t kScrollTimer = 143;

    CUIFScrollablePanel(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    ~CUIFScrollablePanel() override;

    CUIFWidget* clone() override { return new CUIFScrollablePanel(*this); }
    int message(const PegMessage& msg) override;
    void drawOverlay() override;
    void updateSize() override;

    // 0 at the top; negative when scrolled down.
    float getOffset() const { return mOffset; }
    float getVelocity() const { return mVelocity; }
    bool isTicking() const { return mTicking; }
    bool isDragging() const { return mDragging; }
    std::int32_t getScrollRange() const { return mScrollRange; }
    std::int32_t getOverscrollLimit() const { return mOverscrollLimit; }
    CUIFColor& getShadowColor() { return mShadowColor; }

protected:
    CUIFScrollablePanel(const CUIFScrollablePanel& other);

private:
    void stopTimer();
    void tick();
    // At the stored position plus the offset in the parent's client area.
    void place();
    void releaseCaptures();
    void showRange(std::int32_t y, std::int32_t h);
    void drawIndicator(const PegRect& client);
    void drawShadows(const PegRect& client);

    float mTimeStep = 0.05F;
    float mDeceleration = 4000.0F;
    std::int32_t mOverscrollLimit = 0;
    float mFriction = 200.0F;
    bool mDragging = false;
    float mOffset = 0.0F;
    float mSpring = 4.0F;
    std::int32_t mDragAccumulator = 0;
    std::int32_t mScrollRange = 0;
    bool mTicking = false;
    float mVelocity = 0.0F;
    CUIFColor mShadowColor { 45, 45, 45, 40 };
    std::int32_t mShadowHeight = 7;
    std::int32_t mIndicatorWidth = 5;
};

} // namespace UIF
