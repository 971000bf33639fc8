#pragma once

#include "ui/uici/iuithing.h"
#include "ui/uicutil/cuiselfreference.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <cstdint>

namespace UICI {
class CUIParamAdapter;
class CUIParameters;
} // namespace UICI

namespace UICSrc {

// A direction of the stitch-regulator foot as a needle: parameter 247
// (instance 0) or 680 (any other instance), in degrees, followed from the
// create step to terminate. UI thread.
class CUICSrcModelVSRDirection : public UICI::IUIThing, public UIF::CUIFValueModel, public UIF::CUIFModelCB {
public:
    static constexpr std::int32_t kFirstDirection = 247;
    static constexpr std::int32_t kSecondDirection = 680;
    static constexpr std::uint32_t kLineColour = 0x0000BFu;
    static constexpr std::uint32_t kCentreColour = 0x00BF00u;
    static constexpr std::uint32_t kEndColour = 0xBF0000u;

    // No picture: the framework hands it the widget, and it draws the
    // needle from the widget's centre.
    class CAngleDrawer : public UIF::IUIFBitmapProvider {
    public:
        explicit CAngleDrawer(CUICSrcModelVSRDirection* model)
            : mModel(model)
        {
        }
        PegBitmap* getBitmap() override { return nullptr; }
        bool isAnimated() override { return false; }
        void drawDirect(PegThing* thing) override;
        void detach() { mModel = nullptr; }

    private:
        CUICSrcModelVSRDirection* mModel;
    };

    // A missing map is a fault of the maker (fatal).
    CUICSrcModelVSRDirection(UICI::CUIParameters* parameters, std::int32_t instance);
    ~CUICSrcModelVSRDirection() override;

    bool create() override;
    void terminate() override;

    float getValue() override;
    float getMax() override;
    float getMin() override;
    float getDefault() override { return 0.0F; }
    UIF::IUIFBitmapProvider* getBitmapProvider() override { return mDrawer; }
    void modelChanged() override { notifyListeners(); }

    std::int32_t getParameterId() const { return mInstance == 0 ? kFirstDirection : kSecondDirection; }

private:
    std::int32_t mInstance;
    UICI::CUIParameters* mParameters;
    UICI::CUIParamAdapter* mAdapter = nullptr;
    CAngleDrawer* mDrawer = nullptr;
    UICUtil::CUISelfReference mSelf;
};

// The foot-control position, parameter 141, clamped at 0 and without text
// while the foot control is kicked back; followed from initialize to
// deinitialize. UI thread.
class CUICSrcModelFootControlPosition : public UICI::IUIThing, public UIF::CUIFValueModel, public UIF::CUIFModelCB {
public:
    static constexpr std::int32_t kFootControlPosition = 141;

    // A missing map is a fault of the maker (fatal).
    explicit CUICSrcModelFootControlPosition(UICI::CUIParameters* parameters);
    ~CUICSrcModelFootControlPosition() override;

    bool create() override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminate() override;

    float getValue() override;
    float getMax() override;
    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    UIF::IUIFTextProvider* getTextProvider() override;
    void modelChanged() override { notifyListeners(); }

private:
    UICI::CUIParameters* mParameters;
    UICI::CUIParamAdapter* mAdapter = nullptr;
    UICUtil::CUISelfReference mSelf;
};

// Selected while the foot control is kicked back (parameter 141 below 0);
// followed from initialize to deinitialize. UI thread.
class CUICSrcModelFootControlKickBack : public UICI::IUIThing,
                                        public UIF::CUIFModelCB,
                                        public UIF::CUIFPresentationModel {
public:
    // A missing map is a fault of the maker (fatal).
    explicit CUICSrcModelFootControlKickBack(UICI::CUIParameters* parameters);
    ~CUICSrcModelFootControlKickBack() override;

    bool create() override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminate() override;

    bool isSelected() override;
    void modelChanged() override { notifyListeners(); }

private:
    UICI::CUIParameters* mParameters;
    UICI::CUIParamAdapter* mAdapter = nullptr;
    UICUtil::CUISelfReference mSelf;
};

} // namespace UICSrc
