/*
 * Turns pointer and knob actions on the panel into simulator messages, with key code, direction
 * and step fixed when the action is built.
 */
#include "ui/uicsim/cuisimactions.h"

#include "trace/tcsi/ctracearea.h"
#include "ui/uicsim/uicsimtrace.h"

#include <string>

namespace UICSim {

CUISimActionKey::CUISimActionKey(std::uint16_t keyCode, bool pressed)
    : mKeyCode(keyCode)
    , mPressed(pressed)
{
}

void CUISimActionKey::onPosition(UIF::CUIFWidget* /*widget*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    // The sense line changes before the key state, on release as on press.
    if (sensesKey(mKeyCode))
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender::send(std::string(kSenseItem), mPressed ? 1.0 : 0.0);
    CMsgUICSimKeyStateChanged::CMsgUICSimKeyStateChangedSender::send(mKeyCode, mPressed);
}

CUISimActionEncoder::CUISimActionEncoder(std::uint16_t code, std::int32_t delta)
    : mCode(code)
    , mDelta(delta)
{
}

void CUISimActionEncoder::execute(UIF::CUIFWidget* /*widget*/)
{
    // A result of 0 means the tick was not taken; it is traced and not sent again.
    if (send(mCode, mDelta) == 0)
        traceText(TCSI::eTraceError,
            "CUISimActionEncoder: knob " + std::to_string(mCode) + " tick dropped, the machine has not taken the earlier ones");
}

} // namespace UICSim
