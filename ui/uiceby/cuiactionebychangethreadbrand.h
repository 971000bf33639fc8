#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Shows the thread-brand choice. UI thread.
class CUIActionEbyChangeThreadBrand : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
