/*
 * Turns four parameter adapters into one warning level that listeners read as a value. create
 * subscribes to the adapters and computes the first level; after that a change in one arrives at
 * modelChanged, which recomputes before it notifies, so listeners read the new level.
 */
#include "ui/uicsew/cuicsewmodelpresserfootwarning.h"

#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparameters.h"

namespace UICSew {

namespace {
    // An adapter counts while its parameter has a value.
    bool counts(UICI::CUIParamAdapter* adapter) { return adapter != nullptr && adapter->isVisible(); }
} // namespace

CUICSewModelPresserFootWarning::CUICSewModelPresserFootWarning(UICI::CUIParameters* parameters)
    : mParameters(parameters)
{
    if (mParameters == nullptr)
        TCSI::assertFailed("cuicsewmodelpresserfootwarning", 50);
}

CUICSewModelPresserFootWarning::~CUICSewModelPresserFootWarning() { dropAdapters(); }

bool CUICSewModelPresserFootWarning::create()
{
    if (!mReady && mParameters != nullptr) {
        mReady = true;
        // The model holds a reference to itself while ready. terminate gives it back as its last
        // step, because that release may be the one that ends the object.
        addRef();
        UIF::listenTo(mRecognized, mParameters->getParamAdapter(PARI::ZEL_PRESSER_FOOT_RECOGNIZED), this);
        UIF::listenTo(mWarningSetting, mParameters->getParamAdapter(PARI::ZEL_PRESSER_FOOT_WARNING_LEVEL), this);
        UIF::listenTo(mFootUpperFeed, mParameters->getParamAdapter(PARI::ZEL_PRESSER_FOOT_UPPER_FEED), this);
        UIF::listenTo(mUpperFeedActive, mParameters->getParamAdapter(PARI::ZEL_UPPER_FEED_IS_ACTIVATED), this);
        compute();
    }
    return true;
}

void CUICSewModelPresserFootWarning::terminate()
{
    if (!mReady)
        return;
    mReady = false;
    dropAdapters();
    release();
}

void CUICSewModelPresserFootWarning::dropAdapters()
{
    UIF::stopListening(mRecognized, this);
    UIF::stopListening(mWarningSetting, this);
    UIF::stopListening(mFootUpperFeed, this);
    UIF::stopListening(mUpperFeedActive, this);
}

void CUICSewModelPresserFootWarning::modelChanged()
{
    compute();
    notifyListeners();
}

void CUICSewModelPresserFootWarning::compute()
{
    mWarningLevel = 0;
    // Tested first so that level 2 wins over level 1: a foot value of 0 with the upper feed at 1
    // gives 2, even for an unrecognised foot.
    if (counts(mFootUpperFeed) && counts(mUpperFeedActive) && mFootUpperFeed->getValue() != 1.0F
        && mUpperFeedActive->getValue() == 1.0F) {
        mWarningLevel = 2;
        return;
    }
    // A recognised value of 0 with a setting of 1 gives level 1; a setting of 0 keeps the level at
    // 0.
    if (counts(mRecognized) && counts(mWarningSetting) && mRecognized->getValue() == 0.0F
        && mWarningSetting->getValue() > 0.0F)
        mWarningLevel = 1;
}

} // namespace UICSew
