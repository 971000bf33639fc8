/*
 * Sends a fixed request message when a UI action fires, and turns the last accepted run mode into
 * an index for the UI.
 */
#include "ui/uicutil/cuisystemmodeactions.h"

namespace UICUtil {

void CUIActionChangeToPreviousSystemMode::execute(UIF::CUIFWidget* /*widget*/) { send(); }

void CUIActionEnterInitialMode::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { send(); }

void CUIActionVSRForceUpdate::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { send(); }

float CUIModelCurrentRunMode::getValue()
{
    switch (mRunMode) {
    case kEmbroidery:
        return 1.0F;
    case kStitchRegulator:
        return 2.0F;
    // Only sewing arrives here, since onMessage() stores no mode beyond the three it knows.
    default:
        return 0.0F;
    }
}

void CUIModelCurrentRunMode::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    // Without this filter an unknown mode would read as sewing. After mode 6, a message with mode
    // 3 leaves getValue() at 2.0.
    if (message.mRunMode == kSewing || message.mRunMode == kEmbroidery || message.mRunMode == kStitchRegulator)
        mRunMode = message.mRunMode;
}

bool CUIModelCurrentRunMode::create()
{
    mSelf.take(*this);
    return true;
}

void CUIModelCurrentRunMode::terminate() { mSelf.drop(*this); }

} // namespace UICUtil
