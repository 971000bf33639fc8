#pragma once

#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifbitmapprovider.h"

namespace UICUtil {

// An angle pointer for an angle-valued model: the bound widget draws a
// line from its centre in the direction base angle - value + 90 degrees,
// with a square over the centre. UI thread.
class CUIModelPointer : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
public:
    static constexpr std::uint32_t kLineColour = 0x0000BFu;
    static constexpr std::uint32_t kCentreColour = 0x00BF00u;

    // No picture of its own: the framework hands it the widget to paint.
    class CAngleDrawer : public UIF::IUIFBitmapProvider {
    public:
        // A missing model is a fault of the maker (fatal).
        CAngleDrawer(float baseAngle, UIF::CUIFValueModel* model);
        ~CAngleDrawer() override;
        PegBitmap* getBitmap() override { return nullptr; }
        void drawDirect(PegThing* thing) override;

    private:
        float mBaseAngle;
        UIF::CUIFValueModel* mModel = nullptr;
    };

    // A missing model is a fault of the maker (fatal).
    CUIModelPointer(UIF::CUIFValueModel* model, float baseAngle);
    ~CUIModelPointer() override;

    // The drawer, made once.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    bool isVisible() override;
    float getValue() override { return 0.0F; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 0.0F; }
    float getDefault() override { return 0.0F; }

    void modelChanged() override { notifyListeners(); }

private:
    UIF::CUIFValueModel* mModel = nullptr;
    float mBaseAngle;
    CAngleDrawer* mDrawer = nullptr;
};

} // namespace UICUtil
