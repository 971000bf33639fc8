/*
 * Turns machine messages about mode, hoop and conditions into events for a state chart, whose
 * entry actions call back into the model to attach receivers, ask for detection, move the hoop and
 * set the progress. The model's own message handlers first compare the last announced run mode
 * with the one kept by start, so before start they do nothing. Set-up goes create, startBehavior
 * for the thread, initialize to run the chart, then start. A normal pass is WaitOnMode,
 * DetectHoop, MoveToHoopCentre, Idle, and back through ExitMode when the sub mode changes.
 */
#include "ui/uicstp/cuicstpmodelcalibratereferencepoint.h"

#include "oxf/OMChart.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/iuisubapp.h"
#include "ui/uicstp/uicstpevents.h"

namespace UICStp {

using CModel = CUICStpModelCalibrateReferencePoint;

// ROOT { WaitOnMode (initial),
//        InMode { DetectHoop (initial), MoveToHoopCentre, Idle, ConditionViolated },
//        ExitMode }
struct CModel::Chart : OMChart<CModel, Chart> {
    using OMChart::OMChart;

    class CUICStpModelCalibrateReferencePoint_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUICStpModelCalibrateReferencePoint_WaitOnMode : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().setProgress(0.0F); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICStpEnterMode::kId)
                return go(chart().inMode);
            return OMTakeResult::NotConsumed;
        }
    };

    // The exit event is handled here and by none of the substates, so leaving works the same from
    // all four. Entry and exit bracket the attachment of the receivers used inside the
    // calibration.
    class CUICStpModelCalibrateReferencePoint_InMode : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { o().attachInMode(); }
        void exitAction() override { o().detachInMode(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICStpExitMode::kId)
                return go(chart().exitMode);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICStpModelCalibrateReferencePoint_DetectHoop : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().startDetection(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICStpHoopDetected::kId)
                return go(chart().moveToHoopCentre);
            if (ev.getId() == evUICStpConditionItemViolated::kId)
                return go(chart().conditionViolated);
            return OMTakeResult::NotConsumed;
        }
    };

    // A pass-through state: entry sends the move request, and the null event then leads to Idle
    // without waiting for the hoop to arrive. Going through it again is how a new hoop type gets a
    // second move.
    class CUICStpModelCalibrateReferencePoint_MoveToHoopCentre : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().moveToCentre(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == OMNullEventId)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICStpModelCalibrateReferencePoint_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICStpHoopTypeChanged::kId)
                return go(chart().moveToHoopCentre);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICStpModelCalibrateReferencePoint_ConditionViolated : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICStpNoHoopDetected::kId)
                return go(chart().detectHoop);
            if (ev.getId() == evUICStpHoopDetected::kId)
                return go(chart().moveToHoopCentre);
            return OMTakeResult::NotConsumed;
        }
    };

    // Lets listeners see 2 before the null event leads to WaitOnMode, whose entry sets 0; a leave
    // therefore gives two notifications.
    class CUICStpModelCalibrateReferencePoint_ExitMode : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().setProgress(2.0F); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == OMNullEventId)
                return go(chart().waitOnMode);
            return OMTakeResult::NotConsumed;
        }
    };

    // Members are built in declaration order, so root and inMode stand before the states that take
    // them as parent. OMInitial marks the state entered first in its parent.
    CUICStpModelCalibrateReferencePoint_ROOT root { *this };
    CUICStpModelCalibrateReferencePoint_WaitOnMode waitOnMode { *this, root, OMInitial };
    CUICStpModelCalibrateReferencePoint_InMode inMode { *this, root };
    CUICStpModelCalibrateReferencePoint_DetectHoop detectHoop { *this, inMode, OMInitial };
    CUICStpModelCalibrateReferencePoint_MoveToHoopCentre moveToHoopCentre { *this, inMode };
    CUICStpModelCalibrateReferencePoint_Idle idle { *this, inMode };
    CUICStpModelCalibrateReferencePoint_ConditionViolated conditionViolated { *this, inMode };
    CUICStpModelCalibrateReferencePoint_ExitMode exitMode { *this, root };
};

void CModel::CPresserfootHandler::startDetection()
{
    // Listening comes before the request, so that the change it causes is not missed.
    listenToParameter(kPresserFootRecognized, true);
    sendBool(kPresserFootRecognized, false);
}

void CModel::CPresserfootHandler::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != kPresserFootRecognized || !parameter.hasValue(PARI::LAYER_TEMP, true))
        return;
    // Sent through the model, since the handler is no sender of this message itself. Listening
    // then stops, so one startDetection does not lead to a second request.
    mModel.EBYI::CMsgEBYDetectHoop::CMsgEBYDetectHoopSender::send();
    listenToParameter(kPresserFootRecognized, false);
}

