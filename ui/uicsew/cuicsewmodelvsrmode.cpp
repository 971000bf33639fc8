/*
 * Keeps the current mode and the one before it, and turns both user choices and system mode
 * changes into a new mode that changeMode sends as VSR_MODE. A VSR_MODE change message then has
 * the sewing control show the mode's category, using the node selector remembered for that mode.
 * Patterns picked in the control come back through onPatternSelected and replace that selector.
 * The model is registered with the control only once a system mode message has put it in the
 * stitch-regulator modes.
 */
#include "ui/uicsew/cuicsewmodelvsrmode.h"

#include "frame/bti/numerichelpers.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalognode.h"

#include <cmath>

namespace UICSew {

namespace {

    CUICSewModelVSRMode* gInstance = nullptr;

    bool inStitchRegulatorModes()
    {
        std::int32_t runMode = 0;
        std::int32_t subMode = 0;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        return runMode == CUICSewModelVSRMode::kStitchRegulatorRunMode
            || subMode == CUICSewModelVSRMode::kFreeHandSubMode || subMode == CUICSewModelVSRMode::kVSRSewingSubMode;
    }

} // namespace

CUICSewModelVSRMode* CUICSewModelVSRMode::getInstance()
{
    if (gInstance == nullptr) {
        gInstance = new CUICSewModelVSRMode();
        gInstance->addRef();
    }
    return gInstance;
}

CUICSewModelVSRMode* CUICSewModelVSRMode::findInstance() { return gInstance; }

void CUICSewModelVSRMode::destroyInstance()
{
    // The destructor clears gInstance, so while others still hold references the getters go on
    // handing out this object.
    if (gInstance != nullptr)
        gInstance->release();
}

CUICSewModelVSRMode::CUICSewModelVSRMode()
{
    // Until a pattern is picked in a mode, its selector is catalog node index 1.
    for (std::int32_t mode = 1; mode <= 4; ++mode)
        mNodeSelectors[mode]
            = PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_INDEX, new PARI::CVariant(1)));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(PARI::VSR_MODE, true);
}

CUICSewModelVSRMode::~CUICSewModelVSRMode()
{
    if (gInstance == this)
        gInstance = nullptr;
    // The control must not tell a model that is gone.
    listen(false);
}

void CUICSewModelVSRMode::listen(bool on)
{
    if (mSewControl == nullptr || on == mListening)
        return;
    mSewControl->registerListener(this, on);
    mListening = on;
}

void CUICSewModelVSRMode::setSewControl(CUICSewControl* control)
{
    if (control == mSewControl)
        return;
    // Has to come before the assignment, since listen works on mSewControl. The new control is
    // registered at the next system mode message in a stitch-regulator mode.
    listen(false);
    mSewControl = control;
}

void CUICSewModelVSRMode::changeMode(std::int32_t mode)
{
    mMode = mode;
    sendInt(PARI::VSR_MODE, mMode);
    notifyListeners();
}

void CUICSewModelVSRMode::setValue(float value)
{
    mPreviousMode = mMode;
    changeMode(BTI::saturatedInt32(value));
}

void CUICSewModelVSRMode::onMessage(const PARI::CMsgPARParameterChanged&)
{
    // The value in the message is not taken over; mMode decides. Mode 4 shares category 9 with
    // modes 1 and 2.
    if (mSewControl != nullptr && inStitchRegulatorModes() && mMode >= 1 && mMode <= 4)
        mSewControl->selectStitchCategory(mMode == 3 ? kCategoryVSR3 : kCategoryVSR, mNodeSelectors[mMode], true);
    notifyListeners();
}

void CUICSewModelVSRMode::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    if (mSewControl == nullptr)
        return;
    if (!inStitchRegulatorModes()) {
        mPreviousMode = mMode;
        changeMode(1);
        // Always asked, so that a listener the control keeps goes too.
        mSewControl->registerListener(this, false);
        mListening = false;
        return;
    }
    mSewControl->registerListener(this, true);
    mListening = true;
    if (message.mSubMode == kFreeHandSubMode) {
        mPreviousMode = mMode;
        changeMode(kFreeHandMode);
    } else {
        // Swaps the two modes. From mode 2, free-hand sewing makes 2 the previous and 4 the
        // current mode; the next message with another stitch-regulator sub mode brings back 2 and
        // leaves 4 as the previous one.
        const std::int32_t before = mPreviousMode;
        mPreviousMode = mMode;
        changeMode(before);
    }
}

void CUICSewModelVSRMode::onPatternSelected(const PCC::CCatalogNodePtr& entry)
{
    if (!entry)
        return;
    mNodeSelectors[mMode] = entry->getProperty(PARI::ZEL_PERSISTENT_OBJECT_ID);
}

} // namespace UICSew
