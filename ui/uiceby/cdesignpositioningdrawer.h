#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/cpositioningelements.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace UEPI {
class IStitchCoord;
}
namespace UICI {
class IMIEMapAction;
class IUIAction;
} // namespace UICI

namespace UICEby {

class CDesignTransformationShare;
class CUIActionEbyTransformDesign;
class CUICEbyCombinedDesign;
class IUICEbyDrawer;

// The positioning overlay of one design: the nine box handles and their
// frame lines, the two cross lines on the free markers, their selection,
// and the two knobs mapped to move (first point) or turn (second point)
// the design. UI thread.
class CDesignPositioningDrawer : public UIF::CUIFDefaultPresentationModel {
public:
    static constexpr std::int32_t kMaxPoints = 2;
    static constexpr std::int32_t kHandleCount = 9;
    static constexpr std::int32_t kFrameCount = 6;
    static constexpr std::int16_t kHandleHalfSize = 10;
    static constexpr float kMoveFactor = 100.0F;
    static constexpr float kTurnFactor = 20.0F;

    CDesignPositioningDrawer(CDesignTransformationShare* share, CUICEbyCombinedDesign* document);
    ~CDesignPositioningDrawer() override;

    virtual void draw(UIF::CUIFWidget* widget, IUICEbyDrawer* viewDrawer);
    void selectHandleAt(std::int32_t x, std::int32_t y);
    void confirmSelection();
    void pushKnobActions();
    void popKnobActions();
    void clearSelection();
    void startMove();
    void startTurn();
    void createHandles();
    void createCrossLines();
    // A parameter of the overlay became true.
    void onParameterSwitchedOn(std::int32_t id);
    // Handles (779) and cross lines (803) switched.
    void onParameterChanged(const PARI::CMsgPARParameterChanged& message);

    const std::vector<std::unique_ptr<PositioningBullet>>& getHandles() const { return mHandles; }
    std::vector<std::unique_ptr<PositioningCrossLine>>& getCrossLines() { return mCrossLines; }
    std::int32_t getTouchedHandle() const { return mTouchedHandle; }
    void setViewDrawer(IUICEbyDrawer* viewDrawer) { mViewDrawer = viewDrawer; }
    CDesignViewMapping& getMapping() { return mMapping; }

    static bool handlesOn();
    static bool crossLinesOn();

private:
    // The knob bindings of one kind: a push per knob and its own pop.
    struct CKnobPair {
        std::array<UICI::IUIAction*, 2> pushes {};
        std::array<UICI::IUIAction*, 2> pops {};
    };
    // Tells the drawer of the overlay's parameters, on the drawer's thread.
    class CParameterListener : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        explicit CParameterListener(CDesignPositioningDrawer& drawer);
        void onMessage(const PARI::CMsgPARParameterChanged& message) override { mDrawer.onParameterChanged(message); }

    private:
        CDesignPositioningDrawer& mDrawer;
    };
    void listenToParameters();
    void makePair(CKnobPair& pair, UICI::IMIEMapAction* map, std::int32_t firstKind, std::int32_t secondKind,
        float factor);
    void runPair(CKnobPair& pair);
    void resetDesignBoxPoints();
    std::int32_t countHandles(std::int32_t state) const;
    std::int32_t countCrossLines(std::int32_t state) const;
    void moveHoopOver(std::int32_t designX, std::int32_t designY);
    void redraw();

    std::int32_t mTouchedHandle = -1;
    std::vector<std::unique_ptr<PositioningBullet>> mHandles;
    std::vector<std::unique_ptr<PositioningLine>> mFrames;
    CDesignTransformationShare* mShare;
    CUICEbyCombinedDesign* mDocument;
    IUICEbyDrawer* mViewDrawer = nullptr;
    CDesignViewMapping mMapping;
    std::vector<std::unique_ptr<PositioningCrossLine>> mCrossLines;
    std::array<CUIActionEbyTransformDesign*, 4> mTransformActions {};
    CKnobPair mMove;
    CKnobPair mTurn;
    // The pair whose pushes ran last; its pops undo them.
    CKnobPair* mPushed = nullptr;
    bool mHandlesOn = false;
    bool mCrossLinesOn = false;
    std::unique_ptr<CParameterListener> mListener;
};

} // namespace UICEby
