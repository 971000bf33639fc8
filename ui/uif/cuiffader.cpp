#include "ui/uif/cuiffader.h"

#include <cmath>

#include "frame/ossi/ossiassert.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegScreen.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifactionposcb.h"

namespace UIF {

namespace {

    constexpr int kWideWidget = 200;

    // The share of the way done at u (0..1) along easing; none for an
    // unknown curve.
    bool eased(std::int32_t easing, double u, double& f)
    {
        const double m = 2.0 * u;
        switch (easing) {
        case 1:
        case 11:
            f = 1.0 - std::pow(2.0, -10.0 * u);
            return true;
        case 2:
            f = -u * (u - 2.0);
            return true;
        case 3:
            f = u * u;
            return true;
        case 4:
            f = m < 1.0 ? m * m / 2.0 : -((m - 1.0) * (m - 3.0) - 1.0) / 2.0;
            return true;
        case 5:
            f = std::pow(u - 1.0, 3.0) + 1.0;
            return true;
        case 6:
            f = u * u * u;
            return true;
        case 7:
            f = m < 1.0 ? m * m * m / 2.0 : (std::pow(m - 2.0, 3.0) + 2.0) / 2.0;
            return true;
        case 8:
            f = 1.0 - std::pow(u - 1.0, 4.0);
            return true;
        case 9:
            f = std::pow(u, 4.0);
            return true;
        case 10:
            f = m < 1.0 ? std::pow(m, 4.0) / 2.0 : -(std::pow(m - 2.0, 4.0) - 2.0) / 2.0;
            return true;
        case 12:
            f = std::pow(2.0, 10.0 * (u - 1.0));
            return true;
        case 13:
            f = m < 1.0 ? std::pow(2.0, 10.0 * (m - 1.0)) / 2.0 : (2.0 - std::pow(2.0, -10.0 * (m - 1.0))) / 2.0;
            return true;
        default:
            return false;
        }
    }

} // namespace

// ---- the fader model

void CUIFFader::CModel::CActionApply::execute(CUIFWidget*)
{
    if (mModel != nullptr && mModel->mInner != nullptr)
        mModel->mInner->setValue(mValue);
}

CUIFFader::CModel::CActionRegisterExitValueFader::CActionRegisterExitValueFader(CModel* model, CUIFFader* fader)
{
    if (model == nullptr)
        ::OSSI::assertFailed("cuiffader", 67);
    assignReference(mModel, model);
    assignReference(mFader, fader);
}

CUIFFader::CModel::CActionRegisterExitValueFader::~CActionRegisterExitValueFader()
{
    dropReference(mModel);
    dropReference(mFader);
}

void CUIFFader::CModel::CActionRegisterExitValueFader::execute(CUIFWidget*)
{
    if (mModel != nullptr)
        mModel->setExitFader(mFader);
}

CUIFFader::CModel::CModel(CUIFValueModel* inner)
{
    assignReference(mInner, inner != nullptr ? inner : new CUIFDefaultValueModel());
    mInner->addListener(this);
}

CUIFFader::CModel::~CModel()
{
    if (mPendingApply != nullptr)
        mPendingApply->detach();
    dropReference(mPendingApply);
    dropReference(mExitFader);
    mInner->removeListener(this);
    dropReference(mInner);
}

float CUIFFader::CModel::getDefault() { return mInner->getDefault(); }

float CUIFFader::CModel::getMax() { return mInner->getMax(); }

float CUIFFader::CModel::getMin() { return mInner->getMin(); }

float CUIFFader::CModel::getValue() { return mInner->getValue(); }

void CUIFFader::CModel::setDefault(float value) { mInner->setDefault(value); }

void CUIFFader::CModel::setMax(float value) { mInner->setMax(value); }

void CUIFFader::CModel::setMin(float value) { mInner->setMin(value); }

void CUIFFader::CModel::setExitFader(CUIFFader* fader) { assignReference(mExitFader, fader); }

void CUIFFader::CModel::setValue(float value)
{
    if (value == getValue()) {
        if (mExitValue >= 0.0F && mExitValue != value)
            setValue(mExitValue);
        else
            notifyListeners();
        return;
    }
    if (mExitFader == nullptr) {
        mInner->setValue(value);
        return;
    }
    if (mPendingApply != nullptr)
        mPendingApply->detach();
    assignReference(mPendingApply, new CActionApply(value, this));
    mExitFader->setCompletionAction(mPendingApply);
    mExitFader->execute(nullptr);
}

// ---- the fader

CUIFFader::CUIFFader(CUIFWidget* widget, std::int32_t direction, std::int32_t offsetX, std::int32_t offsetY,
    std::int32_t easing, std::int32_t durationMs, IUIFActionCB* completion, std::int32_t snapshotMode)
    : mEasing(easing)
    , mOffsetX(offsetX)
    , mOffsetY(offsetY)
    , mDirection(direction)
    , mSnapshotMode(snapshotMode)
    , mDuration(durationMs)
    , mWidget(widget)
{
    if (widget == nullptr)
        ::OSSI::assertFailed("cuiffader", 257);
    assignReference(mCompletion, completion);
}

CUIFFader::CUIFFader(std::int32_t direction, std::int32_t baseX, std::int32_t baseY, std::int32_t offsetX,
    std::int32_t offsetY, std::int32_t easing, std::int32_t durationMs, IUIFActionPosCB* positionCB,
    IUIFActionCB* completion)
    : mEasing(easing)
    , mOffsetX(offsetX)
    , mOffsetY(offsetY)
    , mDirection(direction)
    , mBaseX(baseX)
    , mBaseY(baseY)
    , mDuration(durationMs)
{
    assignReference(mPositionCB, positionCB);
    assignReference(mCompletion, completion);
}

CUIFFader::~CUIFFader()
{
    if (PegMessageQueue* queue = messageQueue())
        queue->killTimer(this, kStepTimer);
    dropSnapshot();
    mPoints.clear();
    dropReference(mCompletion);
    dropReference(mPositionCB);
}

void CUIFFader::setCompletionAction(IUIFActionCB* action) { assignReference(mCompletion, action); }

std::vector<PegPoint> CUIFFader::computePoints(
    std::int32_t direction, std::int32_t offsetX, std::int32_t offsetY, std::int32_t easing, std::int32_t durationMs)
{
    const int n = std::max(1, durationMs / PegMessageQueue::tickMs);
    PegPoint s;
    PegPoint e;
    if (direction == eSlideIn)
        s = PegPoint { offsetX, offsetY };
    else if (direction == eSlideOut)
        e = PegPoint { offsetX, offsetY };
    std::vector<PegPoint> points;
    points.reserve(static_cast<std::size_t>(n) + 2);
    for (int i = 0; i <= n; ++i) {
        PegPoint p;
        if (easing == 0) {
            const float dx = static_cast<float>(e.x - s.x) / static_cast<float>(n) * static_cast<float>(i);
            const float dy = static_cast<float>(e.y - s.y) / static_cast<float>(n) * static_cast<float>(i);
            p = PegPoint { s.x + static_cast<int>(std::trunc(dx)), s.y + static_cast<int>(std::trunc(dy)) };
        } else {
            double f = 0.0;
            const double u = static_cast<double>(i) / static_cast<double>(n);
            if (eased(easing, u, f)) {
                p = PegPoint { static_cast<int>(std::trunc(s.x + f * (e.x - s.x))),
                    static_cast<int>(std::trunc(s.y + f * (e.y - s.y))) };
            }
        }
        points.push_back(p);
    }
    if (points.back() != e)
        points.push_back(e);
    return points;
}

void CUIFFader::execute(CUIFWidget*)
{
    if (mRunning) {
        finish();
        // Its completion started the fader again.
        if (mRunning)
            return;
    }
    mPoints = computePoints(mDirection, mOffsetX, mOffsetY, mEasing, mDuration);
    mStepIndex = 0;
    if (PegMessageQueue* queue = messageQueue())
        queue->push(PegMessage(kStartMessage, this));
    mRunning = true;
}

int CUIFFader::message(const PegMessage& msg)
{
    if (msg.type == kStartMessage) {
        start();
    } else if (msg.type == PegMessage::timer && msg.data == kStepTimer) {
        if (!step())
            finish();
    }
    return 0;
}

bool CUIFFader::widgetShown() const { return mWidget->isShown() && mWidget->isVisible(); }

bool CUIFFader::ancestorShowsSnapshot() const
{
    if (mWidget == nullptr)
        return false;
    for (PegThing* up = mWidget->parent(); up != nullptr; up = up->parent()) {
        if (up->getType() == PegThing::typeWidget && static_cast<CUIFWidget*>(up)->getSnapshot() != nullptr)
            return true;
    }
    return false;
}

void CUIFFader::start()
{
    if (ancestorShowsSnapshot()) {
        // Another slide moves this widget already, as part of its picture:
        // this one is not seen and ends at once, so that its completion (an
        // exit slide's value) is not lost.
        finish();
        return;
    }
    if ((mWidget == nullptr || widgetShown()) && step()) {
        mRunning = true;
        if (PegMessageQueue* queue = messageQueue())
            queue->setTimer(this, kStepTimer, 1, 1);
        return;
    }
    finish();
}

bool CUIFFader::wantsSnapshot() const
{
    return mSnapshotMode == 1 || (mSnapshotMode == 2 && mDirection == eSlideIn && mWidget->getWidth() > kWideWidget);
}

void CUIFFader::moveWidget(const PegPoint& delta)
{
    PegScreen* screen = PegThing::screen();
    bool captured = false;
    if (screen != nullptr && wantsSnapshot() && mWidget->getSnapshot() == nullptr && !mWidget->clipRect().isEmpty()) {
        // The kit captures the shown picture, so the widget is painted
        // before the capture and the move is drawn in a pass of its own.
        mWidget->redraw(true);
        CUIFWidget::flushDirtyRect();
        if (mSnapshot == nullptr)
            mSnapshot = screen->capture(mWidget->clipRect());
        if (mSnapshot != nullptr) {
            mWidget->setSnapshot(mSnapshot);
            captured = true;
            screen->beginDraw(mWidget);
        }
    }
    CUIFWidget::addDirtyRect(mWidget->clipRect());
    // The children move with the widget.
    mWidget->shift(delta.x, delta.y, false);
    CUIFWidget::addDirtyRect(mWidget->clipRect());
    if (captured) {
        CUIFWidget::flushDirtyRect();
        screen->endDraw();
    }
}

bool CUIFFader::step()
{
    const std::size_t index = static_cast<std::size_t>(mStepIndex);
    if (index < mPoints.size()) {
        const PegPoint point = mPoints[index];
        const PegPoint before = index == 0 ? PegPoint {} : mPoints[index - 1];
        const PegPoint delta { point.x - before.x, point.y - before.y };
        mLastDelta = delta;
        bool hidden = false;
        if (delta != PegPoint {}) {
            if (mWidget != nullptr) {
                if (widgetShown())
                    moveWidget(delta);
                else
                    hidden = true;
            } else if (mPositionCB != nullptr) {
                CUIFPositionRecord record;
                record.movementX = delta.x;
                record.movementY = delta.y;
                record.x = mBaseX + point.x;
                record.y = mBaseY + point.y;
                mPositionCB->execute(nullptr, record);
            }
        }
        if (!hidden) {
            ++mStepIndex;
            if (static_cast<std::size_t>(mStepIndex) < mPoints.size())
                return true;
        }
    }
    if (mWidget != nullptr && mWidget->getSnapshot() != nullptr) {
        mWidget->setSnapshot(nullptr);
        if (mDirection == eSlideIn && mLastDelta == PegPoint {})
            mWidget->redraw(false);
    }
    return false;
}

void CUIFFader::dropSnapshot()
{
    if (mWidget != nullptr && mSnapshot != nullptr && mWidget->getSnapshot() == mSnapshot)
        mWidget->setSnapshot(nullptr);
    if (mSnapshot != nullptr) {
        if (PegScreen* screen = PegThing::screen())
            screen->destroyBitmap(mSnapshot);
        mSnapshot = nullptr;
    }
}

void CUIFFader::finish()
{
    if (!mRunning)
        return;
    if (mWidget != nullptr) {
        if (mWidget->getSnapshot() == mSnapshot)
            mWidget->setSnapshot(nullptr);
        if (mDirection == eSlideIn) {
            const PegThing* up = mWidget->parent();
            const PegPoint at = mWidget->getPosition();
            const PegRect& outer = mWidget->outerRect();
            const int homeX = (up != nullptr ? up->clientRect().left : 0) + at.x;
            const int homeY = (up != nullptr ? up->clientRect().top : 0) + at.y;
            // Also when collapsed: shown again, it comes back at home.
            if (outer.left != homeX || outer.top != homeY) {
                CUIFWidget::addDirtyRect(mWidget->clipRect());
                mWidget->shift(homeX - outer.left, homeY - outer.top, false);
                CUIFWidget::addDirtyRect(mWidget->clipRect());
            }
        }
    }
    mPoints.clear();
    mStepIndex = 0;
    dropSnapshot();
    if (PegMessageQueue* queue = messageQueue())
        queue->killTimer(this, kStepTimer);
    mRunning = false;
    if (mCompletion != nullptr) {
        // The completion may replace itself or drop the fader's last holder.
        IUIFActionCB* completion = mCompletion;
        const bool held = getRefCount() > 0;
        completion->addRef();
        if (held)
            addRef();
        completion->execute(mWidget);
        completion->release();
        if (held)
            release();
    }
}

} // namespace UIF
