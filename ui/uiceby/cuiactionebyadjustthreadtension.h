#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Shows the thread-tension screen. UI thread.
class CUIActionEbyAdjustThreadTension : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
