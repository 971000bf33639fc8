/*
 * Remembers which action the knob performs and notifies listeners when a different value arrives.
 * Sending the current value again acts on the selected design instead. Between create() and
 * terminate() the object holds one reference to itself.
 */
#include "ui/uiceby/cuicebymodelincrementknobactions.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/iuicebyapp.h"

#include <cmath>

namespace UICEby {

CUICEbyModelIncrementKnobActions::CUICEbyModelIncrementKnobActions(IUICEbyApp* app)
    : mApp(app)
{
    ZEL_ASSERT(mApp != nullptr);
}

bool CUICEbyModelIncrementKnobActions::create()
{
    // The flag makes repeated calls take a single reference.
    if (!mReferenced) {
        addRef();
        mReferenced = true;
    }
    return true;
}

void CUICEbyModelIncrementKnobActions::terminate()
{
    if (mReferenced) {
        // Cleared first, since release() could drop the last reference.
        mReferenced = false;
        release();
    }
}

void CUICEbyModelIncrementKnobActions::setValue(float value)
{
    // The value may come from a script: what does not fit is no function.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e6F)
        return;
    // Truncates toward zero, so 2.9 selects 2 and -0.5 selects 0.
    const auto chosen = static_cast<std::int32_t>(value);
    if (chosen != mKnobAction) {
        // -4 deselects action 4, leaving -1; any other current action stays.
        if (chosen == -4) {
            if (mKnobAction == 4)
                mKnobAction = -1;
        } else {
            mKnobAction = chosen;
        }
        notifyListeners();
        return;
    }
    CUICEbyCombinedDesign* document = mApp != nullptr ? mApp->getDocument() : nullptr;
    if (document == nullptr)
        return;
    if (chosen == 0)
        document->centreDesignOnHoop(false, document->getSelectedDesign(), true);
    else if (chosen == 2)
        document->transformSelectedDesign(7, 0.0F, 0.0F, true);
}

} // namespace UICEby
