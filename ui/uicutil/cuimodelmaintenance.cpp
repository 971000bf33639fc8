/*
 * Turns three stitch counters into one state, the service that is due, and sends the requests that
 * deal with it. A changed counter arrives as a parameter message, moves mState and notifies the
 * listeners. The actions made in create() go the other way: they ask for a counter reset or a new
 * system mode and leave mState alone. The model must be created, initialized, deinitialized and
 * terminated in that order, since it holds a reference to itself in between.
 */
#include "ui/uicutil/cuimodelmaintenance.h"

#include "frame/sym/csystemmgr.h"
#include "parameters/pari/cvariant.h"
#include "trace/tcsi/tcsiassert.h"

namespace UICUtil {

namespace {
    constexpr const char* kSource = "cuimodelmaintenance";
    constexpr std::int32_t kSewingRunMode = 0;
    constexpr std::int32_t kIdleSubMode = 1;
    constexpr std::int32_t kEmbroideryRunMode = 1;
    constexpr std::int32_t kDefaultSubMode = 0;
} // namespace

using CModel = CUIModelMaintenance;

CModel::CUIModelMaintenance()
{
    // Its popup runs modally inside the notification of a counter: the reset
    // that closes it and the mode changes come while it is open.
    setHandlesInNestedLoops(true);
}

bool CModel::listensIn(std::int32_t runMode)
{
    // Not in service, production test or calibration: the counters are
    // handled there.
    return runMode == 0 || runMode == 1 || runMode == 3 || runMode == 6;
}

CModel::~CUIModelMaintenance()
{
    UIF::dropReference(mConfirm);
    UIF::dropReference(mCleanThreadCatcher);
    UIF::dropReference(mSewingIdle);
}

bool CModel::create()
{
    // The model's reference to itself, given back by the release() in terminate().
    addRef();
    UIF::assignReference(mConfirm, new CActionConfirmMaintenance(this, kSource, 59));
    UIF::assignReference(mCleanThreadCatcher, new CActionChangeToCleanThreadCatcherMode(this, kSource, 80));
    UIF::assignReference(mSewingIdle, new CActionChangeToSewingIdle(this, kSource, 101));
    return UICI::IUIBehavior::create();
}

void CModel::listen(bool on)
{
    // One list for both directions, so that deinitialize() undoes exactly what initialize()
    // subscribed.
    for (const std::int32_t id :
        { kStitchesOverLubrication, kStitchesOverMaintenance, kStitchesOverThreadCutterCleaning })
        listenToParameter(id, on);
}

void CModel::initialize(UICI::CUIConfirmationTokenPtr token)
{
    listen(true);
    UICI::IUIBehavior::initialize(token);
}

void CModel::deinitialize(UICI::CUIConfirmationTokenPtr token)
{
    listen(false);
    UICI::IUIBehavior::deinitialize(token);
}

void CModel::terminate()
{
    UIF::dropReference(mConfirm);
    UIF::dropReference(mCleanThreadCatcher);
    UIF::dropReference(mSewingIdle);
    UICI::IUIBehavior::terminate();
    // Must stay last: it can delete the model.
    release();
}

void CModel::requestMode(std::int32_t runMode, std::int32_t subMode)
{
    // Only a request: mLastRunMode follows when the mode change is announced.
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender::send(runMode, subMode);
}

void CModel::setState(std::int32_t state)
{
    // Stored before notifying, because listeners read it during the call. A modal popup can change
    // it again before notifyListeners() returns.
    mState = state;
    notifyListeners();
}

void CModel::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    // A value dropped here is not fetched when listening resumes; the state waits for the next
    // message.
    if (!mListening)
        return;
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull())
        return;
    // A PC may publish the counters with a value of any type.
    const PARI::CVariant* variant = parameter->getValue(PARI::LAYER_TEMP, true);
    std::int32_t value = 0;
    if (variant == nullptr || !variant->readInt(value))
        return;
    switch (parameter->getId()) {
    case kStitchesOverLubrication:
        // No lubrication due clears any other service too.
        if (value > 0 && mState != eLubricationDue)
            setState(eLubricationDue);
        else if (value <= 0 && mState != eNothingDue)
            setState(eNothingDue);
        break;
    case kStitchesOverMaintenance:
        // Zero clears this service alone: with lubrication due, a maintenance counter of 0 changes
        // nothing.
        if (value > 0 && mState != eMaintenanceDue)
            setState(eMaintenanceDue);
        else if (value <= 0 && mState == eMaintenanceDue)
            setState(eNothingDue);
        break;
    case kStitchesOverThreadCutterCleaning:
        // Here a negative value means due, unlike the other two counters. Zero or more does not
        // end the cleaning state.
        if (value < 0 && mState != eCleaningDue) {
            // Does not use setState(): the return mode must be saved and the request sent before
            // listeners run. A popup's nested loop could otherwise handle a mode change first and
            // overwrite mLastRunMode.
            mState = eCleaningDue;
            mReturnRunMode = mLastRunMode;
            requestMode(kServiceRunMode, kCleanThreadCatcherSubMode);
            notifyListeners();
        }
        break;
    default:
        break;
    }
}

// Recorded even while not listening, so that the return mode is right later.
void CModel::onMessage(const MACI::CMsgMACSystemModeChanged& message) { mLastRunMode = message.mRunMode; }

void CModel::confirmMaintenance()
{
    // The state follows once the counter's owner publishes the reset.
    switch (mState) {
    case eLubricationDue:
        sendInt(kStitchesOverLubrication, 0);
        break;
    case eMaintenanceDue:
        sendInt(kStitchesOverMaintenance, 0);
        break;
    case eCleaningDue:
        // Cleaning is confirmed by its own mode, never by this button.
        TCSI::assertFailed(kSource, 171);
        break;
    default:
        break;
    }
}

void CModel::changeToCleanThreadCatcherMode() { requestMode(kServiceRunMode, kCleanThreadCatcherSubMode); }

void CModel::changeToSewingIdle()
{
    // Checked in this order so that a missing system manager selects embroidery, 1/0, instead of
    // sewing idle, 0/1.
    if (SYM::CSystemMGR::hasInstance() && SYM::CSystemMGR::getInstance()->isSubSystemRegistered("SWC"))
        requestMode(kSewingRunMode, kIdleSubMode);
    else
        requestMode(kEmbroideryRunMode, kDefaultSubMode);
}

} // namespace UICUtil
