#pragma once

#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/kici/ikeyinputcontrol.h"
#include "ui/uicsim/cmsguicsimkeystatechanged.h"

namespace KICS {

// Turns the simulator panel's keys into key states, unfiltered. Built on
// the thread that is to receive the panel's messages.
class CKeyInputControl : public KICI::IKeyInputControl,
                         public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender,
                         public UICSim::CMsgUICSimKeyStateChanged::CMsgUICSimKeyStateChangedReceiver {
public:
    void onMessage(const UICSim::CMsgUICSimKeyStateChanged& message) override;
};

} // namespace KICS
