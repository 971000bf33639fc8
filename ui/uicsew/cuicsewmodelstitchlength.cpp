/*
 * Keeps the stitch length as a ready-made text, computed from a scale adapter and the maximum of a
 * measure adapter. create subscribes and formats the first text; later changes come in through
 * modelChanged, which reformats and then notifies. The text provider is made on first request and
 * reads the model's own string.
 */
#include "ui/uicsew/cuicsewmodelstitchlength.h"

#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uicsew/uicsewtext.h"

namespace UICSew {

namespace {
    CUICSewModelStitchLength* gInstance = nullptr;
    constexpr float kDefaultMeasure = 5.0F;
} // namespace

CUICSewModelStitchLength::CUICSewModelStitchLength(UICI::CUIParameters* parameters)
    : UIF::CUIFSimpleTextPresentationModel(nullptr, true)
    , mParameters(parameters)
{
    if (mParameters == nullptr)
        TCSI::assertFailed("cuicsewmodelstitchlength", 50);
    gInstance = this;
}

CUICSewModelStitchLength::~CUICSewModelStitchLength()
{
    if (gInstance == this)
        gInstance = nullptr;
    UIF::stopListening(mScaleY, this);
    UIF::stopListening(mMeasureY, this);
    if (mTextProvider != nullptr) {
        // The provider points at mText and may outlive the model in another holder, so it is
        // detached before the string goes.
        mTextProvider->detach();
        UIF::dropReference(mTextProvider);
    }
}

CUICSewModelStitchLength* CUICSewModelStitchLength::getInstance() { return gInstance; }

bool CUICSewModelStitchLength::create()
{
    if (!mReady && mParameters != nullptr) {
        mReady = true;
        addRef();
        UIF::listenTo(mScaleY, mParameters->getParamAdapter(PARI::SEW_SCALE_Y), this);
        UIF::listenTo(mMeasureY, mParameters->getParamAdapter(PARI::SEW_SCALE_MEASURE_Y), this);
        compute();
    }
    return true;
}

void CUICSewModelStitchLength::terminate()
{
    if (!mReady)
        return;
    mReady = false;
    UIF::stopListening(mScaleY, this);
    UIF::stopListening(mMeasureY, this);
    // Gives back the reference taken in create. It comes last because the object may end here.
    release();
}

UIF::IUIFTextProvider* CUICSewModelStitchLength::getTextProvider()
{
    if (mTextProvider == nullptr)
        UIF::assignReference(mTextProvider, new CUICSewTextInPlace(&mText));
    return mTextProvider;
}

bool CUICSewModelStitchLength::isActive() { return mScaleY != nullptr && mScaleY->isActive(); }

bool CUICSewModelStitchLength::isSelected() { return mScaleY != nullptr && mScaleY->isSelected(); }

void CUICSewModelStitchLength::modelChanged()
{
    compute();
    notifyListeners();
}

std::string CUICSewModelStitchLength::formatLength(float v)
{
    // In whole micrometres, rounded to 50; the integer steps saturate, so
    // a huge or non-finite length gives the clamped value's text.
    const std::int64_t t = SewText::saturatingTrunc(static_cast<double>(v * -1000.0F));
    // t is negative for a positive length, so 25 - t adds half a step before the division. 2.53 mm
    // gives t = -2530, k = 2555 / 50 = 51 and the text "2.55"; 2.52 mm gives k = 50 and "2.50".
    const std::int64_t k = (25 - t) / 50;
    return SewText::fixed(static_cast<double>(k) * 50.0 / 1000.0, 2);
}

void CUICSewModelStitchLength::compute()
{
    if (mScaleY == nullptr || mMeasureY == nullptr)
        return;
    // A scale of 0.5 with a maximum of 4 gives "2.00"; a maximum of 1 or less is replaced by 5, so
    // a scale of 1 then gives "5.00".
    float measure = mMeasureY->getMax();
    if (measure <= 1.0F)
        measure = kDefaultMeasure;
    mText = formatLength(mScaleY->getValue() * measure);
}

} // namespace UICSew
