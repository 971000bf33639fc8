#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uicsew/cuicsewstitchsnapshot.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifactionposcb.h"

#include <cstdint>
#include <optional>
#include <string>

namespace UIF {
class CUIFFader;
}

namespace UICSew {

// A named drawing style of the stitch previews: a preview widget of the
// same name is drawn through it. The views live in one registry for the
// process, which the UI's end empties. UI thread only.
class CUICSewStitchView : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    class CModelZoom : public UIF::CUIFValueModel {
    public:
        explicit CModelZoom(CUICSewStitchView* view)
            : mView(view)
        {
        }
        float getValue() override;
        float getMin() override { return 0.1F; }
        // The base model's maximum 0 would stop the zoom-in controls at once.
        float getMax() override { return 10.0F; }
        void setValue(float value) override;
        void detach() { mView = nullptr; }

    private:
        CUICSewStitchView* mView;
    };

    class CActionCaptureFocus : public UIF::IUIFActionCB {
    public:
        explicit CActionCaptureFocus(CUICSewStitchView* view)
            : mView(view)
        {
        }
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICSewStitchView* mView;
    };

    class CActionReleaseFocus : public UIF::IUIFActionCB {
    public:
        explicit CActionReleaseFocus(CUICSewStitchView* view)
            : mView(view)
        {
        }
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICSewStitchView* mView;
    };

    // The target of the view's fader: moves the mapping's source origin.
    class CActionMappingTransition : public UIF::IUIFActionPosCB {
    public:
        explicit CActionMappingTransition(CUICSewStitchView* view)
            : mView(view)
        {
        }
        ~CActionMappingTransition() override;
        void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;
        // A running fader is stopped first.
        void start(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);
        void stop();
        bool isRunning() const;
        void detach() { mView = nullptr; }

    private:
        CUICSewStitchView* mView;
        UIF::CUIFFader* mFader = nullptr;
        bool mRunning = false;
    };

    explicit CUICSewStitchView(std::string name);
    ~CUICSewStitchView() override;
    CUICSewStitchView(const CUICSewStitchView&) = delete;
    CUICSewStitchView& operator=(const CUICSewStitchView&) = delete;

    // The registry; a null name gives null.
    static CUICSewStitchView* getOrCreateView(const char* name);
    static CUICSewStitchView* findView(const char* name);
    static CModelZoom* getZoomModel(const char* name);
    static UIF::IUIFActionCB* createCaptureFocusAction(CUICSewStitchView* view);
    static UIF::IUIFActionCB* createReleaseFocusAction(CUICSewStitchView* view);
    // Deletes every view; the UI's end calls it.
    static void releaseViews();
    // The process-wide follow state.
    static std::int32_t getFollowX();
    static void resetFollowState();

    void prepareMapping(UIF::CUIFWidget& widget, CUICSewStitchSnapshot* snapshot);
    void follow(CUICSewStitchSnapshot* snapshot);
    bool isTransitionRunning() const { return mTransition->isRunning(); }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    // The focus widget; a destroyed widget is forgotten and the transition
    // stops, so nothing asks a freed widget to redraw.
    void setFocusWidget(UIF::CUIFWidget* widget);
    UIF::CUIFWidget* getFocusWidget() const { return mFocusWidget; }
    void redrawFocus();
    CModelZoom* getZoom();

    std::int32_t reliefMode = 0;
    std::int32_t repeatCount = 1;
    bool balanced = false;
    bool multiMove = false;
    bool markCurrentStitch = false;
    std::optional<TColour> gridColour;
    std::int32_t highlightSegment = -1;
    std::int32_t highlightMode = 0;
    std::optional<TColour> markerColour;
    std::int32_t markerInset = 0;
    CStitchMapping mapping;
    std::int32_t mappingMode = 0;
    std::int32_t focusShiftX = 0;
    std::int32_t patternRepetitions = 1;
    std::int32_t iconMode = 0;
    TColour lineColour = rgb(50, 50, 50);
    std::optional<TColour> highlightColour = rgb(0, 0, 255);
    std::int32_t highlightWidth = 1;
    std::int32_t lineWidth = 1;
    std::int32_t originOffsetY = 0;
    CUICSewStitchSnapshot* snapshot = nullptr;

    const std::string& getName() const { return mName; }

private:
    class CFocusWatch;
    void onFocusWidgetGone(CFocusWatch* watch);

    std::string mName;
    CActionMappingTransition* mTransition = nullptr;
    CModelZoom* mZoomModel = nullptr;
    UIF::CUIFWidget* mFocusWidget = nullptr;
    CFocusWatch* mWatch = nullptr;
};

} // namespace UICSew
