/*
 * Binds a model to the first key code mapped to a function, then follows that key's messages until
 * destruction. The bound flag ties the steps together: without a key there is no subscription to
 * undo, messages are ignored and the model stays disabled.
 */
#include "ui/uicutil/cuimodelkeystate.h"

#include "machine/vfm/ckeycodehandler.h"
#include "machine/vfm/ckeycodemap.h"

namespace UICUtil {

bool CUIModelKeyState::CUIModelKeyStateFactory::set(std::uint32_t word)
{
    mWord = word;
    return mWord != 0;
}

CUIModelKeyState* CUIModelKeyState::CUIModelKeyStateFactory::createKeyStateModel(std::uint16_t functionCode)
{
    return new CUIModelKeyState(functionCode);
}

CUIModelKeyState::CUIModelKeyState(std::uint16_t functionCode)
{
    const VFM::CKeyCodeMapEntry* entry = VFM::CKeyCodeMap::getInstance().findEntry(functionCode);
    if (entry == nullptr || entry->mKeyCodes.empty())
        return;
    mKeyCode = entry->mKeyCodes.front();
    KICI::CMsgKICKeyStateChanged::subscribe(this, mKeyCode, true, false);
    mBound = true;
}

CUIModelKeyState::~CUIModelKeyState()
{
    // Undoes the constructor's subscription, so no key message reaches a destroyed model.
    if (mBound)
        KICI::CMsgKICKeyStateChanged::subscribe(this, mKeyCode, false, false);
    mBound = false;
}

void CUIModelKeyState::onMessage(const KICI::CMsgKICKeyStateChanged& message)
{
    if (!mBound || message.mKeyCode != mKeyCode)
        return;
    // Set before listeners are notified, because they read it through isSelected.
    mPressed = message.mKeyPressed;
    VFM::CKeyCodeHandler::requestAudioFeedback(mPressed ? 1 : 0);
    notifyListeners();
}

} // namespace UICUtil
