#pragma once

#include <cstdint>

#include "ui/uif/cuifcolor.h"
#include "ui/uif/iuifreferencecounted.h"

namespace UIF {

class CUIFBitmapDescriptor;
class CUIFTextDescriptor;

// The look of one widget state: fill and border colour, border style, the
// background and icon pictures and the two texts. The four parts are made
// on first request and held with one reference each.
class CUIFVisualAspect : public IUIFReferenceCounted {
public:
    CUIFVisualAspect() = default;
    // State, border style and both colours, and descriptors of its own with
    // the same providers, placements and draw modes (for texts also colour
    // and font).
    CUIFVisualAspect(const CUIFVisualAspect& other);
    // The same copy; onto itself it is reported and nothing changes.
    CUIFVisualAspect& operator=(const CUIFVisualAspect& other);
    ~CUIFVisualAspect() override;

    CUIFBitmapDescriptor* getBackgroundBitmap();
    CUIFBitmapDescriptor* getIconBitmap();
    CUIFTextDescriptor* getTextDescriptor();
    CUIFTextDescriptor* getSecondTextDescriptor();
    // The parts as they are, without making them.
    CUIFBitmapDescriptor* findBackgroundBitmap() const { return mBackground; }
    CUIFBitmapDescriptor* findIconBitmap() const { return mIcon; }
    CUIFTextDescriptor* findTextDescriptor() const { return mText; }
    CUIFTextDescriptor* findSecondTextDescriptor() const { return mSecondText; }

    // Neither colour holds one, no picture has a provider and no text has
    // both a colour and a provider.
    bool isEmpty() const;
    // Asks both pictures' providers to free their decoded pictures.
    void freeResources();

    CUIFColor& getFillColor() { return mFillColor; }
    CUIFColor& getBorderColor() { return mBorderColor; }
    const CUIFColor& getFillColor() const { return mFillColor; }
    const CUIFColor& getBorderColor() const { return mBorderColor; }
    std::int32_t getBorderStyle() const { return mBorderStyle; }
    void setBorderStyle(std::int32_t style) { mBorderStyle = style; }
    std::int32_t getState() const { return mState; }
    void setState(std::int32_t state) { mState = state; }

private:
    void copyFrom(const CUIFVisualAspect& other);
    void dropParts();

    CUIFColor mFillColor;
    CUIFColor mBorderColor;
    std::int32_t mBorderStyle = 0;
    std::int32_t mState = 0;
    CUIFBitmapDescriptor* mBackground = nullptr;
    CUIFBitmapDescriptor* mIcon = nullptr;
    CUIFTextDescriptor* mText = nullptr;
    CUIFTextDescriptor* mSecondText = nullptr;
};

} // namespace UIF
