#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"
#include "ui/uicutil/cuimanualincrementencoder.h"

#include <cstdint>

namespace UICEby {

// Skips stitches by the knob's value: a turn of up to ten either way skips
// one stitch, more skips that many. A press carries 0. UI thread.
class CUIActionEbySkipStitches : public CUIActionEbyControl, public UICUtil::CUIManualIncrementEncoder::IIncrementCB {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    void onIncrement(float increment) override { mArgument = increment; }

    static std::int32_t stitchesFor(float value);

private:
    float mArgument = 0.0F;
};

} // namespace UICEby
