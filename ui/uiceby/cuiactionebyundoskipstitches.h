#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Takes back the skipped stitches. UI thread.
class CUIActionEbyUndoSkipStitches : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