CModel::CUICStpModelCalibrateReferencePoint(UICI::IUISubApp* owner, OMThread* thread)
    : OMReactive(thread)
    , mOwner(owner)
{
    mChart.make(*this);
}

CModel::~CUICStpModelCalibrateReferencePoint() = default;

bool CModel::create()
{
    // Leaves the hoop and condition receivers detached until InMode is entered. The mode receiver
    // stays out of this, as it brings the announcement that leads there.
    detachInMode();
    if (mPresserfoot == nullptr)
        mPresserfoot = std::make_unique<CPresserfootHandler>(*this);
    mSelf.take(*this);
    return true;
}

void CModel::initialize(UICI::CUIConfirmationTokenPtr)
{
    if (!isBehaviorStarted())
        OMReactive::startBehavior();
}

bool CModel::startBehavior(OMThread* thread)
{
    OMReactive::setThread(thread);
    return getContainer().startBehavior(thread);
}

void CModel::start()
{
    if (mOwner != nullptr) {
        mOwnRunMode = mOwner->getRunMode();
        return;
    }
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(mOwnRunMode, subMode);
}

void CModel::terminate() { mSelf.drop(*this); }

bool CModel::inOwnRunMode() const
{
    // kNoRunMode needs its own test because mOwnRunMode starts with the same value: before start,
    // with nothing announced, 10 would equal 10 and pass as the own mode.
    std::int32_t runMode = kNoRunMode;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    return runMode != kNoRunMode && runMode == mOwnRunMode;
}

void CModel::post(OMEvent* event)
{
    const bool accepted = gen(event);
    ZEL_ASSERT(accepted);
}

void CModel::setProgress(float progress)
{
    // Stored before notifying, so listeners that read the value back get the new one. They are
    // told even when it is unchanged, as on a second move at 1.
    mProgress = progress;
    notifyListeners();
}

void CModel::attachInMode()
{
    CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver::attachToChannel();
    CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver::attachToChannel();
    EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver::attachToChannel();
}

void CModel::detachInMode()
{
    CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver::detachFromChannel();
    EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver::detachFromChannel();
    CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver::detachFromChannel();
}

void CModel::startDetection()
{
    if (mPresserfoot != nullptr)
        mPresserfoot->startDetection();
}

void CModel::moveToCentre()
{
    EBYI::CMsgEBYMoveHoopToDefinedPosition::CMsgEBYMoveHoopToDefinedPositionSender::send(kHoopCentre);
    setProgress(1.0F);
}

void CModel::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    // The own mode is checked against the last announcement, the kind of mode against this
    // message. With own mode 3, (3, 152) posts the enter event and (3, 1) the exit event, the
    // latter just while inside; (2, 152) is ignored.
    if (!inOwnRunMode() || (message.mRunMode != kService && message.mRunMode != kSetup))
        return;
    if (message.mSubMode == kCalibrateSubMode)
        post(new evUICStpEnterMode());
    else if (isInMode())
        post(new evUICStpExitMode());
}

void CModel::onMessage(const EBYI::CMsgEBYHoopStatus& message)
{
    if (!inOwnRunMode() || message.mMovingStatus != kMovingFinished)
        return;
    const std::uint16_t type = message.mHoopType;
    if (type == 0) {
        mLastHoopType = 0;
        post(new evUICStpNoHoopDetected());
        return;
    }
    // Compared before the new type is stored. From an empty memory, 5, 5, 7, 0, 9 gives detected,
    // detected, changed, none, detected: 0 clears the memory, so the hoop after it counts as
    // detected whatever its type.
    const bool changed = mLastHoopType != 0 && mLastHoopType != type;
    mLastHoopType = type;
    if (changed)
        post(new evUICStpHoopTypeChanged());
    else
        post(new evUICStpHoopDetected());
}

void CModel::onMessage(const CCVI::CMsgCCVConditionItemUserCancelled&)
{
    // No event is posted: the chart leaves when the resulting mode change is announced.
    if (inOwnRunMode())
        MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender::send();
}

void CModel::onMessage(const CCVI::CMsgCCVConditionItemViolated&)
{
    if (inOwnRunMode())
        post(new evUICStpConditionItemViolated());
}

bool CModel::isWaitingOnMode() const { return mChart->waitOnMode.isActive(); }
bool CModel::isInMode() const { return mChart->inMode.isActive(); }
bool CModel::isDetectingHoop() const { return mChart->detectHoop.isActive(); }
bool CModel::isMovingToHoopCentre() const { return mChart->moveToHoopCentre.isActive(); }
bool CModel::isIdle() const { return mChart->idle.isActive(); }
bool CModel::isConditionViolated() const { return mChart->conditionViolated.isActive(); }

} // namespace UICStp
