/*
 * Computes the stitch width as scale times machine range, limited by a width class, and keeps it
 * as a text. Two models are chained: CModelScaleX listens to the machine and foot ranges, and the
 * outer model listens to it and to the scale adapter. A range change therefore passes through the
 * inner compute first and then reaches the outer modelChanged, which reformats the text and
 * notifies.
 */
#include "ui/uicsew/cuicsewmodelstitchwidth.h"

#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uicsew/uicsewtext.h"

#include <algorithm>

namespace UICSew {

namespace {
    CUICSewModelStitchWidth* gInstance = nullptr;
    constexpr float kMiddleClass = 9.0F;
    constexpr float kWideClass = 11.0F;
} // namespace

CUICSewModelStitchWidth::CModelScaleX::CModelScaleX(UICI::CUIParameters* parameters)
{
    if (parameters == nullptr) {
        TCSI::assertFailed("cuicsewmodelstitchwidth", 50);
        return;
    }
    UIF::listenTo(mFootWidthRange, parameters->getParamAdapter(PARI::ZEL_PRESSER_FOOT_WIDTH_RANGE), this);
    UIF::listenTo(mMachineRangeX, parameters->getParamAdapter(PARI::SEW_MACHINE_RANGE_X), this);
    compute();
}

CUICSewModelStitchWidth::CModelScaleX::~CModelScaleX()
{
    UIF::stopListening(mFootWidthRange, this);
    UIF::stopListening(mMachineRangeX, this);
}

float CUICSewModelStitchWidth::CModelScaleX::widthClass(float machineRange, float footRange)
{
    // The narrower of machine and foot decides, and the limits are inclusive: 5.5 gives 5.5, 9
    // gives 9, and 10 gives 11.
    const float c = std::min(machineRange, footRange);
    if (c <= kSmallRange)
        return kSmallRange;
    return c <= kMiddleClass ? kMiddleClass : kWideClass;
}

float CUICSewModelStitchWidth::CModelScaleX::getValue()
{
    // Without a foot adapter the width counts as 0, which yields the smallest class.
    const float foot = mFootWidthRange != nullptr ? mFootWidthRange->getMax() - mFootWidthRange->getMin() : 0.0F;
    return widthClass(mMachineRange, foot);
}

void CUICSewModelStitchWidth::CModelScaleX::modelChanged()
{
    compute();
    notifyListeners();
}

void CUICSewModelStitchWidth::CModelScaleX::compute()
{
    if (mMachineRangeX == nullptr)
        return;
    const float range = mMachineRangeX->getMax() - mMachineRangeX->getMin();
    // A range of 1 or less is replaced by 5.5; a range of 0 to 9 is kept as 9.
    mMachineRange = range <= 1.0F ? kSmallRange : range;
}

CUICSewModelStitchWidth::CUICSewModelStitchWidth(UICI::CUIParameters* parameters)
    : mParameters(parameters)
{
    if (mParameters == nullptr)
        TCSI::assertFailed("cuicsewmodelstitchwidth", 150);
    gInstance = this;
}

CUICSewModelStitchWidth::~CUICSewModelStitchWidth()
{
    // A newer model may have taken the place, and then it must stay registered.
    if (gInstance == this)
        gInstance = nullptr;
    UIF::stopListening(mScaleX, this);
    UIF::stopListening(mRange, this);
    if (mTextProvider != nullptr) {
        mTextProvider->detach();
        UIF::dropReference(mTextProvider);
    }
}

CUICSewModelStitchWidth* CUICSewModelStitchWidth::getInstance() { return gInstance; }

bool CUICSewModelStitchWidth::create()
{
    if (!mReady && mParameters != nullptr) {
        mReady = true;
        // Held while ready and returned at the end of terminate.
        addRef();
        UIF::listenTo(mScaleX, mParameters->getParamAdapter(PARI::SEW_SCALE_X), this);
        // The inner model computes its range in its constructor, so the compute below already
        // finds a usable one.
        UIF::listenTo(mRange, new CModelScaleX(mParameters), this);
        compute();
    }
    return true;
}

void CUICSewModelStitchWidth::terminate()
{
    if (!mReady)
        return;
    mReady = false;
    UIF::stopListening(mScaleX, this);
    UIF::stopListening(mRange, this);
    release();
}

// Mind the two maxima: this one is the width class, which the inner model gives as its value,
// while the inner model's getMax is the machine range.
float CUICSewModelStitchWidth::getMax() { return mRange != nullptr ? mRange->getValue() : CModelScaleX::kSmallRange; }

float CUICSewModelStitchWidth::getDefault()
{
    const float range = mRange != nullptr ? mRange->getMax() : CModelScaleX::kSmallRange;
    return mScaleX != nullptr ? mScaleX->getDefault() * range : 0.0F;
}

float CUICSewModelStitchWidth::getValue()
{
    const float range = mRange != nullptr ? mRange->getMax() : CModelScaleX::kSmallRange;
    const float scale = mScaleX != nullptr ? mScaleX->getValue() : 0.0F;
    // A scale of 1 on a 9 mm machine with a 5.5 mm foot gives min(5.5, 9) = 5.5. Without a scale
    // adapter the width is 0.
    return std::min(getMax(), scale * range);
}

UIF::IUIFTextProvider* CUICSewModelStitchWidth::getTextProvider()
{
    if (mTextProvider == nullptr)
        UIF::assignReference(mTextProvider, new CUICSewTextInPlace(&mText));
    return mTextProvider;
}

bool CUICSewModelStitchWidth::isActive() { return mScaleX != nullptr && mScaleX->isActive(); }

bool CUICSewModelStitchWidth::isSelected() { return mScaleX != nullptr && mScaleX->isSelected(); }

bool CUICSewModelStitchWidth::isVisible() { return mScaleX != nullptr && mScaleX->isVisible(); }

void CUICSewModelStitchWidth::modelChanged()
{
    compute();
    notifyListeners();
}

std::string CUICSewModelStitchWidth::formatWidth(float machineRange, float scale, float maximum)
{
    // Saturating, so a huge or non-finite scale gives the clamped text.
    const std::int64_t d = SewText::saturatingTrunc(static_cast<double>(machineRange * scale * 100.0F));
    // A d of 347 becomes 352, since 352 / 10 = 35 exceeds 34, and shows as "3.5"; 344 stays, since
    // 349 / 10 is still 34, and shows as "3.4".
    const std::int64_t e = (d + 5) / 10 > d / 10 ? d + 5 : d;
    // The maximum is applied after rounding, so the text cannot be rounded up past the width
    // class.
    return SewText::fixed(std::min(static_cast<double>(maximum), static_cast<double>(e) / 100.0), 1);
}

void CUICSewModelStitchWidth::compute()
{
    // The text needs both sources; until they are there it keeps its former content.
    if (mScaleX == nullptr || mRange == nullptr)
        return;
    mText = formatWidth(mRange->getMax(), mScaleX->getValue(), getMax());
}

} // namespace UICSew
