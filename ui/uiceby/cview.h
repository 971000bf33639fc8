#pragma once

// What the design view drawer hands the screen builder: the named zoomable
// views with their gestures, the drawer-bound models and pointer actions,
// and the bitmap provider through which a design view asks the drawer to
// paint it. UI thread.

#include "embroidery/uepi/cboundingbox.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifactiongesturecb.h"
#include "ui/uif/iuifactionposcb.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <cstdint>
#include <string>

namespace UIF {
class CUIFWidget;
}

namespace UICEby {

class CUICEbyCombinedDesign;
class CUICEbyDrawer;

// One named view of a widget that zooms, pans and takes gestures about the
// mapping the drawer fits it to. Owned by the drawer.
class CView {
public:
    class CActionInitView : public UIF::IUIFActionCB {
    public:
        explicit CActionInitView(CView* view)
            : mView(view)
        {
        }
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CView* mView;
    };

    class CActionExitView : public UIF::IUIFActionCB {
    public:
        explicit CActionExitView(CView* view)
            : mView(view)
        {
        }
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CView* mView;
    };

    class CActionGesture : public UIF::IUIFActionGestureCB {
    public:
        explicit CActionGesture(CView* view)
            : mView(view)
        {
        }
        void execute(UIF::CUIFWidget* widget, const UIF::CUIFGestureRecord& gesture) override;

    private:
        CView* mView;
    };

    class CActionPan : public UIF::IUIFActionPosCB {
    public:
        explicit CActionPan(CView* view)
            : mView(view)
        {
        }
        void execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position) override;

    private:
        CView* mView;
    };

    class CActionMoveOrPan : public UIF::IUIFActionPosCB {
    public:
        explicit CActionMoveOrPan(CView* view)
            : mView(view)
        {
        }
        void execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position) override;

    private:
        CView* mView;
    };

    // 1 while zoomed and dragging pans; visible while zoomed.
    class CModelIsPanning : public UIF::CUIFValueModel {
    public:
        explicit CModelIsPanning(CView* view)
            : mView(view)
        {
        }
        float getValue() override;
        float getMax() override { return 1.0F; }
        void setValue(float value) override;
        bool isSelected() override { return getValue() > 0.0F; }
        bool isVisible() override;

    private:
        CView* mView;
    };

    // The zoom in five steps.
    class CModelZoomIn : public UIF::CUIFValueModel {
    public:
        static constexpr float kSteps = 5.0F;
        explicit CModelZoomIn(CView* view)
            : mView(view)
        {
        }
        float getValue() override;
        float getMax() override { return kSteps; }
        void setValue(float value) override;
        bool isSelected() override { return false; }

    private:
        CView* mView;
    };

    // The gap kept between the hoop and the widget's edge while panning.
    static constexpr std::int64_t kPanKeep = 150;

    CView(const std::string& name, CUICEbyDrawer* drawer);
    ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    void initView(UIF::CUIFWidget* widget);
    void exitView(UIF::CUIFWidget* widget);
    bool copyMappingIfShown(const UIF::CUIFWidget* widget, CDesignViewMapping& mapping) const;
    void setZoom(float t);
    void panBy(std::int32_t dx, std::int32_t dy);
    void moveSelectionBy(std::int32_t dx, std::int32_t dy);
    void onGesture(const UIF::CUIFGestureRecord& gesture);
    void updateVisibleArea();

    CModelIsPanning* getModelIsPanning();
    CModelZoomIn* getModelZoomIn();
    CActionInitView* createActionInitView() { return new CActionInitView(this); }
    CActionExitView* createActionExitView() { return new CActionExitView(this); }
    CActionGesture* createActionGesture() { return new CActionGesture(this); }
    CActionPan* createActionPan() { return new CActionPan(this); }
    CActionMoveOrPan* createActionMoveOrPan() { return new CActionMoveOrPan(this); }

    const std::string& getName() const { return mName; }
    UIF::CUIFWidget* getWidget() const { return mWidget; }
    const CDesignViewMapping& getMapping() const { return mMapping; }
    const CDesignViewMapping& getFitMapping() const { return mFitMapping; }
    float getZoom() const { return mZoom; }
    float getFitScale() const { return mFitScale; }
    float getMinScale() const { return mMinScale; }
    float getMaxScale() const { return mMaxScale; }
    bool isPanMode() const { return mPanMode; }
    void setPanMode(bool on) { mPanMode = on; }
    // Screen pixels per design unit of the mapping in use.
    double currentScale() const;

    // The design area the last updated zoomed view shows; empty when none.
    static UEPI::CBoundingBox& visibleArea();

private:
    void notifyModels();
    void setExtents(double scale);

    CDesignViewMapping mFitMapping;
    float mFitScale = 1.0F;
    bool mPanMode = true;
    CDesignViewMapping mMapping;
    float mMaxScale = 1.0F;
    float mMinScale = 1.0F;
    std::string mName;
    UIF::CUIFWidget* mWidget = nullptr;
    float mZoom = 1.0F;
    CModelIsPanning* mIsPanningModel = nullptr;
    CModelZoomIn* mZoomInModel = nullptr;
    CUICEbyDrawer* mDrawer;
};

