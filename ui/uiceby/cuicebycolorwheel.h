#pragma once

#include "ui/uiceby/cbitmapcache.h"
#include "ui/uici/iuiaction.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactionposcb.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <array>
#include <cstdint>
#include <vector>

struct PegBitmap;

namespace UIF {
class CUIFDefaultValueModel;
class CUIFWidget;
} // namespace UIF

namespace UICEby {

class CCmdChangeColorWheel;
class CUICEbyCombinedDesign;
class IUICEbyThreadBrand;

// The colour wheel: turning it turns the hues of the selected design's stop
// layers (all layers when one design or none is selected), its lightness
// fader lightens or darkens them; confirming records one undoable command
// and maps the layers to the nearest threads of the current brand. Its value
// is the wheel's angle in degrees, in [0, 360). UI thread.
class CUICEbyColorWheel : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
public:
    // Open (0), confirm (1) or cancel (2) the wheel.
    class CAction : public UICI::IUIAction {
    public:
        CAction(CUICEbyColorWheel* wheel, std::int32_t code);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CUICEbyColorWheel* mWheel;
        std::int32_t mCode;
    };

    // A drag around the wheel's centre turns it.
    class CActionTurnWheel : public UIF::IUIFActionPosCB {
    public:
        explicit CActionTurnWheel(CUICEbyColorWheel* wheel);
        void execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position) override;

    private:
        CUICEbyColorWheel* mWheel;
    };

    // The wheel's picture: the hue ring, or the marker on the ring.
    class CDrawer : public UIF::IUIFBitmapProvider {
    public:
        explicit CDrawer(CUICEbyColorWheel* wheel)
            : mWheel(wheel)
        {
        }
        PegBitmap* getBitmap() override { return nullptr; }
        void drawDirect(PegThing* thing) override;

    private:
        CUICEbyColorWheel* mWheel;
    };

    static constexpr std::int32_t kHues = 360;

    CUICEbyColorWheel(CUICEbyCombinedDesign* document, IUICEbyThreadBrand* threadBrand);
    ~CUICEbyColorWheel() override;
    CUICEbyColorWheel(const CUICEbyColorWheel&) = delete;
    CUICEbyColorWheel& operator=(const CUICEbyColorWheel&) = delete;

    float getValue() override { return mAngle; }
    float getMin() override { return -1000.0F; }
    float getMax() override { return 1000.0F; }
    void setValue(float value) override;
    void modelChanged() override;

    UIF::CUIFDefaultValueModel* getLightnessModel();
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    void draw(UIF::CUIFWidget* widget);
    void open();
    void confirm();
    void cancel();

    float getLightnessFactor() const { return mLightnessFactor; }
    bool hasRingBitmap() const { return mRingBitmap != nullptr; }
    bool hasPendingCommand() const { return mPendingCommand != nullptr; }
    // Hue i at lightness 128 and full saturation, as 0xRRGGBB.
    static std::uint32_t hueColour(std::int32_t hue);

private:
    void recolour();
    void dropRing();
    void mapToNearestThreads();

    float mAngle = 0.0F;
    UIF::CUIFDefaultValueModel* mLightnessModel = nullptr;
    CDrawer* mDrawer = nullptr;
    CUICEbyCombinedDesign* mDocument;
    IUICEbyThreadBrand* mThreadBrand;
    // The wheel's own slot: the ring stays between paints without taking
    // the one the document's drawings share.
    CBitmapCache mRingCache;
    PegBitmap* mRingBitmap = nullptr;
    float mLightnessFactor = 0.0F;
    CCmdChangeColorWheel* mPendingCommand = nullptr;
    std::vector<std::uint32_t> mStoredColors;
};

} // namespace UICEby
