/*
 * Sends each panel key message on as a key state, repeats included.
 */
#include "machine/kics/ckeyinputcontrol.h"

namespace KICS {

void CKeyInputControl::onMessage(const UICSim::CMsgUICSimKeyStateChanged& message)
{
    send(static_cast<std::int32_t>(message.mKeyCode), message.mPressedState);
}

} // namespace KICS
