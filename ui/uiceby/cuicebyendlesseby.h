#pragma once

#include "embroidery/uepi/cboundingbox.h"
#include "ui/uiceby/iuicebyendlesseby.h"
#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uiceby/iuiebyhoopcb.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace UEPI {
class ICombinedDesign;
}

namespace UIF {
class CUIFWidget;
}

namespace UICEby {

class CUICEbyCombinedDesign;
class CUICEbyModelHoop;

// Endless embroidery: stacks repeats of the document's designs in the hoop,
// scales them to fill it on request, picks the reference link points where
// one hooping joins the next, and adds stitched arrow markers for the next
// hooping. One per embroidery sub-application. UI thread.
class CUICEbyEndlessEby : public IUICEbyEndlessEby,
                          public IUIEbyDesignCB,
                          public IUIEbyHoopCB,
                          public UICI::IUIThing,
                          public UIF::CUIFModelCB {
public:
    static constexpr std::int32_t kLinkPointTypes = 9;
    static constexpr std::int32_t kMaxRepeats = 80;
    static constexpr const char* kMarkerName = "$endless_marker";
    static constexpr const char* kMarkerThread = "EndlessMarker";
    static constexpr const char* kCloneName = "$endless_cloned_design";

    // A value, range and default held as integers; setters truncate.
    class CValue : public UIF::CUIFValueModel {
    public:
        CValue(std::int32_t value, std::int32_t defaultValue, std::int32_t min, std::int32_t max);
        float getValue() override { return static_cast<float>(mValue); }
        float getDefault() override { return static_cast<float>(mDefault); }
        float getMax() override { return static_cast<float>(mMax); }
        float getMin() override { return static_cast<float>(mMin); }
        void setValue(float value) override;
        void setDefault(float value) override;
        void setMax(float value) override;
        void setMin(float value) override;
        bool isSelected() override { return mValue != mDefault; }
        std::int32_t get() const { return mValue; }

    private:
        std::int32_t mValue;
        std::int32_t mDefault;
        std::int32_t mMin;
        std::int32_t mMax;
    };

    // The fill-hoop preview widget's model.
    class CModelFillHoop : public UIF::CUIFDefaultPresentationModel {
    public:
        class CDrawer : public UIF::IUIFBitmapProvider {
        public:
            explicit CDrawer(CUICEbyEndlessEby* endless)
                : mEndless(endless)
            {
            }
            PegBitmap* getBitmap() override { return nullptr; }
            void drawDirect(PegThing* thing) override;

        private:
            CUICEbyEndlessEby* mEndless;
        };

        explicit CModelFillHoop(CUICEbyEndlessEby* endless);
        ~CModelFillHoop() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;

    private:
        CUICEbyEndlessEby* mEndless;
        CDrawer* mDrawer = nullptr;
    };

    class CActionInitFillHoop : public UIF::IUIFActionCB {
    public:
        explicit CActionInitFillHoop(CUICEbyEndlessEby* endless);
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICEbyEndlessEby* mEndless;
    };

    class CActionApplyFillHoop : public UIF::IUIFActionCB {
    public:
        explicit CActionApplyFillHoop(CUICEbyEndlessEby* endless);
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICEbyEndlessEby* mEndless;
    };

    class CActionSelectReferenceLinkPoint : public UIF::IUIFActionCB {
    public:
        CActionSelectReferenceLinkPoint(CUICEbyEndlessEby* endless, std::int32_t type);
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICEbyEndlessEby* mEndless;
        std::int32_t mType;
    };

    struct SPoint {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const SPoint&) const = default;
    };

    CUICEbyEndlessEby(CUICEbyCombinedDesign* document, CUICEbyModelHoop* hoopModel);
    ~CUICEbyEndlessEby() override;

    bool create() override;
    // The models and the references go; the document and the hoop model are
    // not touched again.
    void terminate() override;

    // For the screen builder; a type above 8 is an assertion.
    CModelFillHoop* getModelFillHoop();
    CValue* getLinkPointModel(std::int32_t type) const;
    CValue* getMarkerModel(std::int32_t type) const;
    CValue* getSpacingModel() const { return mSpacing; }
    CValue* getRepeatCountModel() const { return mRepeatCount; }
    CValue* getScaleToFillModel() const { return mScaleToFill; }
    UEPI::ICombinedDesign* getSnapshot() const { return mSnapshot; }

    // The steps of the fill-hoop state.
    void initFillHoop();
    void applyFillScale();
    float computeFillScale();
    void fitRepeatCount();
    void restoreSnapshot() override;
    void discardSnapshot() override;
    void createRepeats() override;
    void addMarkers() override;
    void selectReferenceLinkPoint(std::int32_t type) override;

    // The hoop's box of the hoop's aspect that lies inside the hoop; empty
    // without a known hoop.
    UEPI::CBoundingBox usableHoopBox() const;
    // The marker offset for the spacing and the markers that are on.
    std::int32_t markerOffset() const;
    // The link point of a type on a box; type 0 gives (0, 0).
    static SPoint linkPoint(std::int32_t type, const UEPI::CBoundingBox& box, std::int32_t offset);
    // The arrow's ten points at a link point of a type; none for type 0.
    static std::vector<SPoint> markerPath(std::int32_t type, SPoint at);

    void draw(UIF::CUIFWidget* widget);

    // Callbacks.
    void onDesignChanged(bool restartRedraw, int reason) override;
    void onSelectedHoopChanged() override;
    void modelChanged() override;

private:
    void detach();
    // Set up and not terminated.
    bool isLive() const { return mDocument != nullptr && mHoopModel != nullptr && mRepeatCount != nullptr; }
    void notifyPreview();
    // The document back to the snapshot after too little room.
    void failLowMemory();
    void allDesignsBox(UEPI::CBoundingBox& box) const;

    CUICEbyCombinedDesign* mDocument;
    CUICEbyModelHoop* mHoopModel;
    std::array<CValue*, kLinkPointTypes> mLinkPoints {};
    std::array<CValue*, kLinkPointTypes> mMarkers {};
    CModelFillHoop* mFillHoop = nullptr;
    CValue* mSpacing = nullptr;
    CValue* mRepeatCount = nullptr;
    CValue* mScaleToFill = nullptr;
    UEPI::ICombinedDesign* mSnapshot = nullptr;
};

} // namespace UICEby
