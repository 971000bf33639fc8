#pragma once

#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/iuicebydrawer.h"
#include "ui/uiceby/iuicebyviewkind.h"
#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uiceby/iuiebyhoopcb.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace UEPI {
struct CBoundingBox;
}

namespace UIF {
class CUIFValueModel;
class IUIFActionCB;
class IUIFActionGestureCB;
class IUIFActionPosCB;
} // namespace UIF

namespace UICEby {

class CActionMoveDesign;
class CActionSelectBorderRefEndPoint;
class CActionSelectBorderRefStartPoint;
class CActionSelectHoopPosInMiddleOfDesign;
class CActionSelectStitch;
class CDrawer;
class CModelBoundingBox;
class CModelGrid;
class CModelPan;
class CModelSelectionPoints;
class CModelZoom;
class CUICEbyCombinedDesign;
class CUICEbyModelHoop;
class CView;
class IUICEbyBorderReference;

// Paints the designs, the hoop and their markers into every design view
// of the embroidery screens, and turns pointer input on them into design
// operations. How a view fits the designs comes from its kind (the drawer's
// or the widget's tag) and the widget's style word. One per embroidery
// sub-application; UI thread.
class CUICEbyDrawer : public UICI::IUIThing,
                      public UIF::CUIFDefaultPresentationModel,
                      public IUIEbyDesignCB,
                      public IUIEbyHoopCB,
                      public IUICEbyViewKind,
                      public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver,
                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                      public IUICEbyDrawer {
public:
    // The style bits the screen builder sets on design views.
    enum EStyle : std::uint16_t {
        kDrawVisibleArea = 0x0020,
        kDrawPositioningOverlay = 0x0040,
        kDrawSelectionFrame = 0x0100,
        kDrawHoop = 0x0200,
        kDrawHoopPosition = 0x0400,
        kDrawNoGrid = 0x0800,
        kDrawCached = 0x1000,
        kDrawStartReference = 0x2000,
        kDrawEndReference = 0x4000,
        kDrawRepeatPreview = 0x8000,
    };
    static constexpr std::int16_t kMaxPanOffset = 30000;
    // Kinds of view: 0 and 8 the hoop, 1 all designs, 2 the current layer,
    // 3 and 4 fixed scales, 5 the selection, 6 the zoomed view, 7 the hoop
    // turned.
    static constexpr std::int32_t kZoomedView = 6;

    CUICEbyDrawer();
    ~CUICEbyDrawer() override;
    CUICEbyDrawer(const CUICEbyDrawer&) = delete;
    CUICEbyDrawer& operator=(const CUICEbyDrawer&) = delete;

    bool create() override;
    void terminate() override;

    void setDocument(CUICEbyCombinedDesign* document);
    void setHoopModel(CUICEbyModelHoop* hoopModel);
    // Where the reference points come from (not owned); none draws none.
    void setBorderReference(IUICEbyBorderReference* reference) { mBorderReference = reference; }
    CUICEbyCombinedDesign* getDocument() const { return mDocument; }
    CUICEbyModelHoop* getHoopModel() override { return mHoopModel; }

    void setViewKind(std::int32_t kind) override;
    std::int32_t getViewKind() const { return mViewKind; }
    void setPanActive(bool active);
    bool isPanView() const { return mPanActive && mViewKind == kZoomedView; }
    std::int32_t getGridMode() const;
    void setGridMode(std::int32_t mode);
    std::int32_t getViewCentreX() const { return mViewCentreX; }
    std::int32_t getViewCentreY() const { return mViewCentreY; }
    std::int16_t getPanOffsetX() const { return mPanOffsetX; }
    std::int16_t getPanOffsetY() const { return mPanOffsetY; }
    bool isMoving() const { return mMoving; }

    bool setupMapping(UIF::CUIFWidget* widget, CDesignViewMapping& mapping) override;
    void redraw() override { notifyListeners(); }
    void draw(UIF::CUIFWidget* widget);
    void moveBy(UIF::CUIFWidget* widget, std::int32_t dx, std::int32_t dy);
    void setBorderRefStartPointAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y);
    void setBorderRefEndPointAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y);
    void selectStitchAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y);
    void setHoopPosInMiddleOfDesign(bool on);
    void clipBoxToHoop(UEPI::CBoundingBox& box) const;

    // The named views' actions and models for the screen builder; a view is
    // made on first request. A null name gives no action, and the drawer's
    // zoom model for the two models.
    UIF::IUIFActionCB* getActionExitView(const char* name);
    UIF::IUIFActionGestureCB* getActionGesture(const char* name);
    UIF::IUIFActionCB* getActionInitView(const char* name);
    UIF::IUIFActionPosCB* getActionMoveOrPan(const char* name);
    UIF::IUIFActionPosCB* getActionPan(const char* name);
    UIF::CUIFValueModel* getModelIsPanning(const char* name);
    UIF::CUIFValueModel* getModelZoomIn(const char* name);
    CView* findView(const std::string& name) const;

    // New actions bound to the drawer.
    CActionMoveDesign* createActionMoveDesign();
    CActionSelectHoopPosInMiddleOfDesign* createActionSelectHoopPosInMiddleOfDesign(bool arg);
    CActionSelectStitch* createActionSelectStitch();

    CDrawer* getWidgetDrawer() const { return mWidgetDrawer; }
    // Design views bound to the drawer paint through its widget drawer.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    CModelZoom* getModelZoom() const { return mModelZoom; }
    CModelGrid* getModelGrid() const { return mModelGrid; }
    CModelPan* getModelPan() const { return mModelPan; }
    CModelBoundingBox* getModelBoundingBox() const { return mModelBoundingBox; }
    CModelSelectionPoints* getModelSelectionPoints() const { return mModelSelectionPoints; }
    CActionSelectBorderRefStartPoint* getActionSelectBorderRefStartPoint() const { return mBorderStartAction; }
    CActionSelectBorderRefEndPoint* getActionSelectBorderRefEndPoint() const { return mBorderEndAction; }

    void onDesignChanged(bool restartRedraw, int reason) override;
    void onHoopDataChanged() override;
    void onHoopPositionChanged() override;
    void onSelectedHoopChanged() override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const PDCI::CMsgPDCPointingStateChanged& message) override;

private:
    CView& viewNamed(const char* name);
    bool referencePoint(bool start, std::int32_t& x, std::int32_t& y) const;
    void drawReferenceMarker(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, std::int32_t x, std::int32_t y);
    void dropParts();

    std::int32_t mViewCentreX = 0;
    std::int32_t mViewCentreY = 0;
    bool mMoving = false;
    bool mPanActive = false;
    std::int32_t mViewKind = 0;
    std::int16_t mPanOffsetX = 0;
    std::int16_t mPanOffsetY = 0;
    CActionSelectBorderRefEndPoint* mBorderEndAction = nullptr;
    CActionSelectBorderRefStartPoint* mBorderStartAction = nullptr;
    CDrawer* mWidgetDrawer = nullptr;
    CModelBoundingBox* mModelBoundingBox = nullptr;
    CModelGrid* mModelGrid = nullptr;
    CModelPan* mModelPan = nullptr;
    CModelSelectionPoints* mModelSelectionPoints = nullptr;
    CModelZoom* mModelZoom = nullptr;
    CUICEbyCombinedDesign* mDocument = nullptr;
    CUICEbyModelHoop* mHoopModel = nullptr;
    IUICEbyBorderReference* mBorderReference = nullptr;
    std::map<std::string, std::unique_ptr<CView>> mViews;
    bool mReferenced = false;
};

} // namespace UICEby