// 1 while the drawer shows the zoomed view.
class CModelZoom : public UIF::CUIFValueModel {
public:
    explicit CModelZoom(CUICEbyDrawer* drawer);
    float getValue() override;
    float getMax() override { return 1.0F; }
    void setValue(float value) override;
    bool isSelected() override;

private:
    CUICEbyDrawer* mDrawer;
};

// 1 while dragging pans the zoomed view; shown with the zoomed view only.
class CModelPan : public UIF::CUIFValueModel {
public:
    explicit CModelPan(CUICEbyDrawer* drawer);
    float getValue() override;
    float getMax() override { return 1.0F; }
    void setValue(float value) override;
    bool isSelected() override;
    bool isVisible() override;

private:
    CUICEbyDrawer* mDrawer;
};

// The grid mode: 0 none, 1 the cross-hair, 2 grid and cross-hair.
class CModelGrid : public UIF::CUIFValueModel {
public:
    explicit CModelGrid(CUICEbyDrawer* drawer);
    float getValue() override;
    float getMax() override { return 2.0F; }
    void setValue(float value) override;
    bool isSelected() override;

private:
    CUICEbyDrawer* mDrawer;
};

// A switch of the design view held here and sent as a parameter; enabled
// unless the selection's positioning has a first point while it is off.
class CModelDesignViewSwitch : public UIF::CUIFValueModel, public IUIEbyDesignCB {
public:
    CModelDesignViewSwitch(CUICEbyDrawer* drawer, CUICEbyCombinedDesign* document, std::int32_t parameter);
    ~CModelDesignViewSwitch() override;
    CModelDesignViewSwitch(const CModelDesignViewSwitch&) = delete;
    CModelDesignViewSwitch& operator=(const CModelDesignViewSwitch&) = delete;
    float getValue() override { return mValue; }
    float getMax() override { return 1.0F; }
    void setValue(float value) override;
    bool isSelected() override { return mValue != 0.0F; }
    bool isEnabled() override { return mEnabled; }
    void onDesignChanged(bool restartRedraw, int reason) override;

private:
    CUICEbyDrawer* mDrawer;
    CUICEbyCombinedDesign* mDocument;
    std::int32_t mParameter;
    float mValue = 0.0F;
    bool mEnabled = true;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mSender;
};

// EBY_DESIGN_BOUNDING_BOX.
class CModelBoundingBox : public CModelDesignViewSwitch {
public:
    CModelBoundingBox(CUICEbyDrawer* drawer, CUICEbyCombinedDesign* document);
};

// EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE.
class CModelSelectionPoints : public CModelDesignViewSwitch {
public:
    CModelSelectionPoints(CUICEbyCombinedDesign* document, CUICEbyDrawer* drawer);
};

// A drag moves the designs (or pans the zoomed view).
class CActionMoveDesign : public UIF::IUIFActionPosCB {
public:
    explicit CActionMoveDesign(CUICEbyDrawer* drawer);
    void execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position) override;

private:
    CUICEbyDrawer* mDrawer;
};

// A touch picks the stitch under it.
class CActionSelectStitch : public UIF::IUIFActionPosCB {
public:
    explicit CActionSelectStitch(CUICEbyDrawer* drawer);
    void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

private:
    CUICEbyDrawer* mDrawer;
};

// A press leaves the hoop-position mode.
class CActionSelectHoopPosInMiddleOfDesign : public UIF::IUIFActionPosCB {
public:
    CActionSelectHoopPosInMiddleOfDesign(CUICEbyDrawer* drawer, bool arg);
    void execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position) override;

private:
    CUICEbyDrawer* mDrawer;
    bool mArg;
};

// The start-point button places the document's end point, and the
// end-point button its start point.
class CActionSelectBorderRefStartPoint : public UIF::IUIFActionPosCB {
public:
    explicit CActionSelectBorderRefStartPoint(CUICEbyDrawer* drawer);
    void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

private:
    CUICEbyDrawer* mDrawer;
};

class CActionSelectBorderRefEndPoint : public UIF::IUIFActionPosCB {
public:
    explicit CActionSelectBorderRefEndPoint(CUICEbyDrawer* drawer);
    void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

private:
    CUICEbyDrawer* mDrawer;
};

// A design view's picture: the drawer paints the widget.
class CDrawer : public UIF::IUIFBitmapProvider {
public:
    explicit CDrawer(CUICEbyDrawer* drawer);
    bool isAnimated() override { return false; }
    PegBitmap* getBitmap() override { return nullptr; }
    void drawDirect(PegThing* thing) override;

private:
    CUICEbyDrawer* mDrawer;
};

} // namespace UICEby
