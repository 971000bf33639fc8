#pragma once

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "io/pfei/cmsgpfeiteminitialized.h"
#include "io/pfei/cmsgpfeitemvaluechanged.h"
#include "peg/PegTypes.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactionposcb.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace UICSim {

// The fabric under the needle: the needle holes the emulated machine makes,
// kept relative to the needle from the items that move needle and fabric
// and from the hoop's position, drawn into the panel's fabric view. A drag
// with the needle up moves the emulated fabric; clicks measure distances.
// Everything runs on the UI thread that constructs it.
class CSimFabricObserver : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                           public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver {
public:
    static constexpr std::size_t kMaxHoles = 800;
    static constexpr double kFabricUnitsPerPixel = 1.0 / 6000.0;

    // A needle hole, in item units: the fabric's travel from the previous
    // (older) hole to this one (the newest also the travel after it) and
    // the needle's position when it was made.
    struct SHole {
        float moveX = 0.0F;
        float needleX = 0.0F;
        float moveY = 0.0F;
    };

    enum EKind : std::int32_t {
        eFeedDogX,
        eFeedDogY,
        eFeedDogZ,
        eNeedleBar,
        eNeedlePosition,
        eFabricPositionX,
        eFabricPositionY
    };

    // The seven items' values reach the observer through one queue in the
    // order they were sent (the height decides which feed counts, a hole
    // takes the needle position and the travel made before it); only a run
    // of one item's values is taken as its latest, so a stepper's run does
    // not fill the UI thread's queue.
    class CPFEObserver : public PFEI::CLatestItemValueReceiver,
                         public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
    public:
        CPFEObserver(CSimFabricObserver& owner, EKind kind, std::string itemName);
        ~CPFEObserver() override;
        void onLatestValue(double value) override;
        void onInitialized(const PFEI::CMsgPFEItemInitialized& message) override;
        // The needle bar's values fold only on one side of the fabric: each
        // move down is a hole.
        bool foldsInto(double queued, double value) const override;

    private:
        CSimFabricObserver& mOwner;
        EKind mKind;
        std::string mItemName;
    };

    // The view's presentation model: its bitmap provider paints the fabric;
    // setting any value clears it. The widget tree may hold it longer than
    // the observer lives: the observer's end detaches it, and it then draws
    // and clears nothing.
    class CFabric : public UIF::CUIFValueModel {
    public:
        class CDrawer : public UIF::IUIFBitmapProvider {
        public:
            explicit CDrawer(CFabric& fabric)
                : mFabric(fabric)
            {
            }
            PegBitmap* getBitmap() override { return nullptr; }
            void drawDirect(PegThing* thing) override;

        private:
            CFabric& mFabric;
        };

        explicit CFabric(CSimFabricObserver& observer)
            : mObserver(&observer)
        {
        }
        ~CFabric() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        void setValue(float value) override;
        void detach() { mObserver = nullptr; }

    private:
        CSimFabricObserver* mObserver;
        CDrawer* mDrawer = nullptr;
    };

    // A pointer callback of the fabric view; the observer's end detaches it.
    class CPointerAction : public UIF::IUIFActionPosCB {
    public:
        explicit CPointerAction(CSimFabricObserver& observer)
            : mObserver(&observer)
        {
        }
        void detach() { mObserver = nullptr; }

    protected:
        CSimFabricObserver* mObserver;
    };

    class CActionLBPressed : public CPointerAction {
    public:
        using CPointerAction::CPointerAction;
        void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;
    };

    class CActionLBReleased : public CPointerAction {
    public:
        using CPointerAction::CPointerAction;
        void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;
    };

    class CActionPointerMoved : public CPointerAction {
    public:
        using CPointerAction::CPointerAction;
        void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;
    };

    // Where the drawing puts things in a widget's rectangle.
    struct SLayout {
        double scale = 9.0;
        std::int32_t baseY = 0;
        double centreX = 0.0;
    };

    CSimFabricObserver();
    ~CSimFabricObserver() override;
    CSimFabricObserver(const CSimFabricObserver&) = delete;
    CSimFabricObserver& operator=(const CSimFabricObserver&) = delete;

    // Made on first call; the observer keeps it.
    CFabric* getFabricModel();
    // No holes, no measurement; the view redraws.
    void clearFabric();

    UIF::IUIFActionPosCB* getPressedAction() { return mPressedAction; }
    UIF::IUIFActionPosCB* getReleasedAction() { return mReleasedAction; }
    UIF::IUIFActionPosCB* getMovedAction() { return mMovedAction; }

    void onMessage(const EBYI::CMsgEBYHoopStatus& message) override;

    // The drawing's switches, process-wide; the reset puts both back to true.
    static bool fabricLinesDark;
    static bool fabricMeasureOverlay;
    static void resetDrawingSwitches();

    // The layout of a widget rectangle at a scale (tag); the position of
    // hole k (0 the newest) and of the needle; the measuring text. A
    // position is false when it is no number; finite ones are brought into
    // the kit's coordinates.
    static SLayout layout(const PegRect& rect, float tag);
    bool holePosition(const SLayout& at, std::size_t k, PegPoint& out) const;
    bool needlePoint(const SLayout& at, PegPoint& out) const;
    std::string measureText(double scale) const;

    const std::deque<SHole>& getHoles() const { return mHoles; }
    bool isNeedleDown() const { return mNeedleDown; }
    PegPoint getMeasureStart() const { return PegPoint { mMeasureStartX, mMeasureStartY }; }
    PegPoint getMeasureEnd() const { return PegPoint { mMeasureEndX, mMeasureEndY }; }

private:
    friend class CPFEObserver;
    void initialized(EKind kind, double value);
    void valueChanged(EKind kind, double value);
    void pressed(std::int32_t x, std::int32_t y);
    void moved(std::int32_t x, std::int32_t y);
    void clearMeasurement();
    void redraw();
    void draw(PegThing& thing);

    bool mNeedleDown = false;
    double mFabricPositionX = 0.0;
    double mFabricPositionY = 0.0;
    double mFeedDogX = 0.0;
    double mFeedDogY = 0.0;
    double mFeedDogZ = 0.0;
    double mHoopX = 0.0;
    double mHoopY = 0.0;
    double mFeedSinceStitchX = 0.0;
    double mFeedSinceStitchY = 0.0;
    double mHoopSinceStitchX = 0.0;
    double mHoopSinceStitchY = 0.0;
    double mNeedlePosition = 0.0;
    std::int32_t mLastPointerX = 0;
    std::int32_t mLastPointerY = 0;
    bool mDragging = false;
    std::int32_t mMeasureStartX = 0;
    std::int32_t mMeasureStartY = 0;
    std::int32_t mMeasureEndX = 0;
    std::int32_t mMeasureEndY = 0;
    bool mMeasureEndFixed = false;
    CActionLBPressed* mPressedAction = nullptr;
    CActionLBReleased* mReleasedAction = nullptr;
    CActionPointerMoved* mMovedAction = nullptr;
    CFabric* mFabricModel = nullptr;
    PFEI::CItemValueQueue mItemValues;
    std::vector<std::unique_ptr<CPFEObserver>> mItemObservers;
    std::deque<SHole> mHoles;
};

} // namespace UICSim
