#pragma once

#include "embroidery/ebyi/cmsgebydetecthoop.h"
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uici/iuithing.h"
#include "ui/uicutil/cuiselfreference.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <memory>

namespace UICI {
class IUISubApp;
}

namespace UICStp {

// The screen side of the hoop reference-point calibration (sub mode 152 of
// the service or setup run mode): makes sure a hoop is recognised, moves it
// to its centre, follows hoop changes and condition violations. Its value
// is the progress: 0 outside, 1 while the hoop is centred, 2 while leaving.
// It reacts only while the machine stands in its owner's run mode. UI
// thread: its receivers are made there.
class CUICStpModelCalibrateReferencePoint
    : public OMReactive,
      public UIF::CUIFValueModel,
      public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
      public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver,
      public UICI::IUIBehavior,
      public EBYI::CMsgEBYDetectHoop::CMsgEBYDetectHoopSender,
      public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver,
      public EBYI::CMsgEBYMoveHoopToDefinedPosition::CMsgEBYMoveHoopToDefinedPositionSender,
      public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender,
      public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver {
public:
    static constexpr std::int32_t kNoRunMode = 10;
    static constexpr std::int32_t kService = 2;
    static constexpr std::int32_t kSetup = 3;
    static constexpr std::int32_t kCalibrateSubMode = 152;
    static constexpr std::int32_t kPresserFootRecognized = 369;
    static constexpr std::int32_t kHoopCentre = 2;
    static constexpr std::int32_t kMovingFinished = 1;

    // Once the request to forget the fitted foot is published, asks the
    // embroidery control to detect the hoop, once.
    class CPresserfootHandler : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        explicit CPresserfootHandler(CUICStpModelCalibrateReferencePoint& model)
            : mModel(model)
        {
        }
        // Listens to parameter 369 and asks for it to be false.
        void startDetection();
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    private:
        CUICStpModelCalibrateReferencePoint& mModel;
    };

    // owner: the sub-application whose run mode the model serves (the main
    // application stores it there when it switches to it); none takes the
    // run mode announced at start.
    explicit CUICStpModelCalibrateReferencePoint(UICI::IUISubApp* owner = nullptr, OMThread* thread = nullptr);
    ~CUICStpModelCalibrateReferencePoint() override;

    // Detaches the receivers that work only inside the calibration, makes
    // the presser-foot handler and takes the own reference.
    bool create() override;
    // Starts the chart, then gives the token back.
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    // Binds the chart to the thread; it starts with initialize.
    bool startBehavior(OMThread* thread) override;
    using OMReactive::startBehavior;
    // Keeps the run mode it serves.
    void start() override;
    void terminate() override;

    float getValue() override { return mProgress; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 2.0F; }
    float getDefault() override { return 0.0F; }

    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    void onMessage(const EBYI::CMsgEBYHoopStatus& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemUserCancelled& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemViolated& message) override;

    std::int32_t getOwnRunMode() const { return mOwnRunMode; }
    std::uint16_t getLastHoopType() const { return mLastHoopType; }
    bool isWaitingOnMode() const;
    bool isInMode() const;
    bool isDetectingHoop() const;
    bool isMovingToHoopCentre() const;
    bool isIdle() const;
    bool isConditionViolated() const;

private:
    struct Chart;

    // The last announced run mode is the own one.
    bool inOwnRunMode() const;
    void post(OMEvent* event);
    void setProgress(float progress);
    // The receivers that work only inside the calibration.
    void attachInMode();
    void detachInMode();
    void startDetection();
    void moveToCentre();

    UICI::IUISubApp* mOwner;
    std::uint16_t mLastHoopType = 0;
    std::int32_t mOwnRunMode = kNoRunMode;
    float mProgress = 0.0F;
    std::unique_ptr<CPresserfootHandler> mPresserfoot;
    UICUtil::CUISelfReference mSelf;
    OMChartPtr<Chart> mChart;
};

} // namespace UICStp
