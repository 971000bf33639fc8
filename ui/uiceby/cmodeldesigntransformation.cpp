#include "ui/uiceby/cmodeldesigntransformation.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/uicebytext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace UICEby {

namespace {

    struct SRange {
        float min;
        float max;
        float def;
    };

    SRange rangeOf(std::int32_t kind)
    {
        switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
            return { -100000.0F, 100000.0F, 0.0F };
        case 5:
        case 6:
            return { -360.0F, 360.0F, 0.0F };
        case 8:
        case 9:
        case 10:
        case 11:
        case 13:
        case 14:
            return { 0.1F, 1000.0F, 100.0F };
        case 16:
        case 17:
        case 21:
            return { 0.0F, 1.0F, 0.0F };
        case 22:
            return { 0.5F, 12.7F, 8.0F };
        case 23:
            return { 25.0F, 300.0F, 100.0F };
        case 24:
        case 25:
            return { -100.0F, 100.0F, 0.0F };
        case 26:
        case 27:
            return { 0.0F, 500.0F, 0.0F };
        default:
            return { 0.0F, 0.0F, 0.0F };
        }
    }

    // The family: every living model in creation order, the pending value
    // of each kind, and whether the apply action is running.
    std::vector<CModelDesignTransformation*>& models()
    {
        static std::vector<CModelDesignTransformation*> list;
        return list;
    }
    float gPending[CModelDesignTransformation::kPendingSlots] = {};
    bool gApplying = false;

    bool validKind(std::int32_t kind) { return kind >= 0 && kind < CModelDesignTransformation::kPendingSlots; }

} // namespace

CModelDesignTransformation::CModelDesignTransformation(
    CUICEbyCombinedDesign* document, std::int32_t kind, bool immediate)
    : mDocument(document)
    , mKind(kind)
    , mImmediate(immediate)
{
    ZEL_ASSERT(mDocument != nullptr);
    models().push_back(this);
    if (mDocument != nullptr) {
        mDocument->addRef();
        if (validKind(mKind))
            gPending[mKind] = presentValue();
        mDocument->addDocumentListener(this);
    }
    rebuildText();
}

CModelDesignTransformation::~CModelDesignTransformation()
{
    auto& list = models();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (mProvider != nullptr)
        mProvider->detach();
    UIF::dropReference(mProvider);
    if (mDocument != nullptr) {
        mDocument->removeDocumentListener(this);
        mDocument->release();
    }
}

float CModelDesignTransformation::getPendingValue(std::int32_t kind) { return validKind(kind) ? gPending[kind] : 0.0F; }


float CModelDesignTransformation::presentValue() const
{
    if (mDocument == nullptr)
        return 0.0F;
    const CDesignTransformationShare* share = mDocument->findShareOf(mDocument->getSelectedDesign());
    if (share == nullptr)
        return 0.0F;
    switch (mKind) {
    case 0:
    case 1:
        return static_cast<float>(share->getPositionX());
    case 2:
    case 3:
        return static_cast<float>(share->getPositionY());
    case 5:
    case 6:
        return share->getAngle();
    case 8:
    case 9:
        return share->getUniformPercent();
    case 10:
    case 11:
        return share->getWidthPercent();
    case 13:
    case 14:
        return share->getHeightPercent();
    case 16:
        return share->isMirroredHorizontally() ? 1.0F : 0.0F;
    case 17:
        return share->isMirroredVertically() ? 1.0F : 0.0F;
    case 21:
        return share->getRecalculationSettings().forced ? 1.0F : 0.0F;
    case 22:
        return share->getRecalculationSettings().lengthLimit;
    case 23:
        return share->getRecalculationSettings().factor;
    case 24:
    case 25:
        return static_cast<float>(share->getLetteringBend());
    case 26:
    case 27:
        return static_cast<float>(share->getLetteringSpacing());
    default:
        return 0.0F;
    }
}

float CModelDesignTransformation::getValue()
{
    const float value = mImmediate ? presentValue() : getPendingValue(mKind);
    if (mKind == 23)
        return static_cast<float>(EbyText::saturatingTrunc(static_cast<double>(value) * 100.0 + 0.5));
    return value;
}

float CModelDesignTransformation::getDefault() { return rangeOf(mKind).def; }

float CModelDesignTransformation::getMax() { return rangeOf(mKind).max; }

float CModelDesignTransformation::getMin() { return rangeOf(mKind).min; }

void CModelDesignTransformation::setValue(float value)
{
    if (mDocument == nullptr)
        return;
    if (mKind == 23)
        value /= 100.0F;
    if (mImmediate) {
        mDocument->transformSelectedDesign(mKind, value, 0.0F, true);
        return;
    }
    if (!validKind(mKind))
        return;
    mDirty = true;
    gPending[mKind] = value;
    for (CModelDesignTransformation* model : std::vector<CModelDesignTransformation*>(models())) {
        if (model->mKind == mKind) {
            model->rebuildText();
            model->notifyListeners();
        }
    }
}

bool CModelDesignTransformation::isEnabled()
{
    return mDocument != nullptr && mDocument->isTransformationAllowed(mKind) && !mDocument->isEmpty();
}

bool CModelDesignTransformation::isSelected()
{
    return mDocument != nullptr && std::fabs(getDefault() - getValue()) > 0.001F && !mDocument->isEmpty();
}

UIF::IUIFTextProvider* CModelDesignTransformation::getTextProvider()
{
    if (mProvider == nullptr)
        UIF::assignReference(mProvider, new CTextInPlace(&mText));
    return mProvider;
}

void CModelDesignTransformation::rebuildText()
{
    const float value = getValue();
    if (mKind == 22)
        mText = EbyText::format("%.1f mm", static_cast<double>(value));
    else if (mKind == 23)
        mText = EbyText::format("%d %%", EbyText::saturatingTrunc(value));
    else
        mText = EbyText::format("%d", EbyText::saturatingTrunc(value));
}

void CModelDesignTransformation::takePresentValue()
{
    if (validKind(mKind))
        gPending[mKind] = presentValue();
    rebuildText();
    notifyListeners();
}

void CModelDesignTransformation::onDesignChanged(bool /*restartRedraw*/, int /*reason*/)
{
    if (!gApplying)
        takePresentValue();
}

void CModelDesignTransformation::applyAll(bool apply)
{
    gApplying = true;
    const std::vector<CModelDesignTransformation*> list = models();
    for (CModelDesignTransformation* model : list) {
        if (apply) {
            const float pending = getPendingValue(model->mKind);
            if (!model->mImmediate && model->mDirty && pending != model->presentValue() && model->mDocument != nullptr)
                model->mDocument->transformSelectedDesign(model->mKind, pending, 0.0F, true);
            model->mDirty = false;
        } else {
            if (validKind(model->mKind))
                gPending[model->mKind] = model->presentValue();
            model->mDirty = false;
        }
    }
    gApplying = false;
    for (CModelDesignTransformation* model : std::vector<CModelDesignTransformation*>(models()))
        model->takePresentValue();
}

void CModelDesignTransformation::CActionApply::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { applyAll(mApply); }

} // namespace UICEby
