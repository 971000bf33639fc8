#pragma once

#include <cstdint>

#include "ui/uif/cuifalignment.h"
#include "ui/uif/iuifreferencecounted.h"

namespace UIF {

class IUIFBitmapProvider;

// One picture of a visual aspect: its placement, draw mode (0 plain, 1 and
// 2 the drawing effects, 3 tiled) and provider.
class CUIFBitmapDescriptor : public IUIFReferenceCounted {
public:
    // Centred, not cut; draw mode 0; no provider.
    CUIFBitmapDescriptor();
    // The same provider (one more reference), placement and draw mode.
    CUIFBitmapDescriptor(const CUIFBitmapDescriptor& other);
    CUIFBitmapDescriptor& operator=(const CUIFBitmapDescriptor&) = delete;
    ~CUIFBitmapDescriptor() override;

    // Provider, placement and draw mode 0.
    void setBitmap(IUIFBitmapProvider* provider, const CUIFAlignment& alignment);
    void setProvider(IUIFBitmapProvider* provider);
    void setDrawMode(std::int32_t mode) { mDrawMode = mode; }

    IUIFBitmapProvider* getProvider() const { return mProvider; }
    const CUIFAlignment& getAlignment() const { return mAlignment; }
    std::int32_t getDrawMode() const { return mDrawMode; }

private:
    CUIFAlignment mAlignment;
    std::int32_t mDrawMode = 0;
    IUIFBitmapProvider* mProvider = nullptr;
};

} // namespace UIF
